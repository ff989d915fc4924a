#include "app/settings/PaginaConsum.h"

#include "app/settings/SettingsWidgets.h"
#include "datamodel/settings/OrdineValuta.h"
#include "platform/dataset/DataSetError.h"
#include "platform/sqldataset/SqlQuery.h"
#include "platform/ui/UserPrompt.h"
#include "shared/controls/grid/DBGrid.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace vitralo {

namespace {

QToolButton* Buton(const char* name, const QString& text, Qt::ArrowType sageata, QWidget* parent)
{
    auto* buton = Numit(new QToolButton(parent), name);
    if (sageata != Qt::NoArrow)
        buton->setArrowType(sageata);
    else
        buton->setText(text);
    return buton;
}

} // namespace

TPaginaConsum::TPaginaConsum(TSqlQuery& valuta, IUserPrompt& prompt, QWidget* parent)
    : QWidget(parent), FValuta(valuta), FPrompt(prompt)
{
    setObjectName(QStringLiteral("tsConsum"));
    dbgValuta = Numit(new TDBGrid(this), "dbgValuta");
    dbgValuta->SetReadOnly(false);
    btnInsereaza = Buton("btnInsereaza", QStringLiteral("+"), Qt::NoArrow, this);
    btnSterge = Buton("btnSterge", QStringLiteral("-"), Qt::NoArrow, this);
    btnSus = Buton("btnSus", QString(), Qt::UpArrow, this);
    btnJos = Buton("btnJos", QString(), Qt::DownArrow, this);

    connect(btnInsereaza, &QToolButton::clicked, this, [this] {
        if (FValuta.Active())
            FValuta.Insert();
    });
    connect(btnSterge, &QToolButton::clicked, this, [this] {
        if (FValuta.Active() && !FValuta.IsEmpty() &&
            FPrompt.Ask(QStringLiteral("Delete record?"), QString(), TMsgIcon::Confirmation, TMsgButtons::OKCancel) ==
                TMsgResult::OK) {
            try {
                FValuta.Delete();
            } catch (const std::exception& eroare) {
                FPrompt.Ask(ExceptionMessage(eroare), QString(), TMsgIcon::Error, TMsgButtons::OK);
            }
        }
    });
    connect(btnSus, &QToolButton::clicked, this, [this] { Muta(true); });
    connect(btnJos, &QToolButton::clicked, this, [this] { Muta(false); });

    auto* navigator = new QHBoxLayout;
    navigator->addWidget(btnInsereaza);
    navigator->addWidget(btnSterge);
    navigator->addStretch();
    auto* sageti = new QVBoxLayout;
    sageti->addStretch();
    sageti->addWidget(btnSus);
    sageti->addWidget(btnJos);
    sageti->addStretch();
    auto* grila = new QHBoxLayout;
    grila->addWidget(dbgValuta, 1);
    grila->addLayout(sageti);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(navigator);
    layout->addLayout(grila);
}

void TPaginaConsum::Deschide()
{
    FValuta.Open();
    FValuta.SetIndexFieldNames(QStringLiteral("Ordine"));
    dbgValuta->SetDataSet(&FValuta);
    const int ordine = dbgValuta->ColumnByFieldName(QStringLiteral("Ordine"));
    if (ordine >= 0)
        dbgValuta->setColumnHidden(ordine, true);
}

void TPaginaConsum::Muta(bool sus)
{
    try {
        MutaValuta(FValuta, sus ? TMutareValuta::Sus : TMutareValuta::Jos);
    } catch (const std::exception& eroare) {
        FPrompt.Ask(ExceptionMessage(eroare), QString(), TMsgIcon::Error, TMsgButtons::OK);
    }
}

} // namespace vitralo
