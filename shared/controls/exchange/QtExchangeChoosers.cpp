#include "shared/controls/exchange/FormCreazaListaCampuri.h"
#include "shared/controls/exchange/FormSetariDS2Excel.h"
#include "shared/exchange/ExchangeChoosers.h"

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

IExchangeChoosers* installed = nullptr;

} // namespace

IExchangeChoosers& ExchangeChoosers()
{
    static TQtExchangeChoosers dialogs;
    return installed ? *installed : dialogs;
}

IExchangeChoosers* SetExchangeChoosers(IExchangeChoosers* choosers) { return std::exchange(installed, choosers); }

} // namespace vitralo
