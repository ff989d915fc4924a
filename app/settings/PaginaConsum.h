#pragma once

#include <QWidget>

class QToolButton;

namespace vitralo {

class IUserPrompt;
class TDBGrid;
class TSqlQuery;

// "Consum": the currencies in their order, with insert, delete and the
// up/down buttons that move the current currency.
class TPaginaConsum : public QWidget {
    Q_OBJECT
public:
    TPaginaConsum(TSqlQuery& valuta, IUserPrompt& prompt, QWidget* parent = nullptr);

    // Opens the currencies ordered by "Ordine".
    void Deschide();
    // Moves the current currency; a failure is shown and changes nothing.
    void Muta(bool sus);

    TDBGrid* dbgValuta = nullptr;
    QToolButton* btnInsereaza = nullptr;
    QToolButton* btnSterge = nullptr;
    QToolButton* btnSus = nullptr;
    QToolButton* btnJos = nullptr;

private:
    TSqlQuery& FValuta;
    IUserPrompt& FPrompt;
};

} // namespace vitralo
