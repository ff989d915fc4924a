#include "app/startup/ApplicationContext.h"

namespace vitralo {

TApplicationContext::TApplicationContext(IUserPrompt& prompt, IShell& shell, IClock& clock)
    : FPrompt(prompt),
      FShell(shell),
      FClock(clock),
      FSql(std::make_unique<TDateGeamSQL>()),
      FCds(std::make_unique<TDateGeamCDS>()),
      FOptiGeamBaza(std::make_unique<TOptiGeamBaza>())
{
    DateGeamSQL = FSql.get();
    DateGeamCDS = FCds.get();
}

TApplicationContext::~TApplicationContext()
{
    if (DateGeamSQL == FSql.get())
        DateGeamSQL = nullptr;
    if (DateGeamCDS == FCds.get())
        DateGeamCDS = nullptr;
}

} // namespace vitralo
