#include "app/editors/FormEditareLista.h"

#include "platform/sqldataset/SqlQuery.h"
#include "platform/ui/UserPrompt.h"
#include "shared/controls/grid/DBGrid.h"
#include "shared/controls/grid/DBGridFilter.h"
#include "shared/controls/layout/LayoutPersistence.h"
#include "shared/data/DataSetUtils.h"
#include "shared/exchange/DataSet2Excel.h"
#include "shared/exchange/ImportExcel.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace vitralo {

QToolButton* NavigatorButton(QWidget* parent, const QString& name, const QString& text, const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

TFormEditareLista::TFormEditareLista(TSqlQuery& query, TListaEditata lista, IUserPrompt& prompt, QWidget* parent)
    : QDialog(parent), FQuery(query), FLista(std::move(lista)), FPrompt(prompt)
{
    setObjectName(FLista.ObjectName);
    setWindowTitle(FLista.Caption);
    setSizeGripEnabled(true);
    resize(FLista.Marime);

    auto* layout = new QVBoxLayout(this);
    auto* navigator = new QHBoxLayout;
    FInsert = NavigatorButton(this, QStringLiteral("btnInsert"), QStringLiteral("+"), QStringLiteral("Adaugă"));
    FDelete = NavigatorButton(this, QStringLiteral("btnDelete"), QStringLiteral("-"), QStringLiteral("Șterge"));
    navigator->addWidget(FInsert);
    navigator->addWidget(FDelete);
    if (FLista.Refresh) {
        QToolButton* refresh =
            NavigatorButton(this, QStringLiteral("btnRefresh"), QStringLiteral("↻"), QStringLiteral("Reîncarcă"));
        navigator->addWidget(refresh);
        connect(refresh, &QToolButton::clicked, this, [this] {
            if (PosteazaEditarea())
                FQuery.Refresh();
        });
    }
    navigator->addStretch();
    layout->addLayout(navigator);

    FBody = new QHBoxLayout;
    FGrid = new TDBGridFilter(this);
    FGrid->setObjectName(FLista.GridName);
    FBody->addWidget(FGrid, 1);
    layout->addLayout(FBody, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    FClose = new QPushButton(FLista.CloseCaption, this);
    FClose->setObjectName(QStringLiteral("btnOK"));
    buttons->addWidget(FClose);
    layout->addLayout(buttons);
    connect(FClose, &QPushButton::clicked, this, &QDialog::accept);

    FMenu = new QMenu(this);
    // A pending row is posted first, so the workbook holds what is stored (a
    // password's digest, never the typed text).
    FMenu->addAction(QStringLiteral("Exportă în format Excel"), this, [this] {
        if (PosteazaEditarea())
            ExportDataSetToExcel(FQuery);
    });
    FMenu->addAction(QStringLiteral("Importă din format Excel"), this, [this] {
        if (!PosteazaEditarea())
            return;
        TImportRequest request;
        request.KeyFieldNames = FLista.KeyFields;
        ImportDataSetFromExcel(FQuery, request);
        FGrid->AplicaFiltru();
    });
    if (FLista.ImportaDinPlanexa) {
        FMenu->addSeparator();
        FMenu->addAction(QStringLiteral("Importă din Planexa"), this, [this] { ImportaDinPlanexa(); });
    }
    FGrid->DBGrid()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FGrid->DBGrid(), &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { FMenu->popup(FGrid->DBGrid()->viewport()->mapToGlobal(at)); });

    connect(FInsert, &QToolButton::clicked, this, [this] {
        if (!PosteazaEditarea())
            return;
        FQuery.Insert();
        FGrid->DBGrid()->BeginTyping();
    });
    connect(FDelete, &QToolButton::clicked, this, [this] { StergeRandul(); });

    RefaceSetariFormImplicit(*this);
    FQuery.SetFiltered(false);
    FQuery.SetFilter(QString());
    if (!FQuery.Active())
        FQuery.Open();
    FQuery.SetIndexFieldNames(FLista.Order);
    TDBGrid& grid = *FGrid->DBGrid();
    grid.DefaultColumnOrder = FLista.ColoaneDeTastat.isEmpty() ? FLista.KeyFields.split(QLatin1Char(';'))
                                                               : FLista.ColoaneDeTastat;
    grid.FirstTypedField = grid.DefaultColumnOrder.value(0);
    if (!FLista.ColoaneDeTastat.isEmpty())
        grid.LastTypedField = FLista.ColoaneDeTastat.last();
    FGrid->SetCDS(&FQuery);
    FGrid->EnableEditing();
    FGrid->SetInstantFilter(true);
    FGrid->Open();
    RefaceSetariDBGridFilter(*FGrid);
}

TFormEditareLista::~TFormEditareLista()
{
    try {
        SalveazaSetariFormImplicit(*this);
        SalveazaSetariDBGridFilter(*FGrid);
    } catch (const std::exception&) {
        // Settings that cannot be written are not worth losing the edits over.
    }
    FQuery.SetFiltered(false);
    FQuery.SetFilter(QString());
}

bool PosteazaEditareaSauSpune(TDataSet& dataSet, IUserPrompt& prompt, const QString& caption)
{
    if (dataSet.State() != dsEdit && dataSet.State() != dsInsert)
        return true;
    try {
        PostWithKeyViolationText(dataSet);
        return true;
    } catch (const std::exception& error) {
        prompt.Ask(QString::fromUtf8(error.what()), caption, TMsgIcon::Error, TMsgButtons::OK);
        return false;
    }
}

bool TFormEditareLista::PosteazaEditarea() { return PosteazaEditareaSauSpune(FQuery, FPrompt, windowTitle()); }

void TFormEditareLista::closeEvent(QCloseEvent* event)
{
    if (PosteazaEditarea())
        event->accept();
    else
        event->ignore();
}

void TFormEditareLista::done(int result)
{
    if (PosteazaEditarea())
        QDialog::done(result);
}

void TFormEditareLista::StergeRandul()
{
    if (FQuery.State() == dsInsert) {
        FQuery.Cancel();
        return;
    }
    if (FQuery.RecordCount() == 0)
        return;
    if (FPrompt.Ask(QStringLiteral("Ștergeți înregistrarea?"), windowTitle(), TMsgIcon::Confirmation,
            TMsgButtons::OKCancel) != TMsgResult::OK)
        return;
    try {
        FQuery.Delete();
    } catch (const std::exception& error) {
        FPrompt.Ask(QString::fromUtf8(error.what()), windowTitle(), TMsgIcon::Error, TMsgButtons::OK);
    }
}

void TFormEditareLista::ImportaDinPlanexa()
{
    if (!PosteazaEditarea())
        return;
    try {
        FLista.ImportaDinPlanexa();
    } catch (...) {
        FGrid->AplicaFiltru();
        throw;
    }
    FGrid->AplicaFiltru();
}

} // namespace vitralo
