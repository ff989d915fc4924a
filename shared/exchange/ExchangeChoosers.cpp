#include "shared/exchange/ExchangeChoosers.h"

#include "platform/service/ReplaceableService.h"

namespace vitralo {

namespace {

// Nobody can choose columns without a window: the exchange is cancelled.
class TNoWindowChoosers : public IExchangeChoosers {
public:
    bool ChooseExportColumns(TExportColumnsChoice&) override { return false; }
    bool ChooseImportColumns(TImportColumnsChoice&) override { return false; }
};

TReplaceableService<IExchangeChoosers, TNoWindowChoosers> choosersService;

} // namespace

IExchangeChoosers& ExchangeChoosers() { return choosersService.Current(); }

IExchangeChoosers* SetExchangeChoosers(IExchangeChoosers* choosers) { return choosersService.Install(choosers); }

} // namespace vitralo
