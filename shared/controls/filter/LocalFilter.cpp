#include "shared/controls/filter/LocalFilter.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetControlsOff.h"
#include "platform/dataset/DataSetError.h"
#include "platform/ui/UserPrompt.h"

namespace vitralo {

bool ApplyLocalFilter(TDataSet& dataSet, const QString& text)
{
    const TBookmark bookmark = dataSet.Active() ? dataSet.GetBookmark() : NoBookmark;
    const QString oldFilter = dataSet.Filter();
    const bool oldFiltered = dataSet.Filtered();
    QString failure;
    {
        TDataSetControlsOff controlsOff(dataSet);
        try {
            dataSet.SetFilter(text);
            dataSet.SetFiltered(true);
        } catch (const std::exception& error) {
            failure = ExceptionMessage(error);
            dataSet.SetFiltered(false);
            dataSet.SetFilter(oldFilter);
            dataSet.SetFiltered(oldFiltered);
        }
        if (bookmark != NoBookmark && dataSet.BookmarkValid(bookmark))
            dataSet.GotoBookmark(bookmark);
    }
    if (!failure.isEmpty()) {
        ShowMessage(failure);
        return false;
    }
    return true;
}

} // namespace vitralo
