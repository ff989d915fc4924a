#include "app/orders/TabComenziInLucru.h"

#include "app/editors/FormEditareLista.h"
#include "app/orders/FormCreareComanda.h"
#include "app/orders/PanouComenziNoi.h"
#include "datamodel/orders/CoduriUnitati.h"
#include "datamodel/orders/OrderCommands.h"
#include "datamodel/orders/OrderList.h"
#include "datamodel/sql/DateGeamSQL.h"
#include "platform/dataset/DataSetControlsOff.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/errors/Exceptions.h"
#include "platform/ui/UserPrompt.h"
#include "shared/controls/combo/KVComboBox.h"
#include "shared/controls/grid/DBGrid.h"
#include "shared/controls/grid/DBGridFilter.h"
#include "shared/controls/grid/FocusFrameListWidget.h"
#include "shared/controls/layout/LayoutKeys.h"
#include "shared/controls/layout/LayoutPersistence.h"
#include "shared/data/DataSetUtils.h"
#include "shared/exchange/DataSet2Excel.h"
#include "shared/exchange/ImportExcel.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vitralo {

namespace {

const QString Titlu = QStringLiteral("Comenzi in lucru");

QAction* Actiune(QObject* parent, const QString& name, const QString& caption)
{
    auto* action = new QAction(caption, parent);
    action->setObjectName(name);
    return action;
}

bool EsteCamp(const QString& name, const char* camp)
{
    return name.compare(QLatin1String(camp), Qt::CaseInsensitive) == 0;
}

} // namespace

TTabComenziInLucru::TTabComenziInLucru(TDateGeamSQL& data, IUserPrompt& prompt, QWidget* parent)
    : QWidget(parent), uqDimNeexecV(&data.ucVL, QStringLiteral("uqDimNeexecV")), FData(data), FPrompt(prompt)
{
    setObjectName(QStringLiteral("TabSheetComNeexec"));
    setWindowTitle(Titlu);

    ComandaNoua = Actiune(this, QStringLiteral("ComandaNoua"), QStringLiteral("Comanda Noua"));
    PreiaComenziExterne = Actiune(this, QStringLiteral("PreiaComenziExterne"), QStringLiteral("Preia Comenzi Externe"));
    ModificaComanda = Actiune(this, QStringLiteral("ModificaComanda"), QStringLiteral("Modifica Comanda  Selectata"));
    PreiaComenzi = Actiune(this, QStringLiteral("PreiaComenzi"), QStringLiteral("Preia Comenzi din Planexa"));
    Optimizare = Actiune(this, QStringLiteral("Optimizare"), QStringLiteral("Optimizare"));
    connect(ComandaNoua, &QAction::triggered, this, &TTabComenziInLucru::ComandaNouaExecute);
    connect(ModificaComanda, &QAction::triggered, this, &TTabComenziInLucru::ModificaComandaExecute);

    clbComenzi = new TFocusFrameListWidget(this);
    clbComenzi->setObjectName(QStringLiteral("clbComenzi"));
    connect(clbComenzi, &QListWidget::itemChanged, this, [this] {
        if (!FInBifare)
            clbComenziClickCheck();
    });

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* action : {ComandaNoua, PreiaComenziExterne, ModificaComanda, PreiaComenzi, Optimizare})
        ToolBar1->addAction(action);

    PanelComenziNoi = new TPanouComenziNoi(this);
    PanelComenziNoi->hide();
    connect(PanelComenziNoi->btnInchide, &QPushButton::clicked, this, &TTabComenziInLucru::btnInchideClick);

    btnNavInsert = NavigatorButton(this, QStringLiteral("btnInsert"), QStringLiteral("+"), QStringLiteral("Adaugă"));
    btnNavDelete = NavigatorButton(this, QStringLiteral("btnDelete"), QStringLiteral("-"), QStringLiteral("Șterge"));
    btnNavCancel = NavigatorButton(this, QStringLiteral("btnCancel"), QStringLiteral("✕"), QStringLiteral("Anulează"));
    connect(btnNavInsert, &QToolButton::clicked, this, [this] {
        if (!PosteazaGeamuri() || !uqDimNeexecV.Active())
            return;
        uqDimNeexecV.Insert();
        // Inserting is refused while no order is being filled in.
        if (uqDimNeexecV.State() == dsInsert)
            dbgDimNeexec->DBGrid()->BeginTyping();
    });
    connect(btnNavDelete, &QToolButton::clicked, this, [this] {
        if (uqDimNeexecV.State() == dsInsert) {
            uqDimNeexecV.Cancel();
            return;
        }
        if (!uqDimNeexecV.Active() || uqDimNeexecV.IsEmpty())
            return;
        if (FPrompt.Ask(QStringLiteral("Ștergeți înregistrarea?"), Titlu, TMsgIcon::Confirmation,
                TMsgButtons::OKCancel) == TMsgResult::OK) {
            uqDimNeexecV.Delete();
            CalculeazaNrGeamuri();
        }
    });
    connect(btnNavCancel, &QToolButton::clicked, this, [this] {
        if (uqDimNeexecV.State() == dsEdit || uqDimNeexecV.State() == dsInsert)
            uqDimNeexecV.Cancel();
    });

    dbgDimNeexec = new TDBGridFilter(this);
    dbgDimNeexec->setObjectName(QStringLiteral("dbgDimNeexec"));
    TDBGrid* grid = dbgDimNeexec->DBGrid();
    grid->installEventFilter(this);
    FDesenGrila = grid->OnDrawColumnCell;
    grid->OnDrawColumnCell = [this](QPainter& painter, const QRect& rect, int column, int row) {
        if (FDesenGrila)
            FDesenGrila(painter, rect, column, row);
        dbgDimNeexecDrawColumnCell(painter, rect, column, row);
    };
    // After the filter grid's own title click, which may clear the order.
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TTabComenziInLucru::dbgDimNeexecTitleClick);

    PopupMenuDimNeexec = new QMenu(this);
    PopupMenuDimNeexec->setObjectName(QStringLiteral("PopupMenuDimNeexec"));
    PopupMenuDimNeexec->addAction(
        QStringLiteral("Exportă în format Excel"), this, &TTabComenziInLucru::ExportainformatExcel1Click);
    PopupMenuDimNeexec->addAction(QStringLiteral("Exporta toate comenzile in format Excel"), this,
        &TTabComenziInLucru::ExportatoatecomenzileinformatExcel1Click);
    PopupMenuDimNeexec->addSeparator();
    ImportaDinFormatExcel = PopupMenuDimNeexec->addAction(
        QStringLiteral("Importă din format Excel"), this, &TTabComenziInLucru::ImportaDinFormatExcelClick);
    ImportaDinFormatExcel->setObjectName(QStringLiteral("ImportaDinFormatExcel"));
    ImportaDinFormatExcel->setEnabled(false);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this,
        [this, grid](const QPoint& at) { PopupMenuDimNeexec->popup(grid->viewport()->mapToGlobal(at)); });

    auto* navigator = new QHBoxLayout;
    navigator->addWidget(btnNavInsert);
    navigator->addWidget(btnNavDelete);
    navigator->addWidget(btnNavCancel);
    navigator->addStretch();
    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(ToolBar1);
    rightLayout->addWidget(PanelComenziNoi);
    rightLayout->addLayout(navigator);
    rightLayout->addWidget(dbgDimNeexec, 1);
    FSplitter = new QSplitter(this);
    FSplitter->addWidget(clbComenzi);
    FSplitter->addWidget(right);
    FSplitter->setStretchFactor(1, 1);
    FSplitter->setSizes({220, 700});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FSplitter);

    FGeamuri = std::make_unique<TGeamuriComenzi>(uqDimNeexecV);
    FGeamuri->Panou = [this]() -> std::optional<TValoriPanou> {
        if (!PanouVizibil())
            return std::nullopt;
        return PanelComenziNoi->Valori(IDComFisierModif, FisierModif);
    };
    FGeamuri->NumeroteazaUnitatile = [this](TDataSet& linie) { DaElementulLiniei(FData.ucVL, linie); };
    FGeamuri->AfisareNrGeamuri = [this](const QString& text) {
        if (AfisareNrGeamuri)
            AfisareNrGeamuri(text);
    };
    FGeamuri->SeteazaFiltru = [this](const QString& filtru) {
        if (dbgDimNeexec->CDS())
            dbgDimNeexec->SetFiltruSuplimentar(filtru);
        else {
            uqDimNeexecV.SetFilter(filtru);
            uqDimNeexecV.SetFiltered(true);
        }
    };
    CereComandaNoua = [this] { return ArataCreareComanda(); };
}

TTabComenziInLucru::~TTabComenziInLucru()
{
    dbgDimNeexec->DBGrid()->removeEventFilter(this);
    dbgDimNeexec->SetCDS(nullptr);
    FGeamuri.reset();
}

void TTabComenziInLucru::Deschide()
{
    uqDimNeexecV.SetSQL(QStringLiteral("SELECT * FROM DimNeexec"));
    uqDimNeexecV.KeyFields = QStringLiteral("ID");
    uqDimNeexecV.SetFilter(QStringLiteral("1=0"));
    uqDimNeexecV.SetFiltered(true);
    uqDimNeexecV.Open();
    TDBGrid& grid = *dbgDimNeexec->DBGrid();
    // Enter walks a pane line from its description to its count (the second
    // description is typed rarely and stands after the count). The hidden key
    // stays first: the grid opens sorted by its first column, the typing order.
    grid.DefaultColumnOrder = {QStringLiteral("ID"), QStringLiteral("Fisier"), QStringLiteral("Descriere"),
        QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("NrBuc"), QStringLiteral("Descriere2")};
    grid.FirstTypedField = QStringLiteral("Descriere");
    dbgDimNeexec->SetCDS(&uqDimNeexecV);
    dbgDimNeexec->EnableEditing();
    dbgDimNeexec->Open();
    dbgDimNeexec->SetFiltruSuplimentar(QStringLiteral("1=0"));
    RefaceSetariDbGridImplicit(grid);
    AscundeColoane(grid, QStringLiteral("ID,IDCom"));
    // As a click on the first column's title, hidden or not: that is "ID"
    // unless the user moved it, so the panes show in the order they were typed.
    if (const std::vector<int> order = grid.DisplayOrder(); !order.empty())
        dbgDimNeexecTitleClick(order.front());
    ReincarcaListaComenzi();
    IncarcaListeGeamDist();
}

int TTabComenziInLucru::LatimeListaComenzi() const { return FSplitter->sizes().value(0); }

void TTabComenziInLucru::SetLatimeListaComenzi(int latime)
{
    const QList<int> sizes = FSplitter->sizes();
    FSplitter->setSizes({latime, std::max(sizes.value(0) + sizes.value(1) - latime, 1)});
}

bool TTabComenziInLucru::PanouVizibil() const { return !PanelComenziNoi->isHidden(); }

void TTabComenziInLucru::Mesaj(const QString& text) { FPrompt.Ask(text, Titlu, TMsgIcon::None, TMsgButtons::OK); }

bool TTabComenziInLucru::PosteazaGeamuri() { return PosteazaEditareaSauSpune(uqDimNeexecV, FPrompt, Titlu); }

void TTabComenziInLucru::ReincarcaListaComenzi()
{
    Fisiere.clear();
    const std::vector<TElementComanda> lista = CitesteListaComenzi(FData.uqComNeexec);
    FInBifare = true;
    clbComenzi->clear();
    for (const TElementComanda& element : lista) {
        auto* item = new QListWidgetItem(element.Text, clbComenzi);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        Fisiere.push_back(element.Comanda);
    }
    FInBifare = false;
    if (FGeamuri->SeteazaFiltru && uqDimNeexecV.Active())
        FGeamuri->SeteazaFiltru(QStringLiteral("1=0"));
}

void TTabComenziInLucru::ReincarcaComenzile()
{
    if (uqDimNeexecV.Active())
        uqDimNeexecV.Refresh();
    ReincarcaListaComenzi();
    // No order is ticked now: the count of the panes shown before goes too.
    if (AfisareNrGeamuri)
        AfisareNrGeamuri(TextNrGeamuri(0));
}

void TTabComenziInLucru::IncarcaListeGeamDist()
{
    PanelComenziNoi->IncarcaListe(CitesteListeGeamDist(FData.uqUmpluturi), CitesteTipuriTermopan(FData.uqTermopane));
}

void TTabComenziInLucru::ReincarcaComenzilePastrandBifele()
{
    const QList<qint64> bifate = ComenziAlese(Fisiere);
    ReincarcaComenzile();
    if (bifate.isEmpty())
        return;
    FInBifare = true;
    for (size_t i = 0; i < Fisiere.size(); ++i)
        if (bifate.contains(Fisiere[i].IDCom))
            BifeazaComanda(static_cast<int>(i), true);
    FInBifare = false;
    clbComenziClickCheck();
}

void TTabComenziInLucru::BifeazaComanda(int index, bool ales)
{
    if (QListWidgetItem* item = clbComenzi->item(index))
        item->setCheckState(ales ? Qt::Checked : Qt::Unchecked);
}

int TTabComenziInLucru::BifeazaComandaDupaId(qint64 id)
{
    const int index = IndexComanda(id);
    if (index >= 0)
        BifeazaComanda(index, true);
    return index;
}

void TTabComenziInLucru::clbComenziClickCheck()
{
    if (!PosteazaGeamuri()) {
        // The typed line stays; so does the choice of orders it belongs to.
        FInBifare = true;
        for (size_t i = 0; i < Fisiere.size(); ++i)
            BifeazaComanda(static_cast<int>(i), Fisiere[i].Ales);
        FInBifare = false;
        return;
    }
    if (PanouVizibil())
        btnInchideClick();
    for (size_t i = 0; i < Fisiere.size(); ++i) {
        const QListWidgetItem* item = clbComenzi->item(static_cast<int>(i));
        Fisiere[i].Ales = item && item->checkState() == Qt::Checked;
    }
    if (!uqDimNeexecV.Active())
        return;
    SalveazaSetariDbGridImplicit(*dbgDimNeexec->DBGrid());
    const int esuate = FGeamuri->AfiseazaComenzile(FiltruComenzi(Fisiere));
    if (esuate > 0)
        FPrompt.Ask(MesajLiniiNeactualizate(esuate), Titlu, TMsgIcon::Warning, TMsgButtons::OK);
}

void TTabComenziInLucru::CalculeazaNrGeamuri() { FGeamuri->CalculeazaNrGeamuri(); }

void TTabComenziInLucru::SeteazaActiuni(bool activ, bool siActiunile)
{
    if (Actiuni1)
        Actiuni1->menuAction()->setEnabled(activ);
    if (siActiunile)
        for (QAction* action : {ComandaNoua, PreiaComenzi, Optimizare})
            action->setEnabled(activ);
}

void TTabComenziInLucru::btnInchideClick()
{
    if (!PosteazaGeamuri())
        return;
    SeteazaActiuni(true, true);
    PanelComenziNoi->hide();
    ImportaDinFormatExcel->setEnabled(false);
    dbgDimNeexec->DBGrid()->viewport()->update();
}

void TTabComenziInLucru::DeschidePanoul(const TFisiere& comanda)
{
    IDComFisierModif = comanda.IDCom;
    FisierModif = comanda.Fisier;
    FisierModif_CodIntern = comanda.CodIntern;
    PanelComenziNoi->lblFisier->setText(comanda.Fisier);
    PanelComenziNoi->show();
    PanelComenziNoi->cbxCodGeam1->setFocus();
    dbgDimNeexec->DBGrid()->viewport()->update();
}

int TTabComenziInLucru::IndexComanda(qint64 id) const
{
    for (size_t i = 0; i < Fisiere.size(); ++i)
        if (Fisiere[i].IDCom == id)
            return static_cast<int>(i);
    return -1;
}

std::optional<TComandaCeruta> TTabComenziInLucru::ArataCreareComanda()
{
    TFormCreareComanda form(ProgramIniFile(), QDate::currentDate(), this);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return TComandaCeruta {form.NumeComplet(), form.CodIntern(), form.DataLivrare()};
}

void TTabComenziInLucru::ComandaNouaExecute()
{
    if (!PosteazaGeamuri())
        return;
    FGeamuri->ResetAppend();
    const std::optional<TComandaCeruta> cerere = CereComandaNoua ? CereComandaNoua() : std::nullopt;
    if (!cerere)
        return;
    qint64 id = 0;
    try {
        id = CreeazaComanda(
            FData.ucVL, cerere->NumeComplet, cerere->CodIntern, FData.DataDePeServer(), cerere->DataLivrare);
    } catch (const EDoNotSendException& error) {
        Mesaj(error.Message());
        return;
    }
    ReincarcaListaComenzi();
    const int index = BifeazaComandaDupaId(id);
    if (index < 0)
        return;
    SeteazaActiuni(false, true);
    DeschidePanoul(Fisiere[static_cast<size_t>(index)]);
}

void TTabComenziInLucru::ModificaComandaExecute()
{
    if (!PosteazaGeamuri())
        return;
    FGeamuri->ResetAppend();
    IDComFisierModif = -1;
    FisierModif.clear();
    FisierModif_CodIntern.clear();
    int alese = 0;
    const TFisiere* prima = nullptr;
    for (const TFisiere& fisier : Fisiere)
        if (fisier.Ales && alese++ == 0)
            prima = &fisier;
    if (!prima)
        return;
    IDComFisierModif = prima->IDCom;
    FisierModif = prima->Fisier;
    FisierModif_CodIntern = prima->CodIntern;
    if (alese > 1)
        return;
    SeteazaActiuni(false, false);
    DeschidePanoul(*prima);
    ImportaDinFormatExcel->setEnabled(true);
}

void TTabComenziInLucru::StergeComenzileselectate1Click()
{
    if (!PosteazaGeamuri())
        return;
    if (FPrompt.Ask(QStringLiteral("Sterg comenzile selectate?"), Titlu, TMsgIcon::Warning, TMsgButtons::OKCancel) !=
        TMsgResult::OK)
        return;
    StergeComenzi(FData.ucVL, ComenziAlese(Fisiere));
    ReincarcaComenzile();
    btnInchideClick();
    FGeamuri->AfiseazaComenzile(QString());
}

int TTabComenziInLucru::ComandaSelectata()
{
    const int index = clbComenzi->currentRow();
    if (index < 0 || static_cast<size_t>(index) >= Fisiere.size())
        return -1;
    if (!Fisiere[static_cast<size_t>(index)].Ales)
        BifeazaComanda(index, true);
    return index;
}

void TTabComenziInLucru::RescrieElement(int index)
{
    const TFisiere& comanda = Fisiere[static_cast<size_t>(index)];
    const QVariant data = FData.uqComNeexec.Lookup(
        QStringLiteral("ID"), QVariant(static_cast<qlonglong>(comanda.IDCom)), QStringLiteral("DataLivrare"));
    FInBifare = true;
    clbComenzi->item(index)->setText(TextElementComanda(data, comanda.Fisier));
    FInBifare = false;
}

void TTabComenziInLucru::ModificaDataComenzii1Click()
{
    const int index = ComandaSelectata();
    if (index < 0)
        return;
    const qint64 id = Fisiere[static_cast<size_t>(index)].IDCom;
    const QDate data =
        FData.uqComNeexec
            .Lookup(QStringLiteral("ID"), QVariant(static_cast<qlonglong>(id)), QStringLiteral("DataLivrare"))
            .toDate();
    const std::optional<QDate> noua = FPrompt.InputDate(QStringLiteral("Selectie data"), QString(), data);
    if (!noua)
        return;
    ModificaDataLivrare(FData.ucVL, id, *noua);
    ReincarcaListaComenzi();
}

void TTabComenziInLucru::ModificadenumireaComenzii1Click()
{
    const int index = ComandaSelectata();
    if (index < 0)
        return;
    TFisiere& comanda = Fisiere[static_cast<size_t>(index)];
    const std::optional<QString> nume =
        FPrompt.InputText(QStringLiteral("Modificare denumire"), QStringLiteral("Denumire noua:"), comanda.Fisier);
    if (!nume)
        return;
    try {
        if (!RedenumesteComanda(FData.ucVL, comanda.IDCom, *nume))
            return;
    } catch (const EDoNotSendException& error) {
        Mesaj(error.Message());
        return;
    }
    comanda.Fisier = *nume;
    FData.uqComNeexec.Refresh();
    uqDimNeexecV.Refresh();
    RescrieElement(index);
    clbComenziClickCheck();
}

void TTabComenziInLucru::ExportainformatExcel1Click()
{
    TDataSetControlsOff oprite(uqDimNeexecV);
    ExportDataSetToExcel(uqDimNeexecV);
}

void TTabComenziInLucru::ExportatoatecomenzileinformatExcel1Click()
{
    if (!PosteazaGeamuri())
        return;
    TSqlQuery& temp = FData.uqTemp;
    temp.SetSQL(QStringLiteral("SELECT * FROM DimNeexec"));
    struct TInchide {
        TSqlQuery& Query;
        ~TInchide() { Query.Close(); }
    } inchide {temp};
    temp.Open();
    TDataSetControlsOff oprite(temp);
    ExportDataSetToExcel(temp);
}

void TTabComenziInLucru::ImportaDinFormatExcelClick()
{
    if (!PanouVizibil() || !PosteazaGeamuri())
        return;
    // Every sheet row is a new line of the order being filled in; the
    // order's own columns come from the panel, never from the sheet.
    TImportRequest request;
    request.ExcludedFieldNames = QStringLiteral("ID;IDCom;Fisier");
    request.AppendOnly = true;
    ImportDataSetFromExcel(uqDimNeexecV, request);
    CalculeazaNrGeamuri();
}

bool TTabComenziInLucru::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dbgDimNeexec->DBGrid() && event->type() == QEvent::KeyPress) {
        bool handled = false;
        dbgDimNeexecKeyDown(static_cast<QKeyEvent*>(event)->key(), handled);
        if (handled)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TTabComenziInLucru::dbgDimNeexecKeyDown(int key, bool& handled)
{
    TDBGrid& grid = *dbgDimNeexec->DBGrid();
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !PanouVizibil() || !grid.currentIndex().isValid())
        return;
    handled = true;
    // Enter reaches here before the cell editor has put its text into the
    // line: the text goes in now and the editor closes.
    grid.CommitTypedCell();
    const QModelIndex current = grid.currentIndex();
    if (!EsteCamp(grid.ColumnFieldName(current.column()), "NrBuc")) {
        const std::vector<int> order = grid.DisplayOrder();
        auto at = std::find(order.begin(), order.end(), current.column());
        for (++at; at != order.end(); ++at)
            if (!grid.isColumnHidden(*at)) {
                grid.setCurrentIndex(current.siblingAtColumn(*at));
                return;
            }
        return;
    }
    if (!PosteazaGeamuri())
        return;
    uqDimNeexecV.Next();
    if (uqDimNeexecV.Eof())
        uqDimNeexecV.Append();
    const int column = grid.ColumnByFieldName(QStringLiteral("Descriere"));
    const int rows = grid.model() ? grid.model()->rowCount() : 0;
    // The grid's row of the current line (a line being appended has a row of its own).
    const int row = std::min(std::max(grid.DataModel() ? grid.DataModel()->CurrentRow() : 0, 0), rows - 1);
    if (column >= 0 && row >= 0)
        grid.setCurrentIndex(grid.model()->index(row, column));
}

void TTabComenziInLucru::dbgDimNeexecTitleClick(int column)
{
    const QString name = dbgDimNeexec->DBGrid()->ColumnFieldName(column);
    if (name.isEmpty() || !uqDimNeexecV.Active() || !PosteazaGeamuri())
        return;
    uqDimNeexecV.SetIndexFieldNames(name);
    DimNeexecOrdCrescator = true;
    DimNeexecCampOrd = name;
}

void TTabComenziInLucru::dbgDimNeexecDrawColumnCell(QPainter& painter, const QRect& rect, int column, int row)
{
    const TField* field = dbgDimNeexec->DBGrid()->ColumnField(column);
    if (!field || !uqDimNeexecV.Active())
        return;
    const QString name = field->FieldName();
    const QVariant value = uqDimNeexecV.RecordValue(row, field->Index());
    const QRect frame = rect.adjusted(0, 0, -1, -1);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    const bool contor = field->DataType() == ftInteger && value.toInt() > 0;
    if (contor && name.startsWith(QLatin1String("DeTaiat"), Qt::CaseInsensitive)) {
        painter.setPen(Qt::red);
        painter.drawRect(frame);
    } else if (contor && name.startsWith(QLatin1String("Taiat"), Qt::CaseInsensitive)) {
        painter.setPen(Qt::blue);
        painter.drawRect(frame);
    } else if ((EsteCamp(name, "FormaNereg") || EsteCamp(name, "Sprosuri")) && !value.toString().isEmpty()) {
        painter.setPen(Qt::red);
        painter.drawRect(frame);
        painter.fillRect(QRect(rect.right() - 7, rect.top(), 8, rect.height()), Qt::red);
    }
    if (PanouVizibil()) {
        // The typing range, from the description to the piece count.
        const QColor purple(128, 0, 128);
        painter.setPen(purple);
        if (EsteCamp(name, "NrBuc")) {
            painter.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
            painter.drawLine(rect.right() - 2, rect.top(), rect.right() - 2, rect.bottom());
        } else if (EsteCamp(name, "Descriere")) {
            painter.drawLine(rect.left(), rect.top(), rect.left(), rect.bottom());
            painter.drawLine(rect.left() + 2, rect.top(), rect.left() + 2, rect.bottom());
        }
    }
    painter.restore();
}

} // namespace vitralo
