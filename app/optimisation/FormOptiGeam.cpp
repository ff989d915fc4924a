#include "app/optimisation/FormOptiGeam.h"

#include "app/optimisation/AplicareInStoc.h"
#include "app/settings/SettingsWidgets.h"
#include "datamodel/optimisation/StocOptimizare.h"
#include "optimisation/results/OptiGeamTabele.h"
#include "platform/ini/MemIniFile.h"
#include "platform/numerics/DateTime.h"
#include "platform/numerics/FloatText.h"
#include "platform/ui/Shell.h"
#include "platform/ui/UserPrompt.h"
#include "shared/controls/PanelProgressBarWrap.h"
#include "shared/controls/grid/FocusFrame.h"
#include "shared/controls/layout/LayoutKeys.h"
#include "shared/controls/layout/LayoutPersistence.h"
#include "shared/product/IFormSetari.h"
#include "shared/product/OptimizerVariantNames.h"
#include "shared/product/ProgramVersion.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace vitralo {

namespace {

// The glass grid's columns: title and default width.
struct TColoana {
    const char* Titlu;
    int Latime;
};
constexpr TColoana ColoaneGrila[] = {
    {"Cod", 80}, {"Denumire", 210}, {"Resturi Stoc", 35}, {"Coli Stoc", 35}, {"Coli Ramase", 35}};

QLabel* Eticheta(const char* name, const QString& text, QWidget* parent)
{
    return Numit(new QLabel(text, parent), name);
}

QPushButton* Buton(const char* name, const QString& text, QWidget* parent)
{
    auto* buton = Numit(new QPushButton(text, parent), name);
    buton->setAutoDefault(false);
    return buton;
}

QString Procent(double value) { return FormatFloat(QStringLiteral("#0.00"), value); }

// Players of a sound file, tried in turn; the first that starts plays it.
const char* const Playere[] = {"paplay", "pw-play", "aplay"};

} // namespace

TFormOptiGeam::TFormOptiGeam(
    TSqlConnection& conexiune, IUserPrompt& prompt, IShell& shell, IClock& clock, QWidget* parent)
    : QDialog(parent),
      FConexiune(conexiune),
      FPrompt(prompt),
      FShell(shell),
      FClock(clock),
      FSetariGeam(&conexiune, QStringLiteral("uqSetariOptiGeam")),
      FBaza(&FBazaInitiala)
{
    setObjectName(QStringLiteral("FormOptiGeam"));
    setWindowTitle(QStringLiteral("Optimizare Geam ") + ProgramVersionText());
    setSizeGripEnabled(true);
    FSetariGeam.SetSQL(QStringLiteral("SELECT * FROM SetariOptiGeam"));
    FSetariGeam.KeyFields = QStringLiteral("Cod");

    ConstruiesteControalele();
    RefaceSetariFormImplicit(*this);

    FRulare = std::make_unique<TRulareOptimizare>(*FBaza, FMotorClasic, FMotorBeam, FClock);
    FEditare = std::make_unique<TEditareSetariGeam>(*FBaza);
    ConecteazaMotor(FOptiGeam);
    ConecteazaMotor(FOptiGeamBeam);

    DefineDimOptiFields(FcdsDimOpti);
    FcdsDimOpti.CreateDataSet();
    FcdsDimOpti.SetLogChanges(false);

    LeagaRularea();
    ConecteazaControalele();
}

TFormOptiGeam::~TFormOptiGeam()
{
    GlobalIncercariPeMs = 0;
    GlobalStariPeMs = 0;
    // Each step on its own: settings that cannot be stored cost neither the
    // placement nor the calibration, and the user hears why they were lost.
    try {
        SalveazaSetariFormImplicit(*this);
        SalveazaLatimiStringGrid(*StringGrid1);
    } catch (...) {
        // A placement that cannot be kept is not worth a message.
    }
    try {
        if (FInitializat && SalveazaSetari->isChecked() && !swDeterminaTimpOptim)
            SalveazaSetarileGeamurilor(FConexiune, *FBaza);
    } catch (const std::exception& eroare) {
        try {
            FPrompt.Ask(QStringLiteral("Setările de optimizare ale geamurilor nu au putut fi salvate:\n") +
                    QString::fromUtf8(eroare.what()),
                windowTitle(), TMsgIcon::Error, TMsgButtons::OK);
        } catch (...) {
            // A destructor passes nothing on.
        }
    }
    try {
        if (FInitializat && !ProgramIniFile().isEmpty() && !CaleIniProgram.isEmpty()) {
            TMemIniFile ini(ProgramIniFile());
            FSetari.edtTimpPerCoala = edtTimpPerCoala->text();
            FSetari.Algoritm = FRulare->FAlgoritm;
            FSetari.Efort = FRulare->FEfort;
            FSetari.IncercariPeMs = FRulare->FIncercariPeMs;
            FSetari.StariPeMs = FRulare->FStariPeMs;
            FSetari.cbxNuModificaStocul = cbxNuModificaStocul->isChecked();
            FSetari.btnDetalii = !PanelDetalii1->isHidden();
            FSetari.Scrie(ini);
            ini.UpdateFile();
        }
    } catch (...) {
        // The list is freed below whatever failed; a destructor passes nothing on.
    }
    FBaza->FreeListaGeamuri();
}

void TFormOptiGeam::ConstruiesteControalele()
{
    StringGrid1 = Numit(new QTableWidget(0, 5, this), "StringGrid1");
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The arrows choose the glass; Tab goes on to its settings and the buttons.
    StringGrid1->setTabKeyNavigation(false);
    // Its current cell framed as in the data grids: the style's frame is lost on the marked row.
    StringGrid1->setItemDelegate(new TFocusFrameDelegate(StringGrid1));
    StringGrid1->verticalHeader()->hide();
    QStringList titluri;
    for (const TColoana& c : ColoaneGrila)
        titluri << QString::fromLatin1(c.Titlu);
    StringGrid1->setHorizontalHeaderLabels(titluri);
    // A column is never narrower than its title in the display's font, so
    // the counts' titles read whole; the list is as wide as its columns.
    int latimeGrila = 2 * StringGrid1->frameWidth();
    for (int i = 0; i < 5; ++i) {
        StringGrid1->setColumnWidth(
            i, std::max(ColoaneGrila[i].Latime, StringGrid1->horizontalHeader()->sectionSizeHint(i)));
        latimeGrila += StringGrid1->columnWidth(i);
    }
    StringGrid1->setMinimumWidth(std::max(420, latimeGrila));

    // "Setari geam selectat"
    auto* setari = Numit(new QGroupBox(QStringLiteral("Setari geam selectat"), this), "grbSetari");
    edtAruncaXsauY = Numit(new QLineEdit(QStringLiteral("400"), setari), "edtAruncaXsauY");
    edtAruncaXsiY = Numit(new QLineEdit(QStringLiteral("400"), setari), "edtAruncaXsiY");
    tbrRefolosireResturi = Numit(new QSlider(Qt::Horizontal, setari), "tbrRefolosireResturi");
    tbrRefolosireResturi->setRange(0, 11);
    tbrRefolosireResturi->setValue(8);
    tbrRefolosireResturi->setPageStep(1);
    tbrRefolosireResturi->setTickPosition(QSlider::TicksBelow);
    LatMinTaiere = Numit(new QLineEdit(QStringLiteral("10"), setari), "LatMinTaiere");
    GrosimeDisc = Numit(new QLineEdit(QStringLiteral("0"), setari), "GrosimeDisc");
    cbxRotire = Bifa("cbxRotire", QStringLiteral("Rotire"), setari);
    cbxRotire->setChecked(true);
    cbxSlefuireLowE = Bifa("cbxSlefuireLowE", QStringLiteral("Slefuire LowE"), setari);
    auto* prima = Numit(new QGroupBox(QStringLiteral("Prima taietura la coala"), setari), "grbPrimaTaietura");
    rbtnPrimaIndiferent = Numit(new QRadioButton(QStringLiteral("Indiferent"), prima), "rbtnPrimaIndiferent");
    rbtnPrimaOriz = Numit(new QRadioButton(QStringLiteral("Orizontal"), prima), "rbtnPrimaOriz");
    rbtnPrimaVert = Numit(new QRadioButton(QStringLiteral("Vertical"), prima), "rbtnPrimaVert");
    rbtnPrimaIndiferent->setChecked(true);
    auto* primaLayout = new QHBoxLayout(prima);
    for (QRadioButton* b : {rbtnPrimaIndiferent, rbtnPrimaOriz, rbtnPrimaVert})
        primaLayout->addWidget(b);

    auto* slider = new QWidget(setari);
    auto* sliderLayout = new QGridLayout(slider);
    sliderLayout->setContentsMargins(0, 0, 0, 0);
    sliderLayout->addWidget(tbrRefolosireResturi, 0, 0, 1, 4);
    sliderLayout->addWidget(new QLabel(QStringLiteral("nici unul"), slider), 1, 0, Qt::AlignLeft);
    sliderLayout->addWidget(new QLabel(QStringLiteral("8"), slider), 1, 1, Qt::AlignRight);
    sliderLayout->addWidget(new QLabel(QStringLiteral("max."), slider), 1, 2, Qt::AlignRight);
    sliderLayout->addWidget(new QLabel(QStringLiteral("cat mai multe"), slider), 1, 3, Qt::AlignRight);

    auto* setariLayout = new QGridLayout(setari);
    int r = 0;
    setariLayout->addWidget(new QLabel(QStringLiteral("Pune la pierdere resturile cu X sau Y mai mici ca:")), r, 0);
    setariLayout->addWidget(edtAruncaXsauY, r++, 1);
    setariLayout->addWidget(new QLabel(QStringLiteral("Pune la pierdere resturile cu X si Y mai mici ca:")), r, 0);
    setariLayout->addWidget(edtAruncaXsiY, r++, 1);
    setariLayout->addWidget(new QLabel(QStringLiteral("Resturi refolosite:")), r, 0);
    setariLayout->addWidget(slider, r++, 1);
    setariLayout->addWidget(new QLabel(QStringLiteral("Latime minima pentru taiere:")), r, 0);
    setariLayout->addWidget(LatMinTaiere, r++, 1);
    setariLayout->addWidget(new QLabel(QStringLiteral("Grosimea discului de taiere:")), r, 0);
    setariLayout->addWidget(GrosimeDisc, r++, 1);
    setariLayout->addWidget(cbxRotire, r, 0);
    setariLayout->addWidget(cbxSlefuireLowE, r++, 1);
    setariLayout->addWidget(prima, r++, 0, 1, 2);

    // Results of the selected glass.
    grbInformatiiAfis = Numit(new QGroupBox(QStringLiteral("Rezultate"), this), "grbInformatiiAfis");
    lblPierdere = Eticheta("lblPierdere", QStringLiteral("0.00"), grbInformatiiAfis);
    lblCapeti = Eticheta("lblCapeti", QStringLiteral("0.00"), grbInformatiiAfis);
    lblTotal = Eticheta("lblTotal", QStringLiteral("0.00"), grbInformatiiAfis);
    lblNrCapetiOut = Eticheta("lblNrCapetiOut", QStringLiteral("0"), grbInformatiiAfis);
    lblNrBare = Eticheta("lblNrBare", QStringLiteral("0"), grbInformatiiAfis);
    lblNrCapetiIn = Eticheta("lblNrCapetiIn", QStringLiteral("0"), grbInformatiiAfis);
    Button2 = Buton("Button2", QStringLiteral("Previzualizare"), grbInformatiiAfis);
    auto* rez = new QGridLayout(grbInformatiiAfis);
    r = 0;
    for (const auto& [text, eticheta] : std::initializer_list<std::pair<const char*, QLabel*>> {
             {"Pierdere (%):", lblPierdere}, {"Resturi (%):", lblCapeti}, {"Total (%):", lblTotal}}) {
        rez->addWidget(new QLabel(QString::fromLatin1(text)), r, 0);
        rez->addWidget(eticheta, r++, 1, Qt::AlignRight);
    }
    rez->addWidget(new QLabel(QStringLiteral("La Iesire")), r++, 0, 1, 2);
    rez->addWidget(new QLabel(QStringLiteral("Nr. resturi:")), r, 0);
    rez->addWidget(lblNrCapetiOut, r++, 1, Qt::AlignRight);
    rez->addWidget(new QLabel(QStringLiteral("La Intrare")), r++, 0, 1, 2);
    rez->addWidget(new QLabel(QStringLiteral("Nr. coli:")), r, 0);
    rez->addWidget(lblNrBare, r++, 1, Qt::AlignRight);
    rez->addWidget(new QLabel(QStringLiteral("Nr. resturi:")), r, 0);
    rez->addWidget(lblNrCapetiIn, r++, 1, Qt::AlignRight);
    rez->addWidget(Button2, r++, 0, 1, 2);
    rez->setRowStretch(r, 1);

    // Runs, progress and times.
    ButtonOptiSel = Buton("ButtonOptiSel", QStringLiteral("Optimizeaza geamul selectat"), this);
    ButtonOptiTot = Buton("ButtonOptiTot", QStringLiteral("Optimizeaza toate geamurile"), this);
    PanelProgressBar = Numit(new QWidget(this), "PanelProgressBar");
    lblNrColiOpti = Eticheta("lblNrColiOpti", QString(), PanelProgressBar);
    lblNrIncerc = Eticheta("lblNrIncerc", QStringLiteral("Nr. incercari"), PanelProgressBar);
    lblNrIncerc1 = Eticheta("lblNrIncerc1", QString(), PanelProgressBar);
    ProgressBar1 = Numit(new QProgressBar(PanelProgressBar), "ProgressBar1");
    ButtonStopOpti = Buton("ButtonStopOpti", QStringLiteral("Stop"), PanelProgressBar);
    auto* prog = new QGridLayout(PanelProgressBar);
    prog->addWidget(new QLabel(QStringLiteral("Coli si Resturi folosite:")), 0, 0);
    prog->addWidget(lblNrColiOpti, 0, 1);
    prog->addWidget(lblNrIncerc, 1, 0);
    prog->addWidget(lblNrIncerc1, 1, 1);
    prog->addWidget(ProgressBar1, 2, 0, 1, 2);
    prog->addWidget(ButtonStopOpti, 2, 2);
    PanelProgressBar->hide();
    lblTimpEstimat = Eticheta("lblTimpEstimat", QStringLiteral("0:00"), this);
    lblTimpOpti = Eticheta("lblTimpOpti", QStringLiteral("0:00"), this);

    // Lower settings panel with the details.
    PanelSetari = Numit(new QWidget(this), "PanelSetari");
    SalveazaSetari = Bifa(
        "SalveazaSetari", QStringLiteral("Salveaza la iesire setarile de optimizare pentru fiecare geam"), PanelSetari);
    SalveazaSetari->setChecked(true);
    cbxOptiAfiseazaCoord = Bifa("cbxOptiAfiseazaCoord", QStringLiteral("Afiseza Coordonate debitare"), PanelSetari);
    cbxOptiAfiseazaCoord->setChecked(true);
    cbxOptiAfiseazaDim = Bifa("cbxOptiAfiseazaDim", QStringLiteral("Afiseza Dimensiuni debitare"), PanelSetari);
    cbxOptiAfiseazaDim->setChecked(true);
    cbxNuModificaStocul =
        Bifa("cbxNuModificaStocul", QStringLiteral("La 'Aplica in Stoc' nu modifica stocul"), PanelSetari);
    Button3 = Buton("Button3", QStringLiteral("Sterge din lista"), PanelSetari);
    btnDetalii = Buton("btnDetalii", QStringLiteral("Detalii"), PanelSetari);
    PanelDetalii1 = Numit(new QWidget(PanelSetari), "PanelDetalii1");
    trEfort = Numit(new QSlider(Qt::Horizontal, PanelDetalii1), "trEfort");
    edtTimpPerCoala = Numit(new QLineEdit(QStringLiteral("3000"), PanelDetalii1), "edtTimpPerCoala");
    cboxAlgoritm = Numit(new QComboBox(PanelDetalii1), "cboxAlgoritm");
    // The window offers algorithms 1 and 2; 0 runs only in the timing mode.
    cboxAlgoritm->addItems(OptimizerVariantNames().mid(1));
    auto* detalii = new QGridLayout(PanelDetalii1);
    detalii->setContentsMargins(0, 0, 0, 0);
    detalii->addWidget(new QLabel(QStringLiteral("Efort de gândire")), 0, 0);
    detalii->addWidget(new QLabel(QStringLiteral("mic")), 0, 1);
    detalii->addWidget(trEfort, 0, 2);
    detalii->addWidget(new QLabel(QStringLiteral("mare")), 0, 3);
    // The time per sheet and the algorithm come from the ini and the timing test.
    for (QWidget* ascuns : std::initializer_list<QWidget*> {edtTimpPerCoala, cboxAlgoritm})
        ascuns->hide();
    auto* panel = new QGridLayout(PanelSetari);
    panel->addWidget(SalveazaSetari, 0, 0, 1, 2);
    panel->addWidget(Button3, 0, 2);
    panel->addWidget(btnDetalii, 0, 3);
    panel->addWidget(PanelDetalii1, 1, 0, 1, 4);
    panel->addWidget(cbxOptiAfiseazaCoord, 2, 0);
    panel->addWidget(cbxOptiAfiseazaDim, 2, 1);
    panel->addWidget(cbxNuModificaStocul, 3, 0, 1, 4);

    btnPreview = Buton("btnPreview", QStringLiteral("Previzualizare"), this);
    btnAplica = Buton("btnAplica", QStringLiteral("Aplica in Stoc"), this);
    Button1 = Buton("Button1", QStringLiteral("Iesire"), this);
    lblNuModificaStocul = Eticheta("lblNuModificaStocul", QString(), this);
    lblNuModificaStocul->setStyleSheet(QStringLiteral("color: red"));
    lblNuModificaStocul->hide();

    TimerTimp = Numit(new QTimer(this), "TimerTimp");
    TimerTimp->setInterval(1000);
    TimerTest = Numit(new QTimer(this), "TimerTest");
    TimerTest->setInterval(1000);

    auto* timpi = new QHBoxLayout;
    timpi->addWidget(new QLabel(QStringLiteral("Timp estimat:")));
    timpi->addWidget(lblTimpEstimat);
    timpi->addSpacing(20);
    timpi->addWidget(new QLabel(QStringLiteral("Timp trecut:")));
    timpi->addWidget(lblTimpOpti);
    timpi->addStretch();
    auto* rulari = new QHBoxLayout;
    rulari->addWidget(ButtonOptiSel);
    rulari->addWidget(ButtonOptiTot);
    rulari->addStretch();
    auto* dreapta = new QVBoxLayout;
    dreapta->addWidget(setari);
    dreapta->addLayout(rulari);
    dreapta->addWidget(PanelProgressBar);
    dreapta->addLayout(timpi);
    dreapta->addStretch();
    auto* sus = new QHBoxLayout;
    sus->addWidget(StringGrid1, 1);
    sus->addLayout(dreapta);
    sus->addWidget(grbInformatiiAfis);
    auto* jos = new QHBoxLayout;
    jos->addWidget(lblNuModificaStocul);
    jos->addStretch();
    jos->addWidget(btnPreview);
    jos->addWidget(btnAplica);
    jos->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sus, 1);
    layout->addWidget(PanelSetari);
    layout->addLayout(jos);
    resize(1150, 620);
}

void TFormOptiGeam::ConecteazaMotor(TOptiGeam& motor)
{
    // Every hook closes over the window; the engines live and die with it.
    motor.DoProcessesMessages = [] { QCoreApplication::processEvents(); };
    motor.DoShowMessage = [this](const QString& text) {
        FPrompt.Ask(text, windowTitle(), TMsgIcon::Information, TMsgButtons::OK);
    };
    motor.OnBeforeOptiUnGeam = [this] {
        FRulare->LaInceputOptiUnGeam();
        lblTimpOpti->setText(FormatTimp(0));
        TimerTimp->stop();
        TimerTimp->start();
    };
    motor.OnAfterOptiUnGeam = [this] {
        FRulare->LaSfarsitOptiUnGeam();
        StringGrid1->setFocus();
        TimerTimp->stop();
        lblTimpOpti->setText(FormatTimp(FRulare->TimpOptiMs()));
    };
    motor.OnRefreshInformatiiAfis = [this](int index) {
        AfiseazaRezultate(index);
        grbInformatiiAfis->repaint();
    };
    motor.OnRefaceNrBareRamaseInStoc = [this] { RefaceColiRamase(); };
    motor.OnSetLblNrColiOptiCaption = [this](const QString& t) { lblNrColiOpti->setText(t); };
    motor.OnSetLblNrIncercCaption = [this](const QString& t) { lblNrIncerc->setText(t); };
    motor.OnSetLblNrIncerc1Caption = [this](const QString& t) { lblNrIncerc1->setText(t); };
    motor.OnStopCoala = [this] { FRulare->LaStopCoala(); };
    motor.OnGetListaColi = [this](const QString& cod, const QString&, TSursaGeam, TArrayOfTCoala& lista) {
        lista = IncarcaColiDinStoc(FConexiune, cod);
    };
    motor.OnGetListaResturi = [this](const QString& cod, TArrayOfTRest& lista) {
        lista = IncarcaResturiDinStoc(FConexiune, cod);
    };
}

void TFormOptiGeam::LeagaRularea()
{
    FRulare->SelecteazaGeam = [this](int index) { SelecteazaGeam(index); };
    FRulare->AfiseazaTimpEstimat = [this](std::int64_t ms) { lblTimpEstimat->setText(FormatTimp(ms)); };
    FRulare->AfiseazaMesaj = [this](const QString& text) {
        FPrompt.Ask(text, windowTitle(), TMsgIcon::Information, TMsgButtons::OK);
    };
    FRulare->AfiseazaNrIncerc = [this](const QString& text) { lblNrIncerc->setText(text); };
    FRulare->ProceseazaMesaje = [] { QCoreApplication::processEvents(); };
    FRulare->EmiteSunetSfarsit = [this] { EmiteSunetSfarsit(); };
    const auto ini = [] { return TMemIniFile(ProgramIniFile()); };
    FRulare->CitesteCoefEstimare = [ini] { return CaleIniProgram.isEmpty() ? 25000 : CitesteCoefEstimareTimp(ini()); };
    FRulare->ScrieCoefEstimare = [ini](int coef) {
        if (CaleIniProgram.isEmpty())
            return;
        TMemIniFile fisier = ini();
        ScrieCoefEstimareTimp(fisier, coef);
        fisier.UpdateFile();
    };
    FEditare->DupaResetare = [this] { StringGrid1Click(); };
}

void TFormOptiGeam::ConecteazaControalele()
{
    connect(StringGrid1, &QTableWidget::itemSelectionChanged, this, [this] { StringGrid1Click(); });
    StringGrid1->installEventFilter(this);
    connect(edtAruncaXsauY, &QLineEdit::textEdited, this,
        [this] { SchimbaNumar(edtAruncaXsauY, TSetareNumerica::AruncaXsauY); });
    connect(edtAruncaXsiY, &QLineEdit::textEdited, this,
        [this] { SchimbaNumar(edtAruncaXsiY, TSetareNumerica::AruncaXsiY); });
    connect(LatMinTaiere, &QLineEdit::textEdited, this,
        [this] { SchimbaNumar(LatMinTaiere, TSetareNumerica::LatMinTaiere); });
    connect(
        GrosimeDisc, &QLineEdit::textEdited, this, [this] { SchimbaNumar(GrosimeDisc, TSetareNumerica::GrosimeDisc); });
    connect(tbrRefolosireResturi, &QSlider::valueChanged, this,
        [this](int pozitie) { FEditare->SchimbaRefolosireResturi(RandSelectat(), pozitie); });
    connect(
        cbxRotire, &QCheckBox::clicked, this, [this](bool bifat) { FEditare->SchimbaRotire(RandSelectat(), bifat); });
    connect(cbxSlefuireLowE, &QCheckBox::clicked, this,
        [this](bool bifat) { FEditare->SchimbaSlefuireLowE(RandSelectat(), bifat); });
    connect(rbtnPrimaIndiferent, &QRadioButton::clicked, this,
        [this] { FEditare->SchimbaDirPrimaTaietura(RandSelectat(), 0); });
    connect(
        rbtnPrimaOriz, &QRadioButton::clicked, this, [this] { FEditare->SchimbaDirPrimaTaietura(RandSelectat(), 1); });
    connect(
        rbtnPrimaVert, &QRadioButton::clicked, this, [this] { FEditare->SchimbaDirPrimaTaietura(RandSelectat(), 2); });
    connect(cbxNuModificaStocul, &QCheckBox::toggled, this, [this] { AfiseazaNuModificaStocul(); });
    connect(trEfort, &QSlider::valueChanged, this, [this](int efort) {
        FRulare->FEfort = efort;
        trEfort->setToolTip(HintEfort(efort));
    });
    connect(cboxAlgoritm, &QComboBox::activated, this, [this](int i) { FRulare->FAlgoritm = i + 1; });
    connect(edtTimpPerCoala, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Inert while busy; only a non-zero whole number is kept.
        if (InPrelucrare() || !TimpPerCoalaValid(text)) {
            const QSignalBlocker blocker(edtTimpPerCoala);
            edtTimpPerCoala->setText(FTimpValid);
            return;
        }
        FTimpValid = text;
    });
    connect(ButtonOptiSel, &QPushButton::clicked, this, [this] { ButtonOptiSelClick(); });
    connect(ButtonOptiTot, &QPushButton::clicked, this, [this] { ButtonOptiTotClick(); });
    connect(ButtonStopOpti, &QPushButton::clicked, this, [this] { ButtonStopOptiClick(); });
    connect(btnAplica, &QPushButton::clicked, this, [this] { btnAplicaClick(); });
    connect(btnPreview, &QPushButton::clicked, this, [this] { btnPreviewClick(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(btnDetalii, &QPushButton::clicked, this, [this] { btnDetaliiClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { reject(); });
    connect(TimerTimp, &QTimer::timeout, this, [this] { lblTimpOpti->setText(FormatTimp(FRulare->TimpOptiMs())); });
    connect(TimerTest, &QTimer::timeout, this, [this] {
        TimerTest->stop();
        ButtonOptiSelClick();
        QDialog::reject();
    });
}

void TFormOptiGeam::Initializari(TOptiGeamBaza& AOptiGeamBaza, bool DeterminaTimpOptim,
    TProcSetari AProcAdaugaSetariGeamNou, TMessageTree* ATree, std::shared_ptr<IFormSetari> AFormSetariIntf)
{
    swDeterminaTimpOptim = DeterminaTimpOptim;
    FBaza = &AOptiGeamBaza;
    FFormSetariIntf = std::move(AFormSetariIntf);
    FAfiseazaNeAplicatInStoc = true;
    FRulare = std::make_unique<TRulareOptimizare>(*FBaza, FMotorClasic, FMotorBeam, FClock);
    FEditare = std::make_unique<TEditareSetariGeam>(*FBaza);
    LeagaRularea();
    FRulare->swDeterminaTimpOptim = swDeterminaTimpOptim;
    const int nivelMax = FFormSetariIntf ? FFormSetariIntf->NivelMax() : 100;
    FProg = std::make_shared<TPanelProgressBarWrap>(PanelProgressBar, ProgressBar1, nullptr);
    FEditare->FMetoda = 1;

    // The timing mode never touches the stock.
    if (!swDeterminaTimpOptim)
        NormalizeazaStocul(FConexiune);
    TSursaListaGeamuri sursa;
    sursa.Conexiune = &FConexiune;
    sursa.Setari = &FSetariGeam;
    sursa.ProcAdaugaSetariGeamNou = std::move(AProcAdaugaSetariGeamNou);
    sursa.Tree = ATree;
    IncarcaListaGeamuri(*FBaza, FcdsDimOpti, swDeterminaTimpOptim, sursa);
    if (FSetariGeam.Active())
        FSetariGeam.Close();

    FOptiGeam.Initializari(FBaza, nivelMax, FProg, swDeterminaTimpOptim);
    FOptiGeamBeam.Initializari(FBaza, nivelMax, FProg, swDeterminaTimpOptim);

    lblNuModificaStocul->setText(cbxNuModificaStocul->text());
    lblNuModificaStocul->hide();
    if (!CaleIniProgram.isEmpty())
        FSetari.Citeste(TMemIniFile(ProgramIniFile()));
    FTimpValid = FSetari.edtTimpPerCoala;
    edtTimpPerCoala->setText(FSetari.edtTimpPerCoala);
    FRulare->FAlgoritm = FSetari.Algoritm;
    FRulare->FEfort = FSetari.Efort;
    FRulare->FIncercariPeMs = FSetari.IncercariPeMs;
    FRulare->FStariPeMs = FSetari.StariPeMs;
    cboxAlgoritm->setCurrentIndex(FRulare->FAlgoritm - 1);
    if (swDeterminaTimpOptim) {
        cboxAlgoritm->setCurrentIndex(-1);
        cboxAlgoritm->setEnabled(false);
    }
    cbxNuModificaStocul->setChecked(FSetari.cbxNuModificaStocul);
    AfiseazaNuModificaStocul();
    AplicaDetalii(false);
    if (FSetari.btnDetalii)
        btnDetaliiClick();
    InitializeazaEfort();
    if (swDeterminaTimpOptim) {
        FTimpValid = QStringLiteral("1000");
        edtTimpPerCoala->setText(FTimpValid);
    }
    PregatesteSunetul();
    FInitializat = true;
    UmpleGrila();
}

int TFormOptiGeam::AlgoritmSetat()
{
    if (CaleIniProgram.isEmpty())
        return 1;
    return vitralo::AlgoritmSetat(TMemIniFile(ProgramIniFile()));
}

void TFormOptiGeam::InitializeazaEfort()
{
    const QSignalBlocker blocker(trEfort);
    trEfort->setRange(1, 8);
    FRulare->FEfort = std::clamp(FRulare->FEfort, 1, 8);
    trEfort->setValue(FRulare->FEfort);
    trEfort->setToolTip(HintEfort(FRulare->FEfort));
}

void TFormOptiGeam::PregatesteSunetul()
{
    swSunetDupaOptimizare = false;
    FFisierSunet.clear();
    if (!FFormSetariIntf || !FFormSetariIntf->SunetSfarsitOpti())
        return;
    const QString fisier = FFormSetariIntf->FiserSunetSfarsitOpti();
    if (fisier.isEmpty() || !QFileInfo(fisier).isFile())
        return;
    FFisierSunet = fisier;
    swSunetDupaOptimizare = true;
}

void TFormOptiGeam::EmiteSunetSfarsit()
{
    if (!swSunetDupaOptimizare || !FRulare->TrebuieSunet())
        return;
    FRulare->SunetEmis();
    // A detached player, so the window never waits for the sound; a player
    // that cannot start only leaves the window silent.
    try {
        for (const char* player : Playere)
            if (FShell.StartDetached(QString::fromLatin1(player), {FFisierSunet}))
                return;
    } catch (...) {
    }
}

void TFormOptiGeam::AfiseazaNuModificaStocul()
{
    const bool bifat = cbxNuModificaStocul->isChecked();
    cbxNuModificaStocul->setStyleSheet(bifat ? QStringLiteral("color: red") : QString());
    lblNuModificaStocul->setVisible(bifat);
}

void TFormOptiGeam::UmpleGrila()
{
    const QSignalBlocker blocker(StringGrid1);
    RefaceLatimiStringGrid(*StringGrid1);
    const auto& lista = FBaza->ListaGeamuri;
    StringGrid1->setRowCount(static_cast<int>(lista.size()));
    for (int i = 0; i < static_cast<int>(lista.size()); ++i) {
        const TGeamOpti& g = lista[static_cast<std::size_t>(i)];
        const QString celule[] = {g.Cod, g.Denumire, QString::number(g.StocCapeti), QString::number(g.StocColi)};
        for (int c = 0; c < 4; ++c)
            StringGrid1->setItem(i, c, new QTableWidgetItem(celule[c]));
        auto* ramase = new QTableWidgetItem();
        ramase->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        StringGrid1->setItem(i, 4, ramase);
    }
    if (!lista.empty())
        StringGrid1->selectRow(0);
    StringGrid1Click();
}

int TFormOptiGeam::RandSelectat() const
{
    const int rand = StringGrid1->currentRow();
    return rand >= 0 && rand < static_cast<int>(FBaza->ListaGeamuri.size()) ? rand : -1;
}

void TFormOptiGeam::SelecteazaGeam(int index)
{
    StringGrid1->selectRow(index);
    StringGrid1->setCurrentCell(index, 0);
    StringGrid1Click();
}

void TFormOptiGeam::StringGrid1Click()
{
    const int index = RandSelectat();
    if (index < 0)
        return;
    const TSetariProfile& s = FBaza->ListaGeamuri[static_cast<std::size_t>(index)].Setari;
    FEditare->swNuResetaOptimizarea = true;
    tbrRefolosireResturi->setValue(s.RefolosireResturi);
    edtAruncaXsauY->setText(QString::number(s.AruncaXsauY));
    edtAruncaXsiY->setText(QString::number(s.AruncaXsiY));
    LatMinTaiere->setText(QString::number(s.LatMinTaiere));
    GrosimeDisc->setText(FloatToStr(s.GrosimeDisc));
    cbxRotire->setChecked(s.Rotire);
    cbxSlefuireLowE->setChecked(s.SlefuireLowE);
    rbtnPrimaIndiferent->setChecked(s.DirPrimaTaietura == TDirPrimaTaietura::ptIndiferent);
    rbtnPrimaOriz->setChecked(s.DirPrimaTaietura == TDirPrimaTaietura::ptOrizontal);
    rbtnPrimaVert->setChecked(s.DirPrimaTaietura == TDirPrimaTaietura::ptVertical);
    FEditare->swNuResetaOptimizarea = false;
    AfiseazaRezultate(index);
}

void TFormOptiGeam::AfiseazaRezultate(int index)
{
    if (index < 0 || index >= static_cast<int>(FBaza->ListaGeamuri.size()))
        return;
    const TGeamOpti& g = FBaza->ListaGeamuri[static_cast<std::size_t>(index)];
    lblPierdere->setText(Procent(g.vPierdere));
    lblCapeti->setText(Procent(g.vCapeti));
    lblTotal->setText(Procent(g.vPierdere + g.vCapeti));
    lblNrCapetiIn->setText(QString::number(g.vNrCapetiIn));
    lblNrCapetiOut->setText(QString::number(g.vNrCapetiOut));
    lblNrBare->setText(QString::number(g.vNrColiIn));
}

void TFormOptiGeam::RefaceColiRamase()
{
    auto& lista = FBaza->ListaGeamuri;
    for (int i = 0; i < static_cast<int>(lista.size()) && i < StringGrid1->rowCount(); ++i) {
        TGeamOpti& g = lista[static_cast<std::size_t>(i)];
        if (g.vNrColiIn != 2147483647)
            g.ColiRamase = g.StocColi - g.vNrColiIn;
        if (QTableWidgetItem* celula = StringGrid1->item(i, 4))
            celula->setText(QString::number(g.ColiRamase));
    }
}

void TFormOptiGeam::SchimbaNumar(QLineEdit* edit, TSetareNumerica setare)
{
    const QString afisat = FEditare->SchimbaNumar(RandSelectat(), setare, edit->text());
    if (afisat != edit->text())
        edit->setText(afisat);
}

void TFormOptiGeam::ButtonOptiSelClick()
{
    if (RandSelectat() < 0)
        return;
    FRulare->ButtonOptiSel(RandSelectat(), CitesteTimpPerCoala(edtTimpPerCoala->text()));
}

void TFormOptiGeam::ButtonOptiTotClick()
{
    FRulare->ButtonOptiTot(CitesteTimpPerCoala(edtTimpPerCoala->text()));
    StringGrid1->setFocus();
}

void TFormOptiGeam::ButtonStopOptiClick() { FRulare->Stop(); }

void TFormOptiGeam::OptimizeazaListaGeamuri()
{
    FRulare->OptimizeazaListaGeamuri(CitesteTimpPerCoala(edtTimpPerCoala->text()));
}

QStringList TFormOptiGeam::ParametriRaport() const
{
    return {QStringLiteral("AfiseazaNeAplicatInStoc"), FAfiseazaNeAplicatInStoc ? QStringLiteral("X") : QString(),
        QStringLiteral("ListaNumereOpti"), Tabele != nullptr ? Tabele->ListaNumereOpti() : QString()};
}

void TFormOptiGeam::Previzualizeaza(int indexGeam)
{
    if (Tabele != nullptr) {
        if (indexGeam < 0)
            Tabele->CreazaTabelToateOptimizarile(cbxOptiAfiseazaCoord->isChecked(), cbxOptiAfiseazaDim->isChecked());
        else
            Tabele->CreazaTabelOptimizare(
                indexGeam, cbxOptiAfiseazaCoord->isChecked(), cbxOptiAfiseazaDim->isChecked());
    }
    if (ProceduraPrevizualizare)
        ProceduraPrevizualizare(QStringLiteral("OptiGeam"), ParametriRaport());
}

void TFormOptiGeam::btnPreviewClick()
{
    if (FBaza->ListaGeamuri.empty() || !FRulare->IncepePrelucrarea())
        return;
    try {
        OptimizeazaListaGeamuri();
        if (!FRulare->OptiOprita()) {
            EmiteSunetSfarsit();
            Previzualizeaza(-1);
        }
    } catch (...) {
        FRulare->TerminaPrelucrarea();
        throw;
    }
    FRulare->TerminaPrelucrarea();
}

void TFormOptiGeam::Button2Click()
{
    const int index = RandSelectat();
    if (InPrelucrare() || index < 0)
        return;
    if (FBaza->ListaGeamuri[static_cast<std::size_t>(index)].Opti.empty())
        ButtonOptiSelClick();
    if (FRulare->OptiOprita() || FBaza->ListaGeamuri[static_cast<std::size_t>(index)].Opti.empty())
        return;
    if (!FRulare->IncepePrelucrarea())
        return;
    try {
        Previzualizeaza(index);
    } catch (...) {
        FRulare->TerminaPrelucrarea();
        throw;
    }
    FRulare->TerminaPrelucrarea();
}

void TFormOptiGeam::btnAplicaClick()
{
    if (FBaza->ListaGeamuri.empty() || !FRulare->IncepePrelucrarea())
        return;
    try {
        FRulare->StergeStop();
        OptimizeazaListaGeamuri();
        if (FRulare->OptiOprita()) {
            FRulare->TerminaPrelucrarea();
            return;
        }
        EmiteSunetSfarsit();
        // Applied once: a second press after a later failure goes on from the export.
        if (!FAplicat) {
            const QStringList mesaje = AplicaOptimizareaInStoc(
                FConexiune, *FBaza, !cbxNuModificaStocul->isChecked(), FFormSetariIntf.get(), Now(), RezervaComenzile);
            FAplicat = true;
            for (const QString& mesaj : mesaje)
                FPrompt.Ask(mesaj, windowTitle(), TMsgIcon::Information, TMsgButtons::OK);
        }
        if (FFormSetariIntf)
            FFormSetariIntf->ExportaCNC();
    } catch (...) {
        FRulare->TerminaPrelucrarea();
        throw;
    }
    FRulare->TerminaPrelucrarea();
    FAfiseazaNeAplicatInStoc = false;
    try {
        Previzualizeaza(-1);
    } catch (...) {
        // The plans are applied and saved; a report that fails does not undo that.
    }
    FAfiseazaNeAplicatInStoc = true;
    accept();
}

void TFormOptiGeam::Button3Click()
{
    const int index = RandSelectat();
    if (index < 0 || !FRulare->IncepePrelucrarea())
        return;
    auto& lista = FBaza->ListaGeamuri;
    for (TOptimizat& o : lista[static_cast<std::size_t>(index)].Opti)
        FreeTOptimizat(o);
    lista.erase(lista.begin() + index);
    {
        const QSignalBlocker blocker(StringGrid1);
        StringGrid1->removeRow(index);
    }
    StringGrid1Click();
    FRulare->TerminaPrelucrarea();
}

void TFormOptiGeam::AplicaDetalii(bool extins)
{
    // Collapsed, the lower panel keeps only its button row; the red note
    // beside the bottom buttons still tells when the stock stays unchanged.
    for (QWidget* detaliu : std::initializer_list<QWidget*> {
             PanelDetalii1, lblNrIncerc, lblNrIncerc1, cbxOptiAfiseazaCoord, cbxOptiAfiseazaDim, cbxNuModificaStocul})
        detaliu->setVisible(extins);
}

void TFormOptiGeam::btnDetaliiClick() { AplicaDetalii(PanelDetalii1->isHidden()); }

bool TFormOptiGeam::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == StringGrid1 && event->type() == QEvent::KeyPress) {
        const int tasta = static_cast<QKeyEvent*>(event)->key();
        if (tasta == Qt::Key_Return || tasta == Qt::Key_Enter) {
            ButtonOptiSelClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormOptiGeam::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (swDeterminaTimpOptim && !TimerTest->isActive())
        TimerTest->start();
}

void TFormOptiGeam::reject()
{
    // Never close under a running engine: Esc and closing stop it instead.
    if (InPrelucrare()) {
        ButtonStopOptiClick();
        return;
    }
    QDialog::reject();
}

void TFormOptiGeam::closeEvent(QCloseEvent* event)
{
    if (InPrelucrare()) {
        ButtonStopOptiClick();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace vitralo
