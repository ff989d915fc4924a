#pragma once

#include "app/mainwindow/MainForm.h"

#include <memory>

namespace vitralo {

class TApplicationContext;
class TFormListaMesajeVL;
class TFormSetariVL;
class TSingleInstanceGuard;

// The program block: the single-instance test, the main window, the message
// window and the settings window, and the areas' commands. Frees the windows
// in the reverse order of their making.
class TProgramVitralo {
public:
    explicit TProgramVitralo(TApplicationContext& context, TOptiuniMain optiuni = {});
    ~TProgramVitralo();
    TProgramVitralo(const TProgramVitralo&) = delete;
    TProgramVitralo& operator=(const TProgramVitralo&) = delete;

    // Everything up to the message loop. False when the program ends at once:
    // another instance runs (it was asked to come to the front, and this one
    // touched neither the database nor an ini file), a restore interrupted
    // earlier could not be undone, connecting or the login gave up.
    bool Porneste();

    TMain* Main() const { return FMain.get(); }

private:
    // True when this is the only instance.
    bool VerificaInstantaUnica();

    TApplicationContext& FContext;
    TOptiuniMain FOptiuni;
    std::unique_ptr<TSingleInstanceGuard> FInstanta;
    std::unique_ptr<TMain> FMain;
    std::unique_ptr<TFormListaMesajeVL> FMesaje;
    std::unique_ptr<TFormSetariVL> FSetari;
};

} // namespace vitralo
