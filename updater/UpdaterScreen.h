#pragma once

#include <QString>

#include <array>

namespace vitralo {

// What the update window shows; the flow changes it, the window draws it.
struct TUpdaterScreen {
    int pasIngrosat = 0; // the step label in bold, 1..4 (0: none)
    std::array<bool, 3> bifePas = {}; // check marks of steps 1-3
    bool continuareVizibil = false;
    bool continuareFocalizat = false;
    bool mesajeVizibil = false;
    QString mesaje; // CR LF line breaks, as the texts are written
    bool istoricVizibil = false;
    QString istoric;
    bool progresVizibil = false;
    QString progresFisier;
    int progresMaxim = 0; // kilobytes
    int progresPozitie = 0; // kilobytes
    bool stareVizibil = true;
    QString stare = "0 kb";
    QString titluAplicatie;
};

// The window and the process as the flow sees them.
class IUpdaterWindow {
public:
    virtual ~IUpdaterWindow() = default;
    // Draw the screen and handle pending events (the window stays alive).
    virtual void Afiseaza(const TUpdaterScreen& screen) = 0;
    // The background check found an update: show the window in normal state.
    virtual void AfiseazaNormal() = 0;
    virtual void AduceInFata() = 0;
    // End the application once control returns to its event loop.
    virtual void Termina() = 0;
};

} // namespace vitralo
