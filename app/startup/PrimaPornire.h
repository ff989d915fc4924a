#pragma once

#include <QString>

#include <functional>

namespace vitralo {

// What the first start does besides recording itself.
struct TPasiPrimaPornire {
    // The processor timing test; run only when the stored algorithm is not 1.
    std::function<void()> testTimp;
    // True when no import folder is set yet.
    std::function<bool()> faraCaiImport;
    // Looks for the design program's export folder and saves the settings.
    std::function<void()> cautaPlanexa;
};

// Runs once per product ini, while [Vitralo] "TestOpti" is not set: the
// timing test, then "TestOpti" := true, then the search for the import
// folder when none is set. "TestOpti" is written even when the test fails,
// so a failing test does not come back at every start; the ini is read again
// after the test, keeping what the test stored there. True when it ran.
bool PrimaPornire(const QString& iniProdus, const TPasiPrimaPornire& pasi);

} // namespace vitralo
