#include "shared/controls/exchange/ExchangeDialogs.h"
#include "shared/controls/exchange/FormCreazaListaCampuri.h"
#include "shared/controls/exchange/FormSetariDS2Excel.h"

namespace vitralo {

namespace {

class TQtExchangeChoosers : public IExchangeChoosers {
public:
    bool ChooseExportColumns(TExportColumnsChoice& choice) override
    {
        TFormSetariDS2Excel form;
        form.Load(choice);
        if (form.exec() != QDialog::Accepted)
            return false;
        form.Store(choice);
        return true;
    }

    bool ChooseImportColumns(TImportColumnsChoice& choice) override
    {
        TFormCreazaListaCampuri form;
        form.Load(choice);
        if (form.exec() != QDialog::Accepted)
            return false;
        form.Store(choice);
        return true;
    }
};

} // namespace

void UseExchangeDialogs()
{
    static TQtExchangeChoosers dialogs;
    SetExchangeChoosers(&dialogs);
}

} // namespace vitralo
