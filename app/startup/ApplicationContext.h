#pragma once

#include "datamodel/cds/DateGeamCDS.h"
#include "datamodel/sql/DateGeamSQL.h"
#include "optimisation/model/OptiGeamBaza.h"
#include "platform/clock/Clock.h"
#include "platform/ui/Shell.h"
#include "platform/ui/UserPrompt.h"

#include <QString>

#include <functional>
#include <memory>

namespace vitralo {

// What the program's windows and services share for its whole run: made in
// main() before the first window and freed after the last one. Windows take
// it (or the parts of it they use) as a constructor parameter instead of
// reaching for the process-wide names; those names (DateGeamSQL, DateGeamCDS)
// point into it while it lives, for the code that still reads them.
class TApplicationContext {
public:
    // Creates the data modules (not yet connected) and the result object,
    // and binds the seams the program runs with.
    TApplicationContext(IUserPrompt& prompt, IShell& shell, IClock& clock);
    ~TApplicationContext();
    TApplicationContext(const TApplicationContext&) = delete;
    TApplicationContext& operator=(const TApplicationContext&) = delete;

    TDateGeamSQL& Sql() { return *FSql; }
    TDateGeamCDS& Cds() { return *FCds; }
    // The process-wide optimisation result (the system's OptiGeamBazaCurenta).
    TOptiGeamBaza& OptiGeamBazaCurenta() { return *FOptiGeamBaza; }

    // The logged-in user (the system's UtilizatorCurent); empty: nobody
    // logged in, and every right is granted. Set once by the login at start.
    const QString& UtilizatorCurent() const { return FUtilizatorCurent; }
    void SetUtilizatorCurent(const QString& name) { FUtilizatorCurent = name; }

    // Releases the single-instance guard, so that a new instance started by
    // a restart does not find this one; set by the program block.
    std::function<void()> EliberareInstanta;

    IUserPrompt& Prompt() { return FPrompt; }
    IShell& Shell() { return FShell; }
    IClock& Clock() { return FClock; }

private:
    IUserPrompt& FPrompt;
    IShell& FShell;
    IClock& FClock;
    std::unique_ptr<TDateGeamSQL> FSql;
    std::unique_ptr<TDateGeamCDS> FCds;
    std::unique_ptr<TOptiGeamBaza> FOptiGeamBaza;
    QString FUtilizatorCurent;
};

} // namespace vitralo
