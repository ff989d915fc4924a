#include "app/mainwindow/MainForm.h"

#include "app/editors/FormLogin.h"
#include "app/settings/FormSetariConectare.h"
#include "app/settings/FormSetariVL.h"
#include "app/settings/PaginaPlanexa.h"
#include "app/startup/ApplicationContext.h"
#include "app/startup/PrimaPornire.h"
#include "app/startup/SabloaneRapoarte.h"
#include "app/startup/VerificareActualizari.h"
#include "datamodel/migration/PreiaDateVersiunea4.h"
#include "platform/ini/MemIniFile.h"
#include "shared/controls/layout/LayoutKeys.h"
#include "shared/controls/layout/LayoutPersistence.h"
#include "shared/controls/pages/PageControl.h"
#include "shared/exchange/ExchangeIniFolder.h"
#include "shared/product/DataFolders.h"
#include "shared/product/ProgramVersion.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QThread>
#include <QToolBar>
#include <QVBoxLayout>

#include <stdexcept>

namespace vitralo {

namespace {

QWidget* PaginaNoua(QTabWidget& tabs, const char* nume, const char* titlu)
{
    auto* pagina = new QWidget(&tabs);
    pagina->setObjectName(QString::fromUtf8(nume));
    auto* layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(0, 0, 0, 0);
    tabs.addTab(pagina, QString::fromUtf8(titlu));
    return pagina;
}

// Puts `control` last in the Tab order of `window`.
void UltimulLaTab(QWidget& window, QWidget& control)
{
    QWidget* ultimul = window.previousInFocusChain();
    while (ultimul != &window && ultimul->focusPolicy() == Qt::NoFocus)
        ultimul = ultimul->previousInFocusChain();
    if (ultimul != &window && ultimul != &control)
        QWidget::setTabOrder(ultimul, &control);
}

} // namespace

TMain::TMain(TApplicationContext& context, TOptiuniMain optiuni, QWidget* parent)
    : QMainWindow(parent), FContext(context), FOptiuni(std::move(optiuni))
{
    ConstruiesteFereastra();
    FormCreate();
}

TMain::~TMain() { FormDestroy(); }

void TMain::ConstruiesteFereastra()
{
    setObjectName(QStringLiteral("Main"));
    resize(902, 657);

    FPageControl = new TPageControl(this);
    FPageControl->setObjectName(QStringLiteral("PageControl1"));
    FPagini.push_back(PaginaNoua(*FPageControl, "TabSheetComNeexec", "Comenzi in lucru"));
    FPagini.push_back(PaginaNoua(*FPageControl, "TabSheetComExec", "Comenzi executate"));
    FPagini.push_back(PaginaNoua(*FPageControl, "TabSheetOptimizari", "Optimizari executate"));
    setCentralWidget(FPageControl);

    FStil = new QComboBox(FPageControl);
    FStil->setObjectName(QStringLiteral("cbxWindowStyle"));
    FStil->setEditable(false);
    FPageControl->setCornerWidget(FStil, Qt::TopRightCorner);

    ConstruiesteMeniuri();

    FBaraComenzi = new QToolBar(FPagini[0]);
    FBaraComenzi->setObjectName(QStringLiteral("ToolBar1"));
    FBaraComenzi->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const QString& nume : ActiuniBaraComenzi())
        FBaraComenzi->addAction(Actiune(nume));
    static_cast<QVBoxLayout*>(FPagini[0]->layout())->addWidget(FBaraComenzi, 0, Qt::AlignTop);

    auto* bara = new QStatusBar(this);
    bara->setObjectName(QStringLiteral("StatusBar1"));
    for (const int latime : {200, 150, 50}) {
        auto* panou = new QLabel(bara);
        panou->setFixedWidth(latime);
        bara->addWidget(panou);
        FPanouri.push_back(panou);
    }
    setStatusBar(bara);

    connect(FPageControl, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
    connect(FStil, &QComboBox::currentIndexChanged, this, [this] { cbxWindowStyleChange(); });
}

void TMain::ConstruiesteMeniuri()
{
    QMenuBar* bara = menuBar();
    bara->setObjectName(QStringLiteral("MainMenu1"));
    for (const TMeniu& meniu : MeniulPrincipal()) {
        QMenu* qmeniu = bara->addMenu(meniu.titlu);
        qmeniu->setObjectName(meniu.componenta);
        FMeniuri[meniu.componenta] = qmeniu;
        for (const TElementMeniu& element : meniu.elemente) {
            if (element.separatorInainte)
                qmeniu->addSeparator();
            auto* actiune = new QAction(element.titlu, this);
            actiune->setObjectName(element.Comanda());
            actiune->setCheckable(element.bifabil);
            actiune->setChecked(element.bifabil);
            qmeniu->addAction(actiune);
            FActiuni[element.Comanda()] = actiune;
            if (!element.actiune.isEmpty())
                FActiuni[element.componenta] = actiune;
            const QString comanda = element.Comanda();
            connect(actiune, &QAction::triggered, this, [this, comanda] { Executa(comanda); });
        }
    }
    // An item with no work behind it: it keeps its name for the areas, but the user never meets it.
    Actiune(QStringLiteral("Editareconsumuriexportate1"))->setVisible(false);
}

void TMain::FormCreate()
{
    setWindowTitle(TitluProgram());
    // The application's title names the major version, as the update program expects.
    QCoreApplication::setApplicationName(QStringLiteral("Vitralo ") + QString::number(ProgramVersion().major));

    NumeProgram = QStringLiteral("Vitralo");
    CaleIniProgram = DataRoot5();
    NumeIniProgram = NumeProgram;
    CaleIniDataSet2Excel = DataRoot5();

    TDateGeamSQL& sql = FContext.Sql();
    // A new database takes over the previous version's data, once.
    sql.MigreazaDateVechi = [](TDateGeamSQL& module) { PreiaDateVersiunea4(module); };
    FConectat = sql.Conecteaza();
    if (!FConectat) {
        // Nothing can run without the database: offer the connection settings
        // for the next start, and end.
        if (FOptiuni.setariConectare)
            FOptiuni.setariConectare();
        else
            ArataSetariConectare(FContext.Prompt(), this);
        CereTerminarea();
        return;
    }

    const TFabricaLogin dialog = FOptiuni.dialogLogin
        ? FOptiuni.dialogLogin
        : TFabricaLogin([this] { return std::make_unique<TFormLogin>(this); });
    const TRezultatAutentificare login = Autentificare(sql.uqUtilizatori, dialog, FContext.Prompt());
    if (!login.reusit) {
        CereTerminarea();
        return;
    }
    FContext.SetUtilizatorCurent(login.utilizator);
    setWindowTitle(TitluCuUtilizator(login.utilizator));

    RefaceSetariFormImplicit(*this);
    CitesteValori();

    if (!QDir().mkpath(ReportsDir5()))
        throw std::runtime_error("The data folder cannot be created: " + ReportsDir5().toStdString());
    CopiazaRapoarteOriginale(QDir(FolderProgram()).filePath(QStringLiteral("RapoarteOriginale")), ReportsDir5());

    QAction* automat = Actiune(QStringLiteral("Verificaautomatactualizarile1"));
    SeteazaComanda(QStringLiteral("Verificaactializari1"),
        [this] { PornesteActualizare(FContext.Shell(), FolderProgram(), false); });
    SeteazaComanda(QStringLiteral("Verificaautomatactualizarile1"),
        [this, automat] { ScrieActualizareAutomata(DataRoot5(), automat->isChecked()); });

    FPageControl->setCurrentIndex(0);
    PageControl1Change();
    FCreata = true;
}

void TMain::CitesteValori()
{
    FValori = CitesteValoriProdus(TMemIniFile(ProgramIniFile()));
    QStringList stiluri = QStyleFactory::keys();
    stiluri.sort();
    const QSignalBlocker blocare(FStil);
    FStil->clear();
    FStil->addItems(stiluri);
    FStil->setCurrentIndex(FStil->findText(FValori.cbxWindowStyle, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    cbxWindowStyleChange();
}

void TMain::cbxWindowStyleChange()
{
    const QString stil = FStil->currentText();
    if (stil.isEmpty() || QApplication::style()->name().compare(stil, Qt::CaseInsensitive) == 0)
        return;
    // An unknown name leaves the current style in place.
    QApplication::setStyle(stil);
}

void TMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (FAfisata)
        return;
    FAfisata = true;
    // The areas fill the pages after the style box was made, so Tab from the
    // page titles would stop at the box first, where an arrow key changes the
    // program's look: the box comes after every page's controls.
    UltimulLaTab(*this, *FStil);
    FormShow();
}

void TMain::FormShow()
{
    if (FInchidereProgram || !FCreata)
        return;
    for (const auto& pas : FEvenimente.incarcareListe)
        pas();
    RuleazaPrimaPornire();
    for (const auto& pas : FEvenimente.incarcareLuni)
        pas();
    const QDate azi = FOptiuni.azi ? FOptiuni.azi() : QDate::currentDate();
    Actiune(QStringLiteral("Verificaautomatactualizarile1"))
        ->setChecked(VerificareZilnica(FContext.Shell(), DataRoot5(), FolderProgram(), azi));
}

void TMain::RuleazaPrimaPornire()
{
    TPasiPrimaPornire pasi;
    const QString test = QStringLiteral("Determinatimpoptim1");
    // The test belongs to the optimisation window; without it there is nothing to run.
    if (ComandaDisponibila(test))
        pasi.testTimp = [this, test] { Executa(test); };
    if (FSetari) {
        pasi.faraCaiImport = [this] { return FSetari->PaginaPlanexa()->memoCaleImport->toPlainText().isEmpty(); };
        pasi.cautaPlanexa = [this] {
            FSetari->PaginaPlanexa()->btnCautaPlanexa->click();
            FSetari->SalveazaSetari();
        };
    }
    PrimaPornire(ProgramIniFile(), pasi);
}

void TMain::closeEvent(QCloseEvent* event)
{
    // What was typed and refused stays on the screen, not lost with the window.
    bool poateInchide = true;
    for (const auto& pas : FEvenimente.inchidere)
        poateInchide = pas() && poateInchide;
    if (!poateInchide) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void TMain::FormDestroy()
{
    if (FInchidereProgram || !FCreata || !FContext.Sql().ucVL.Connected())
        return;
    for (const auto& pas : FEvenimente.distrugere)
        pas();
    for (const auto& pas : FEvenimente.salvareGrile)
        pas();
    SalveazaSetariFormImplicit(*this);
    for (const auto& pas : FEvenimente.salvareValori)
        pas(FValori);
    FValori.cbxWindowStyle = FStil->currentText();
    // Read after the layouts were written to the same file.
    TMemIniFile ini(ProgramIniFile());
    ScrieValoriProdus(ini, FValori);
    ini.UpdateFile();
}

void TMain::PageControl1Change()
{
    for (const auto& pas : FEvenimente.salvareGrile)
        pas();
    const auto tab = static_cast<TTabPrincipal>(FPageControl->currentIndex());
    for (const auto& pas : FEvenimente.schimbareTab)
        pas(tab);
    // After the areas' steps, which may switch menus themselves (closing the
    // entry panel enables "Actiuni"): the tab's menu states are the last word.
    const std::array<bool, 5> active = MeniuriActive(tab);
    const std::vector<TMeniu>& meniuri = MeniulPrincipal();
    for (size_t i = 0; i < meniuri.size(); ++i)
        Meniu(meniuri[i].componenta)->menuAction()->setEnabled(active[i]);
}

void TMain::CereTerminarea()
{
    FTerminare = true;
    // The program ends without closing its window: what was typed in the tabs
    // is posted now, as closing would.
    if (FCreata)
        for (const auto& pas : FEvenimente.inchidere)
            pas();
    // Ends a running message loop; before one runs, the program block looks
    // at the flag (an exit asked then would end every later loop at once).
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

QAction* TMain::Actiune(const QString& nume) const
{
    const auto it = FActiuni.find(nume);
    if (it == FActiuni.end())
        throw std::out_of_range("The main window has no command " + nume.toStdString());
    return it->second;
}

void TMain::SeteazaComanda(const QString& nume, std::function<void()> comanda)
{
    FComenzi[Actiune(nume)->objectName()] = std::move(comanda);
}

bool TMain::ComandaDisponibila(const QString& nume) const { return FComenzi.count(Actiune(nume)->objectName()) > 0; }

void TMain::Executa(const QString& nume)
{
    const auto it = FComenzi.find(nume);
    if (it == FComenzi.end()) {
        FContext.Prompt().Ask(MesajComandaIndisponibila, QString(), TMsgIcon::Information, TMsgButtons::OK);
        return;
    }
    // A copy: the command may replace itself.
    const std::function<void()> comanda = it->second;
    comanda();
}

QMenu* TMain::Meniu(const QString& componenta) const
{
    const auto it = FMeniuri.find(componenta);
    if (it == FMeniuri.end())
        throw std::out_of_range("The main window has no menu " + componenta.toStdString());
    return it->second;
}

QWidget* TMain::Pagina(TTabPrincipal tab) const { return FPagini.at(static_cast<size_t>(tab)); }

QLabel* TMain::PanouStare(int index) const { return FPanouri.at(static_cast<size_t>(index)); }

void TMain::SeteazaFerestre(TFormSetariVL* setari, TFormListaMesajeVL* mesaje)
{
    FSetari = setari;
    FMesaje = mesaje;
}

bool TMain::AreDrept(TDreptUtilizator drept)
{
    const TRezultatDrept rezultat = VerificaDrept(FContext.Sql().uqUtilizatori, FContext.UtilizatorCurent(), drept);
    if (rezultat == TRezultatDrept::UtilizatorSters)
        CereTerminarea();
    return rezultat == TRezultatDrept::Permis;
}

void TMain::AduInFata()
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

QString TMain::FolderProgram() const
{
    return FOptiuni.folderProgram.isEmpty() ? QCoreApplication::applicationDirPath() : FOptiuni.folderProgram;
}

} // namespace vitralo
