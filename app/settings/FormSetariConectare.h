#pragma once

#include "app/settings/SetariModel.h"

#include <QDialog>

class QPushButton;

namespace vitralo {

class IUserPrompt;
class TPaginaConectare;

// The connection page of the settings alone, for when connecting failed and
// the settings window does not exist yet. OK writes "Local.INI" and
// "Local.psw" and closes; a failed write is shown and keeps it open.
class TFormSetariConectare : public QDialog {
    Q_OBJECT
public:
    TFormSetariConectare(IUserPrompt& prompt, TCaiSetari cai = TCaiSetari::Program(), QWidget* parent = nullptr);

    TPaginaConectare* Pagina() const { return FPagina; }
    QPushButton* Button1() const { return FButton1; }
    QPushButton* Button4() const { return FButton4; }

    void done(int result) override;

private:
    IUserPrompt& FPrompt;
    TSetariModel FSetari;
    TPaginaConectare* FPagina = nullptr;
    QPushButton* FButton1 = nullptr;
    QPushButton* FButton4 = nullptr;
};

// Shows the connection settings modally; true when they were saved (connect again then).
bool ArataSetariConectare(IUserPrompt& prompt, QWidget* parent = nullptr);

} // namespace vitralo
