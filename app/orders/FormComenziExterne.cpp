#include "app/orders/FormComenziExterne.h"

#include "datamodel/imports/ExternalOrders.h"
#include "platform/dataset/Field.h"
#include "platform/ini/MemIniFile.h"
#include "platform/ui/UserPrompt.h"
#include "shared/controls/grid/DBGrid.h"
#include "shared/controls/layout/LayoutPersistence.h"
#include "shared/product/DataFolders.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace vitralo {

namespace {

const QString Sectiune = QStringLiteral("FormComenziExterne");
const char* const NumeCoduri[5] = {"cbxCodGeam1", "cbxCodGeam2", "cbxCodGeam3", "cbxCodDist1", "cbxCodDist2"};
const char* const NumeDenumiri[5] = {"edtDenGeam1", "edtDenGeam2", "edtDenGeam3", "edtDenDist1", "edtDenDist2"};

const ArrayOf_TGeamDist& ListaPentru(const TListeGeamDist& liste, int i)
{
    return i < 3 ? liste.ListaGeam : liste.ListaDist;
}

} // namespace

TFormComenziExterne::TFormComenziExterne(
    TListeGeamDist liste, std::vector<TTipTermopan> tipuri, IUserPrompt& prompt, QWidget* parent)
    : QDialog(parent),
      FListe(std::move(liste)),
      FTipuri(std::move(tipuri)),
      FPrompt(prompt),
      FFisIni(DataRoot5() + QStringLiteral("ComenziExterne.ini")),
      FcdsCom(QStringLiteral("cdsCom")),
      FcdsLista(QStringLiteral("cdsLista"))
{
    setObjectName(Sectiune);
    setWindowTitle(QStringLiteral("Comenzi externe"));
    setSizeGripEnabled(true);
    // Wide enough that the order files' columns, from the name to the
    // delivery date, show beside the folder tree and the piece list.
    resize(1200, 640);

    FcdsCom.FieldDefs().Add(QStringLiteral("NumeFisier"), ftString, 50);
    FcdsCom.FieldDefs().Add(QStringLiteral("CreatDe"), ftString, 50);
    FcdsCom.FieldDefs().Add(QStringLiteral("Comanda"), ftString, 50);
    FcdsCom.FieldDefs().Add(QStringLiteral("TipGeam"), ftString, 50);
    FcdsCom.FieldDefs().Add(QStringLiteral("DataLivrare"), ftDate);
    FcdsCom.FieldDefs().Add(QStringLiteral("Obs"), ftMemo);
    FcdsCom.FieldDefs().Add(QStringLiteral("Lista"), ftBlob);
    FcdsCom.CreateDataSet();

    auto* layout = new QVBoxLayout(this);
    FSplitter = new QSplitter(Qt::Horizontal, this);
    FTree = new QTreeView(FSplitter);
    FTree->setObjectName(QStringLiteral("ShellTreeView1"));
    FFolders = new QFileSystemModel(this);
    FFolders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    FFolders->setRootPath(QDir::rootPath());
    FTree->setModel(FFolders);
    for (int c = 1; c < FFolders->columnCount(); ++c)
        FTree->hideColumn(c);
    FTree->header()->hide();
    FdbgCom = new TDBGrid(FSplitter);
    FdbgCom->setObjectName(QStringLiteral("dbgCom"));
    FdbgCom->SetReadOnly(true);
    FdbgCom->setSelectionBehavior(QAbstractItemView::SelectRows);
    FdbgCom->SetDataSet(&FcdsCom);
    FdbgLista = new TDBGrid(FSplitter);
    FdbgLista->setObjectName(QStringLiteral("dbgLista"));
    FdbgLista->SetReadOnly(true);
    FdbgLista->SetDataSet(&FcdsLista);
    layout->addWidget(FSplitter, 1);

    auto* panou = new QWidget(this);
    panou->setObjectName(QStringLiteral("PanelComenziNoi"));
    auto* grila = new QGridLayout(panou);
    grila->addWidget(new QLabel(QStringLiteral("Termopan"), panou), 0, 0);
    FTermopan = new QComboBox(panou);
    FTermopan->setObjectName(QStringLiteral("cbxDenTermopan"));
    FTermopan->addItem(QString());
    for (const TTipTermopan& tip : FTipuri)
        FTermopan->addItem(tip.Denumire);
    grila->addWidget(FTermopan, 0, 1, 1, 3);
    for (int i = 0; i < 5; ++i) {
        auto* cod = new QComboBox(panou);
        cod->setObjectName(QString::fromLatin1(NumeCoduri[i]));
        for (const TGeamDist& articol : ListaPentru(FListe, i))
            cod->addItem(articol.Cod);
        cod->setCurrentIndex(cod->count() > 0 ? 0 : -1);
        auto* denumire = new QLineEdit(panou);
        denumire->setObjectName(QString::fromLatin1(NumeDenumiri[i]));
        denumire->setReadOnly(true);
        grila->addWidget(
            new QLabel(
                i < 3 ? QStringLiteral("Geam %1:").arg(i + 1) : QStringLiteral("Distantier %1:").arg(i - 2), panou),
            i + 1, 0);
        grila->addWidget(cod, i + 1, 1);
        grila->addWidget(denumire, i + 1, 2);
        FCoduri[static_cast<size_t>(i)] = cod;
        FDenumiri[static_cast<size_t>(i)] = denumire;
        connect(cod, &QComboBox::currentIndexChanged, this, [this, i] { CodSchimbat(i); });
    }
    FGrosime = new QLabel(QStringLiteral("0 mm"), panou);
    FGrosime->setObjectName(QStringLiteral("lblGrosime"));
    grila->addWidget(FGrosime, 6, 1);
    layout->addWidget(panou);

    auto* butoane = new QHBoxLayout;
    auto* radacina = new QPushButton(QStringLiteral("Retine ca Radacina"), this);
    radacina->setObjectName(QStringLiteral("btnRadacina"));
    auto* anuleaza = new QPushButton(QStringLiteral("Anuleaza Radacina"), this);
    anuleaza->setObjectName(QStringLiteral("btnAnuleazaRadacina"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    // Enter confirms the picked order; it must not re-root the folder tree.
    ok->setDefault(true);
    radacina->setAutoDefault(false);
    anuleaza->setAutoDefault(false);
    auto* abandon = new QPushButton(QStringLiteral("Abandon"), this);
    abandon->setObjectName(QStringLiteral("btnAbandon"));
    butoane->addWidget(radacina);
    butoane->addWidget(anuleaza);
    butoane->addStretch();
    butoane->addWidget(ok);
    butoane->addWidget(abandon);
    layout->addLayout(butoane);
    connect(ok, &QPushButton::clicked, this, &TFormComenziExterne::btnOKClick);
    connect(abandon, &QPushButton::clicked, this, &QDialog::reject);
    connect(radacina, &QPushButton::clicked, this, &TFormComenziExterne::btnRadacinaClick);
    connect(anuleaza, &QPushButton::clicked, this, &TFormComenziExterne::btnAnuleazaRadacinaClick);
    connect(FTermopan, &QComboBox::currentIndexChanged, this, [this] { cbxDenTermopanChange(); });
    connect(FTree, &QTreeView::clicked, this,
        [this](const QModelIndex& index) { ShellTreeView1Click(FFolders->filePath(index)); });
    // A folder reached by keys is listed as a clicked one is; a click lists
    // through its own signal, so it is not read twice.
    connect(FTree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
        const QString folder = FFolders->filePath(index);
        if (QGuiApplication::mouseButtons() == Qt::NoButton && index.isValid() && folder != FCale)
            ShellTreeView1Click(folder);
    });
    // The folders are read in the background and sorted in as they come,
    // which moves the current folder: the tree follows it until the user
    // scrolls it or opens and closes folders.
    connect(FFolders, &QAbstractItemModel::rowsInserted, this, [this] { UrmaresteDosarulCurent(); });
    connect(FFolders, &QAbstractItemModel::layoutChanged, this, [this] { UrmaresteDosarulCurent(); });
    connect(FTree->verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { FUrmarireDosar = false; });
    for (auto signal : {&QTreeView::expanded, &QTreeView::collapsed})
        connect(FTree, signal, this, [this] {
            if (!FInDerulare)
                FUrmarireDosar = false;
        });
    connect(FdbgCom->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        const TField& field = FcdsCom.Fields(column);
        if (field.DataType() != ftBlob && field.DataType() != ftMemo && field.DataType() != ftWideMemo)
            FcdsCom.SetIndexFieldNames(field.FieldName());
    });
    FcdsCom.AfterScroll = [this](TDataSet&) { cdsComAfterScroll(); };

    RefaceSetariFormFisier(*this, Sectiune, FFisIni);
    const TMemIniFile ini(FFisIni);
    const int latimeArbore = ini.ReadInteger(Sectiune, QStringLiteral("ShellTreeView1"), 220);
    const int latimeLista = ini.ReadInteger(Sectiune, QStringLiteral("dbgLista"), 300);
    FSplitter->setSizes({latimeArbore, width() - latimeArbore - latimeLista, latimeLista});
    ShellTreeView1Click(ini.ReadString(Sectiune, QStringLiteral("CaleImplicita"), QDir::homePath()));
    // Restored once the files are listed: with no stored layout the columns
    // then fit the files' values, not only their titles.
    RefaceSetariDbGridFisier(*FdbgCom, QStringLiteral("dbgCom"), FFisIni);
    CodSchimbat(0);
}

TFormComenziExterne::~TFormComenziExterne()
{
    // The grids are freed with the window, after the datasets they show.
    FcdsCom.AfterScroll = nullptr;
    FdbgCom->SetDataSet(nullptr);
    FdbgLista->SetDataSet(nullptr);
}

void TFormComenziExterne::done(int result)
{
    SalveazaSetariFormFisier(*this, Sectiune, FFisIni);
    {
        TMemIniFile ini(FFisIni);
        const QList<int> sizes = FSplitter->sizes();
        ini.WriteInteger(Sectiune, QStringLiteral("ShellTreeView1"), sizes.value(0));
        ini.WriteString(Sectiune, QStringLiteral("CaleImplicita"), FCale);
        ini.WriteInteger(Sectiune, QStringLiteral("dbgLista"), sizes.value(2));
        ini.UpdateFile();
    }
    SalveazaSetariDbGridFisier(*FdbgCom, QStringLiteral("dbgCom"), FFisIni);
    if (FcdsLista.Active())
        SalveazaSetariDbGridFisier(*FdbgLista, QStringLiteral("dbgLista"), FFisIni);
    QDialog::done(result);
}

void TFormComenziExterne::ShellTreeView1Click(const QString& folder)
{
    FCale = folder;
    FDosarCurent = FFolders->index(folder);
    if (FDosarCurent.isValid())
        FTree->setCurrentIndex(FDosarCurent);
    ArataDosarulCurent();
    FcdsCom.AfterScroll = nullptr;
    FcdsCom.DisableControls();
    FcdsCom.EmptyDataSet();
    FcdsLista.Close();
    for (const TComandaExterna& comanda : ComenziExterneDinDosar(folder)) {
        FcdsCom.Append();
        FcdsCom.FieldByName(QStringLiteral("NumeFisier")).SetAsString(comanda.NumeFisier);
        FcdsCom.FieldByName(QStringLiteral("CreatDe")).SetAsString(comanda.CreatDe);
        FcdsCom.FieldByName(QStringLiteral("Comanda")).SetAsString(comanda.Comanda);
        FcdsCom.FieldByName(QStringLiteral("TipGeam")).SetAsString(comanda.TipGeam);
        FcdsCom.FieldByName(QStringLiteral("DataLivrare")).SetAsDateTime(comanda.DataLivrare);
        FcdsCom.FieldByName(QStringLiteral("Obs")).SetAsString(comanda.Obs);
        FcdsCom.FieldByName(QStringLiteral("Lista")).SetValue(comanda.Lista);
        FcdsCom.Post();
    }
    FcdsCom.EnableControls();
    FcdsCom.AfterScroll = [this](TDataSet&) { cdsComAfterScroll(); };
    FcdsCom.First();
    cdsComAfterScroll();
}

void TFormComenziExterne::ArataDosarulCurent()
{
    FUrmarireDosar = true;
    if (!FDosarCurent.isValid())
        return;
    if (FTree->viewport()->rect().contains(FTree->visualRect(FDosarCurent)))
        return;
    // Opening the folders on the way there is the tree's, not the user's.
    // In the middle, with folders around it, a scroll bar that comes leaves it in view.
    const QScopedValueRollback derulare(FInDerulare, true);
    FTree->scrollTo(FDosarCurent, QAbstractItemView::PositionAtCenter);
}

void TFormComenziExterne::UrmaresteDosarulCurent()
{
    if (!FUrmarireDosar || FDerularePlanificata)
        return;
    // Once the model has finished moving its rows.
    FDerularePlanificata = true;
    QTimer::singleShot(0, this, [this] {
        FDerularePlanificata = false;
        if (FUrmarireDosar)
            ArataDosarulCurent();
    });
}

void TFormComenziExterne::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Scrolled before, the tree did not have its size yet.
    ArataDosarulCurent();
}

void TFormComenziExterne::cdsComAfterScroll()
{
    if (FcdsCom.RecordCount() == 0) {
        FcdsLista.Close();
        return;
    }
    if (FcdsLista.Active())
        SalveazaSetariDbGridFisier(*FdbgLista, QStringLiteral("dbgLista"), FFisIni);
    FcdsLista.LoadFromBytes(Lista());
    RefaceSetariDbGridFisier(*FdbgLista, QStringLiteral("dbgLista"), FFisIni);
}

QString TFormComenziExterne::NumeComanda() const
{
    if (!FcdsCom.Active() || FcdsCom.RecordCount() == 0)
        return {};
    return FcdsCom.FieldByName(QStringLiteral("CreatDe")).AsString() + QStringLiteral(" - ") +
        FcdsCom.FieldByName(QStringLiteral("Comanda")).AsString();
}

TDateTime TFormComenziExterne::DataLivrare() const
{
    if (!FcdsCom.Active() || FcdsCom.RecordCount() == 0)
        return 0;
    return FcdsCom.FieldByName(QStringLiteral("DataLivrare")).AsDateTime();
}

QByteArray TFormComenziExterne::Lista() const
{
    if (!FcdsCom.Active() || FcdsCom.RecordCount() == 0)
        return {};
    return FcdsCom.FieldByName(QStringLiteral("Lista")).Value().toByteArray();
}

TCoduriStraturi TFormComenziExterne::Coduri() const
{
    TCoduriStraturi coduri;
    for (size_t i = 0; i < coduri.size(); ++i)
        coduri[i] = FCoduri[i]->currentText();
    return coduri;
}

QString TFormComenziExterne::DenTermopan() const { return FTermopan->currentText(); }

std::array<int, 5> TFormComenziExterne::IndexuriCoduri() const
{
    std::array<int, 5> indexes {};
    for (size_t i = 0; i < indexes.size(); ++i)
        indexes[i] = FCoduri[i]->currentIndex();
    return indexes;
}

double TFormComenziExterne::CalculeazaGrosime() const { return GrosimeStraturi(FListe, IndexuriCoduri()); }

QString TFormComenziExterne::TextGrosimeAleasa() const { return TextGrosime(CalculeazaGrosime()); }

void TFormComenziExterne::CodSchimbat(int i)
{
    const ArrayOf_TGeamDist& lista = ListaPentru(FListe, i);
    const int index = FCoduri[static_cast<size_t>(i)]->currentIndex();
    FDenumiri[static_cast<size_t>(i)]->setText(
        index >= 0 && index < static_cast<int>(lista.size()) ? lista[static_cast<size_t>(index)].Denumire : QString());
    FGrosime->setText(TextGrosimeAleasa());
    if (FSincronizare)
        return;
    // The stored type whose five codes are the chosen ones.
    const QSignalBlocker blocker(FTermopan);
    FTermopan->setCurrentIndex(std::max(0, FTermopan->findText(TermopanDupaCoduri(FTipuri, Coduri()))));
}

void TFormComenziExterne::cbxDenTermopanChange()
{
    // The empty type (or a name no type has) empties the five codes, as in the main window.
    const TTipTermopan* tip = TermopanDupaDenumire(FTipuri, FTermopan->currentText());
    FSincronizare = true;
    for (size_t i = 0; i < FCoduri.size(); ++i)
        FCoduri[i]->setCurrentIndex(tip ? std::max(0, FCoduri[i]->findText(tip->Coduri[i])) : 0);
    FSincronizare = false;
}

void TFormComenziExterne::btnOKClick()
{
    if (!FcdsCom.Active() || FcdsCom.RecordCount() == 0) {
        FPrompt.Ask(QStringLiteral("Nu este selectata nici o comanda!"), {}, TMsgIcon::Warning, TMsgButtons::OK);
        return;
    }
    if (CalculeazaGrosime() == 0) {
        FPrompt.Ask(QStringLiteral("Nu este selectat nici un termopan!"), {}, TMsgIcon::Warning, TMsgButtons::OK);
        return;
    }
    accept();
}

void TFormComenziExterne::btnRadacinaClick() { FTree->setRootIndex(FFolders->index(FCale)); }

void TFormComenziExterne::btnAnuleazaRadacinaClick() { FTree->setRootIndex(FFolders->index(QDir::rootPath())); }

} // namespace vitralo
