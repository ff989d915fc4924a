#pragma once

#include "app/mainwindow/MainForm.h"

#include <memory>

namespace vitralo {

class IClock;
class IShell;
class IUserPrompt;
class TApplicationContext;
class TCrashReporting;
class TProgramVitralo;

// Everything `vitralo` does once its application object exists, up to the
// message loop: crash reporting over the data root, the application context
// over the given seams, the program block, and the main window shown. The
// program and the end-to-end test run this same path; the test passes its
// scripted prompt and shell. Frees the program before the context and the
// crash reporting last.
class TPornireVitralo {
public:
    TPornireVitralo(IUserPrompt& prompt, IShell& shell, IClock& clock, TOptiuniMain optiuni = {});
    ~TPornireVitralo();
    TPornireVitralo(const TPornireVitralo&) = delete;
    TPornireVitralo& operator=(const TPornireVitralo&) = delete;

    // False when the program ends at once (another instance runs, connecting
    // or the login gave up). Throws EDataRootError when the data folder
    // cannot be determined.
    bool Porneste();

    // Present after a successful Porneste.
    TMain* Main() const;
    TApplicationContext& Context() { return *FContext; }

private:
    std::unique_ptr<TCrashReporting> FCrashReporting;
    std::unique_ptr<TApplicationContext> FContext;
    std::unique_ptr<TProgramVitralo> FProgram;
};

} // namespace vitralo
