#pragma once

#include "platform/dataset/DataSet.h"

namespace vitralo {

// Puts a dataset's views to sleep and its after-scroll handler aside, and
// both back (with the current record) however the work ends.
class TCursorSuspendat {
public:
    explicit TCursorSuspendat(TDataSet& dataSet)
        : FDataSet(dataSet), FAfterScroll(dataSet.AfterScroll), FBookmark(dataSet.GetBookmark())
    {
        FDataSet.DisableControls();
        FDataSet.AfterScroll = nullptr;
    }
    ~TCursorSuspendat()
    {
        try {
            if (FBookmark != NoBookmark && FDataSet.BookmarkValid(FBookmark))
                FDataSet.GotoBookmark(FBookmark);
        } catch (...) {
            // The record is gone; the cursor stays where the work left it.
        }
        FDataSet.AfterScroll = FAfterScroll;
        FDataSet.EnableControls();
    }
    TCursorSuspendat(const TCursorSuspendat&) = delete;
    TCursorSuspendat& operator=(const TCursorSuspendat&) = delete;

private:
    TDataSet& FDataSet;
    TDataSetNotifyEvent FAfterScroll;
    TBookmark FBookmark;
};

} // namespace vitralo
