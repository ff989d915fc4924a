#include "app/executed/TabComenziExecutate.h"

#include "app/executed/ComboLuni.h"
#include "app/executed/CursorSuspendat.h"
#include "app/startup/ApplicationContext.h"
#include "datamodel/executed/ExecutedOrders.h"
#include "platform/dataset/Field.h"
#include "platform/numerics/DateTime.h"
#include "shared/controls/grid/DBGrid.h"
#include "shared/controls/grid/DBGridFilter.h"
#include "shared/controls/layout/LayoutPersistence.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace vitralo {

TTabComenziExecutate::TTabComenziExecutate(TApplicationContext& context, QWidget* parent)
    : QWidget(parent),
      FContext(context),
      FuqComExecV(&context.Sql().ucVL, QStringLiteral("uqComExecV")),
      FuqDimExecV(&context.Sql().ucVL, QStringLiteral("uqDimExecV"))
{
    setObjectName(QStringLiteral("tsComExec"));
    auto* layout = new QVBoxLayout(this);
    auto* bara = new QHBoxLayout;
    bara->addWidget(new QLabel(QStringLiteral("Lună început"), this));
    FLuna = new QComboBox(this);
    FLuna->setObjectName(QStringLiteral("cobxLunaComExec"));
    FLuna->setMaxVisibleItems(20);
    FLuna->setMinimumWidth(100);
    bara->addWidget(FLuna);
    FFiltruVizibil = new QToolButton(this);
    FFiltruVizibil->setObjectName(QStringLiteral("ToolButton7"));
    FFiltruVizibil->setText(QStringLiteral(" Filtru vizibil "));
    bara->addWidget(FFiltruVizibil);
    bara->addStretch();
    layout->addLayout(bara);

    FSplitter = new QSplitter(Qt::Vertical, this);
    FComenzi = new TDBGridFilter(FSplitter);
    FComenzi->setObjectName(QStringLiteral("dbgfComExec"));
    FComenzi->SetCDS(&FuqComExecV);
    FComenzi->SetButtonFilterText(QStringLiteral("Filtreaza"));
    FComenzi->SetArticoleMaxText(QStringLiteral("Max."));
    FComenzi->SetNrArticoleMax(0);
    FComenzi->SetInstantFilter(false);
    FComenzi->SetFilterVisible(false);
    FComenzi->BindFilterVisibleButton(*FFiltruVizibil);
    FComenzi->DBGrid()->SetMultiSelect(true);
    FPanouri = new TDBGrid(FSplitter);
    FPanouri->setObjectName(QStringLiteral("dbgDimExec"));
    FPanouri->SetReadOnly(true);
    FPanouri->SetDataSet(&FuqDimExecV);
    FSplitter->addWidget(FComenzi);
    FSplitter->addWidget(FPanouri);
    // The orders keep their height when the window grows; the panes take the rest.
    FSplitter->setStretchFactor(0, 0);
    FSplitter->setStretchFactor(1, 1);
    FSplitter->setSizes({InaltimeComenziImplicita, InaltimeComenziImplicita});
    layout->addWidget(FSplitter, 1);

    FTimer = new QTimer(this);
    FTimer->setObjectName(QStringLiteral("TimerComExec"));
    FTimer->setInterval(50);
    FTimer->setSingleShot(true);
    connect(FTimer, &QTimer::timeout, this, &TTabComenziExecutate::TimerComExecTimer);

    FMeniu = new QMenu(this);
    FMeniu->setObjectName(QStringLiteral("pmComExec"));
    FMutaInapoi = FMeniu->addAction(QStringLiteral("Mută comenzile selectate înapoi în lucru"));
    FMutaInapoi->setObjectName(QStringLiteral("MutaComenzileSelectateInapoiInLucru1"));
    FMutaInapoi->setStatusTip(QStringLiteral("Optimizările nu vor fi șterse și nici stocul nu va fi refăcut"));
    FMutaInapoi->setToolTip(FMutaInapoi->statusTip());
    connect(FMutaInapoi, &QAction::triggered, this, &TTabComenziExecutate::MutaComenzileSelectateInapoiInLucru);
    FComenzi->DBGrid()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FComenzi->DBGrid(), &QWidget::customContextMenuRequested, this,
        [this](const QPoint& pos) { FMeniu->popup(FComenzi->DBGrid()->viewport()->mapToGlobal(pos)); });

    connect(FLuna, &QComboBox::currentTextChanged, this, [this] { cobxLunaComExecChange(); });
    FuqComExecV.AfterScroll = [this](TDataSet&) { FTimer->start(); };
    FComenzi->DupaFiltrare = [this](TDBGridFilter&, const QString&, const QString&, const QVariantList&) {
        FComenzi->DBGrid()->ClearSelectedRows();
    };
}

TTabComenziExecutate::~TTabComenziExecutate()
{
    FuqComExecV.AfterScroll = nullptr;
    FTimer->stop();
    // The grids are freed with the tab, after the queries they show.
    FComenzi->SetCDS(nullptr);
    FPanouri->SetDataSet(nullptr);
}

int TTabComenziExecutate::InaltimeComenzi() const
{
    // Until the tab first shows, its splitter is laid out in no real room:
    // the height set is the one it will show.
    return FAratat ? FSplitter->sizes().value(0) : FInaltimeCeruta;
}

void TTabComenziExecutate::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FAratat = true;
}

void TTabComenziExecutate::SetInaltimeComenzi(int inaltime)
{
    FInaltimeCeruta = inaltime;
    const QList<int> sizes = FSplitter->sizes();
    FSplitter->setSizes({inaltime, std::max(sizes.value(0) + sizes.value(1) - inaltime, 1)});
}

void TTabComenziExecutate::ReincarcaLuniComExec()
{
    if (ReincarcaLuni(*FLuna, FContext.Sql(), QStringLiteral("ComExec"), QStringLiteral("DataIncepere")))
        cobxLunaComExecChange();
}

void TTabComenziExecutate::cobxLunaComExecChange()
{
    if (FuqComExecV.Active())
        SalveazaSetariDBGridFilter(*FComenzi);
    if (FuqDimExecV.Active())
        SalveazaSetariDbGridImplicit(*FPanouri);
    FComenzi->Close();
    FuqDimExecV.Close();
    FFisiereExec.clear();
    const auto luna = IntervalulLunii(FLuna->currentText());
    if (!luna)
        return;
    FuqComExecV.SetSQL(QStringLiteral("SELECT * FROM ComExec WHERE DataIncepere>=:D1 AND DataIncepere<:D2"));
    FuqComExecV.SetParam(QStringLiteral("D1"), luna->first);
    FuqComExecV.SetParam(QStringLiteral("D2"), luna->second);
    FComenzi->SetIndexFieldNames(QStringLiteral("Fisier"));
    FComenzi->Open();
    RefaceSetariDBGridFilter(*FComenzi);
}

void TTabComenziExecutate::TimerComExecTimer()
{
    FTimer->stop();
    if (FuqDimExecV.Active())
        SalveazaSetariDbGridImplicit(*FPanouri);
    if (FLuna->currentText().isEmpty())
        return;
    if (!FuqComExecV.Active()) {
        FuqDimExecV.Close();
        return;
    }
    QStringList semne;
    QVariantList chei;
    FFisiereExec.clear();
    {
        TCursorSuspendat suspendat(FuqComExecV);
        TKVDBGrid& grid = *FComenzi->DBGrid();
        ReselecteazaRandCurent(grid);
        for (const qint64 bookmark : grid.SelectedRows()) {
            if (!FuqComExecV.BookmarkValid(bookmark))
                continue;
            FuqComExecV.GotoBookmark(bookmark);
            FFisiereExec.push_back({FuqComExecV.FieldByName(QStringLiteral("ID")).Value().toLongLong(),
                FuqComExecV.FieldByName(QStringLiteral("Fisier")).AsString(),
                FuqComExecV.FieldByName(QStringLiteral("CodIntern")).AsString(), true});
        }
    }
    // The marked orders' keys are bound, never written into the text.
    for (size_t i = 0; i < FFisiereExec.size(); ++i) {
        semne << QStringLiteral(":K%1").arg(i);
        chei << QVariant::fromValue<qint64>(FFisiereExec[i].IDCom);
    }
    FuqDimExecV.Close();
    FuqDimExecV.SetSQL(QStringLiteral("SELECT * FROM DimExec WHERE ") +
        (semne.isEmpty() ? QStringLiteral("1=0") : QStringLiteral("IDCom IN (%1)").arg(semne.join(','))));
    for (qsizetype i = 0; i < chei.size(); ++i)
        FuqDimExecV.SetParam(QStringLiteral("K%1").arg(i), chei[i]);
    FuqDimExecV.SetIndexFieldNames(QStringLiteral("Fisier;Descriere"));
    FuqDimExecV.Open();
    RefaceSetariDbGridImplicit(*FPanouri);
}

void TTabComenziExecutate::MutaComenzileSelectateInapoiInLucru()
{
    QList<qint64> chei;
    {
        TCursorSuspendat suspendat(FuqComExecV);
        for (const qint64 bookmark : FComenzi->DBGrid()->SelectedRows()) {
            if (!FuqComExecV.BookmarkValid(bookmark))
                continue;
            FuqComExecV.GotoBookmark(bookmark);
            chei << FuqComExecV.FieldByName(QStringLiteral("ID")).Value().toLongLong();
        }
    }
    std::exception_ptr eroare;
    try {
        MutaComenzileInapoiInLucru(FContext.Sql().ucVL, chei);
    } catch (...) {
        eroare = std::current_exception();
    }
    FComenzi->DBGrid()->ClearSelectedRows();
    TDateGeamSQL& sql = FContext.Sql();
    for (TSqlQuery* query : {&sql.uqDimExec, &sql.uqComExec, &sql.uqComNeexec})
        if (query->Active())
            query->Refresh();
    if (FuqComExecV.Active())
        FuqComExecV.Refresh();
    TimerComExecTimer();
    if (ReincarcaListaComenzi)
        ReincarcaListaComenzi();
    if (eroare)
        std::rethrow_exception(eroare);
}

} // namespace vitralo
