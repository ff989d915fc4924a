#include "app/settings/FormSetariConectare.h"

#include "app/settings/PaginaConectare.h"
#include "app/settings/SettingsWidgets.h"
#include "platform/dataset/DataSetError.h"
#include "platform/ui/UserPrompt.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vitralo {

TFormSetariConectare::TFormSetariConectare(IUserPrompt& prompt, TCaiSetari cai, QWidget* parent)
    : QDialog(parent), FPrompt(prompt), FSetari(std::move(cai))
{
    setObjectName(QStringLiteral("FormSetariConectare"));
    setWindowTitle(QStringLiteral("Conectare la date"));
    FPagina = new TPaginaConectare(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FPagina);
    layout->addLayout(ButoaneOKAnuleaza(*this, FButton1, FButton4));

    FSetari.CitesteConexiune();
    FPagina->Incarca(FSetari.Conexiune);
}

void TFormSetariConectare::done(int result)
{
    if (result == QDialog::Accepted) {
        try {
            FPagina->Preia(FSetari.Conexiune);
            FSetari.SalveazaConexiune();
        } catch (const std::exception& eroare) {
            FPrompt.Ask(ExceptionMessage(eroare), QString(), TMsgIcon::Error, TMsgButtons::OK);
            return;
        }
    }
    QDialog::done(result);
}

bool ArataSetariConectare(IUserPrompt& prompt, QWidget* parent)
{
    TFormSetariConectare dialog(prompt, TCaiSetari::Program(), parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace vitralo
