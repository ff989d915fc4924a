#include "app/mainwindow/MainForm.h"
#include "app/startup/ApplicationContext.h"
#include "app/startup/ProgramVitralo.h"
#include "datamodel/sql/DateGeamSQL.h"
#include "platform/ini/MemIniFile.h"
#include "platform/instance/SingleInstanceGuard.h"
#include "platform/numerics/ProgramFormat.h"
#include "shared/product/DataFolders.h"
#include "shared/product/PasswordDigest.h"
#include "shared/product/ProgramVersion.h"
#include "support/DesktopLocales.h"
#include "support/FakeClock.h"
#include "support/ScriptedUi.h"
#include "support/TypedKeys.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace vitralo::testing {
namespace {

// A login dialog that answers from a script: each showing takes the next
// pair, or closes without OK when none is left.
class ScriptedLogin : public ILoginDialog {
public:
    // The answers and the counter belong to the fixture and are held by reference, so the script
    // goes on where it stopped when another dialog is made.
    ScriptedLogin(std::deque<TDateLogin>& answers, int& shown) : FAnswers(answers), FShown(shown) { }
    std::optional<TDateLogin> Arata() override
    {
        ++FShown;
        if (FAnswers.empty())
            return std::nullopt;
        // Copied before the removal, which destroys the element in the queue.
        TDateLogin next = FAnswers.front();
        FAnswers.pop_front();
        return next;
    }

private:
    std::deque<TDateLogin>& FAnswers;
    int& FShown;
};

// Gives empty text when the file cannot be opened, so a missing file fails the comparison with its
// expected content.
QString ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void WriteFile(const QString& path, const QString& text)
{
    // QFile does not create folders, so the path to the file is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The data folder is not tied to one test, so it is emptied before as well as after, in
        // case an earlier run stopped midway and left files behind.
        QDir(DataRoot5()).removeRecursively();
        ASSERT_TRUE(FProgramFolder.isValid());
        FContext = std::make_unique<TApplicationContext>(FPrompt, FShell, FClock);
    }
    void TearDown() override
    {
        // The context goes before the folder is deleted, so that it no longer uses the files in
        // it.
        FContext.reset();
        QDir(DataRoot5()).removeRecursively();
    }

    // The functions handed over read the fixture's members when they are called. A test can
    // therefore change FToday or FLogins between two windows without building the options by other
    // means.
    TOptiuniMain Optiuni()
    {
        TOptiuniMain optiuni;
        optiuni.dialogLogin = [this] { return std::make_unique<ScriptedLogin>(FLogins, FLoginShown); };
        optiuni.setariConectare = [this] { ++FConnectionSettingsShown; };
        optiuni.folderProgram = FProgramFolder.path();
        optiuni.azi = [this] { return FToday; };
        return optiuni;
    }
    std::unique_ptr<TMain> NewMain() { return std::make_unique<TMain>(*FContext, Optiuni()); }

    // Users written straight into a new database, before the window connects.
    void AddUsers(const std::vector<std::pair<QString, QString>>& users)
    {
        // This connection is local and ends with the function. An empty list still connects, but
        // adds no user.
        TDateGeamSQL data;
        ASSERT_TRUE(data.Conecteaza());
        for (const auto& [name, password] : users)
            data.ucVL.ExecSQL(
                QStringLiteral("INSERT INTO Utilizatori (UserName, Password) VALUES (?, ?)"), {name, password});
    }

    QString ProductIni() const { return DataRoot5() + QStringLiteral("Vitralo.ini"); }
    QString UpdatesIni() const { return DataRoot5() + QStringLiteral("Updates.ini"); }

    // The prompt, shell and clock are declared before FContext, which is built on them, so that
    // they are also destroyed after it.
    ScriptedUserPrompt FPrompt;
    ScriptedShell FShell;
    FakeClock FClock;
    QTemporaryDir FProgramFolder;
    std::unique_ptr<TApplicationContext> FContext;
    std::deque<TDateLogin> FLogins;
    int FLoginShown = 0;
    int FConnectionSettingsShown = 0;
    QDate FToday = QDate(2026, 3, 14);
};

TEST_F(MainWindow, AutomaticLoginAndCaption)
{
    const QString hash = HashPasswordText(QStringLiteral("x"));
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QString>> users;
        QString user; // logged in without a dialog
    } cases[] = {
        {"no users: nobody logged in", {}, QString()},
        {"one user without password", {{QStringLiteral("Ana Maria"), QString()}}, QStringLiteral("Ana Maria")},
    };
    // Each case starts from a new database. No login answers are queued, so a dialog shown by
    // mistake would be counted and end without a user.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(DataRoot5()).removeRecursively();
        AddUsers(c.users);
        FLoginShown = 0;
        auto main = NewMain();
        EXPECT_EQ(FLoginShown, 0);
        EXPECT_FALSE(main->TerminareCeruta());
        EXPECT_EQ(FContext->UtilizatorCurent(), c.user);
        const QString title = QStringLiteral("Vitralo ") + ProgramVersionText() + QStringLiteral(" free");
        // The user's name is added after a dash only when somebody is logged in; with nobody, the
        // title ends in "free".
        EXPECT_EQ(main->windowTitle(), c.user.isEmpty() ? title : title + QStringLiteral(" - ") + c.user);
        EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Vitralo %1").arg(ProgramVersion().major));
    }
}

TEST_F(MainWindow, DialogLoginMatchesNamesExactlyAndDigestsInAnyCase)
{
    const QString hash = HashPasswordText(QStringLiteral("Secret1"));
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QString>> users;
    } cases[] = {
        {"one user with a password", {{QStringLiteral("ana"), hash.toUpper()}}},
        {"two users, one without password", {{QStringLiteral("ana"), hash}, {QStringLiteral("ion"), QString()}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(DataRoot5()).removeRecursively();
        AddUsers(c.users);
        FLoginShown = 0;
        // The first try fails because "Ana" is not "ana", the second because the password has a
        // small s, and the third is right. In the first case the stored digest is in capitals and
        // must still match, so the case of the digest is ignored while that of name and password
        // is not.
        FLogins = {{QStringLiteral("Ana"), QStringLiteral("Secret1")},
            {QStringLiteral("ana"), QStringLiteral("secret1")}, {QStringLiteral("ana"), QStringLiteral("Secret1")}};
        // One OK for each of the two refusals; the third try brings no message.
        FPrompt.Answer(TMsgResult::OK).Answer(TMsgResult::OK);
        // The prompt keeps its messages across the cases, so the ones before this point are left
        // out of the comparison.
        const int asked = static_cast<int>(FPrompt.Messages().size());
        auto main = NewMain();
        EXPECT_EQ(FLoginShown, 3);
        EXPECT_EQ(FPrompt.Messages().mid(asked),
            QStringList(
                {QStringLiteral("Utilizator sau parolă invalidă"), QStringLiteral("Utilizator sau parolă invalidă")}));
        EXPECT_EQ(FContext->UtilizatorCurent(), QStringLiteral("ana"));
        EXPECT_TRUE(main->windowTitle().endsWith(QStringLiteral(" free - ana")));
        EXPECT_FALSE(main->TerminareCeruta());
    }
}

TEST_F(MainWindow, AbandonedLoginEndsWithoutWritingAnything)
{
    // A user with a password makes the dialog necessary, and with no answer queued it closes
    // without a login.
    AddUsers({{QStringLiteral("ana"), HashPasswordText(QStringLiteral("p"))}});
    // A template ready to be copied: if it turned up in the reports folder, the start would have
    // gone on after the login was given up.
    WriteFile(FProgramFolder.filePath(QStringLiteral("RapoarteOriginale/A.fr3")), QStringLiteral("<a/>"));
    {
        auto main = NewMain();
        EXPECT_EQ(FLoginShown, 1);
        EXPECT_TRUE(main->TerminareCeruta());
        // Showing and closing the window must not save anything either, although a normal run
        // saves its values on the way out.
        main->show();
        main->close();
    }
    EXPECT_TRUE(FContext->UtilizatorCurent().isEmpty());
    EXPECT_FALSE(QFile::exists(ProductIni()));
    EXPECT_FALSE(QFile::exists(UpdatesIni()));
    EXPECT_FALSE(QFile::exists(ReportsDir5() + QStringLiteral("A.fr3")));
    EXPECT_TRUE(FShell.Calls().empty());
}

TEST_F(MainWindow, NoConnectionOffersTheSettingsAndEnds)
{
    // The settings name a server on this machine where none is expected to listen, so that the
    // connection fails.
    WriteFile(DataRoot5() + QStringLiteral("Local.INI"),
        QStringLiteral("[ConectareDateVL]\nServerType=PostgreSQL\nHostName=127.0.0.1\nPortNum=1\n"));
    // The only scripted answer is Cancel. The settings are still offered once, and the window then
    // asks to end without reaching the login.
    FPrompt.Answer(TMsgResult::Cancel);
    {
        auto main = NewMain();
        EXPECT_FALSE(main->Conectat());
        EXPECT_TRUE(main->TerminareCeruta());
    }
    EXPECT_EQ(FConnectionSettingsShown, 1);
    EXPECT_EQ(FLoginShown, 0);
    EXPECT_FALSE(QFile::exists(ProductIni()));
}

TEST_F(MainWindow, SkeletonMenusAndTabs)
{
    auto main = NewMain();
    QTabWidget* tabs = main->PageControl1();
    // The count is asserted first because the checks below use the pages by index.
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Comenzi in lucru"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Comenzi executate"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Optimizari executate"));
    EXPECT_EQ(main->Pagina(TTabPrincipal::ComExec), tabs->widget(1));
    EXPECT_EQ(main->size(), QSize(902, 657));
    EXPECT_EQ(main->PanouStare(0)->width(), 200);
    EXPECT_EQ(main->PanouStare(1)->width(), 150);
    EXPECT_EQ(main->PanouStare(2)->width(), 50);

    // The menu item and the tool button run one action, found by either name.
    QAction* nou = main->Actiune(QStringLiteral("ComandaNoua"));
    EXPECT_EQ(main->Actiune(QStringLiteral("ComandaNoua1")), nou);
    QStringList bara;
    for (const QAction* actiune : main->BaraComenzi()->actions())
        bara << actiune->text();
    EXPECT_EQ(bara,
        (QStringList {"Comanda Noua", "Preia Comenzi Externe", "Modifica Comanda  Selectata",
            "Preia Comenzi din Planexa", "Optimizare"}));
    EXPECT_TRUE(main->BaraComenzi()->actions().contains(nou));
    EXPECT_TRUE(main->Meniu(QStringLiteral("Actiuni1"))->actions().contains(nou));
    EXPECT_EQ(main->Actiune(QStringLiteral("ModificaComanda"))->text(), QStringLiteral("Modifica Comanda  Selectata"));
    EXPECT_EQ(main->Actiune(QStringLiteral("Exportaconsumultotalalcomenziiselectate1"))->text(),
        QStringLiteral("Exporta consumul imsumat pe Comanda"));
    EXPECT_TRUE(main->Actiune(QStringLiteral("Verificaautomatactualizarile1"))->isChecked());
    EXPECT_FALSE(main->Actiune(QStringLiteral("Editareconsumuriexportate1"))->isVisible()) << "it has no action";
    EXPECT_TRUE(main->Actiune(QStringLiteral("Exportaconsumultotalalcomenziiselectate1"))->isVisible());
    // An unknown name throws instead of giving a null action, so a misspelt name cannot pass
    // unnoticed.
    EXPECT_THROW(main->Actiune(QStringLiteral("NuExista")), std::out_of_range);

    // The window starts on ComNeexec, so this page comes last: choosing the page already shown
    // would raise no change. In this order the three cases give exactly three tab changes and
    // three grid saves.
    struct Case {
        TTabPrincipal tab;
        std::array<bool, 5> enabled; // Actiuni, Document, Optiuni, Export, Info
    } cases[] = {
        {TTabPrincipal::ComExec, {false, true, true, true, true}},
        {TTabPrincipal::Optimizari, {false, false, true, false, true}},
        {TTabPrincipal::ComNeexec, {true, true, true, true, true}},
    };
    const char* menus[] = {"Actiuni1", "Document1", "Optiuni1", "Export1", "Info1"};
    std::vector<TTabPrincipal> seen;
    int gridSaves = 0;
    main->Evenimente().schimbareTab.push_back([&](TTabPrincipal tab) { seen.push_back(tab); });
    main->Evenimente().salvareGrile.push_back([&] { ++gridSaves; });
    for (const Case& c : cases) {
        // The enum's values are the page positions; ComExec, for one, is page 1.
        tabs->setCurrentIndex(static_cast<int>(c.tab));
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(main->Meniu(QString::fromUtf8(menus[i]))->menuAction()->isEnabled(), c.enabled[i])
                << "tab " << static_cast<int>(c.tab) << " menu " << menus[i];
    }
    EXPECT_EQ(seen,
        (std::vector<TTabPrincipal> {TTabPrincipal::ComExec, TTabPrincipal::Optimizari, TTabPrincipal::ComNeexec}));
    EXPECT_EQ(gridSaves, 3);
}

TEST_F(MainWindow, CommandsSayTheyAreMissingUntilAnAreaSetsThem)
{
    auto main = NewMain();
    QAction* stoc = main->Actiune(QStringLiteral("EditareStoc1"));
    // The answer for the message that a command without a handler brings up.
    FPrompt.Answer(TMsgResult::OK);
    stoc->trigger();
    EXPECT_EQ(FPrompt.Messages(), QStringList {QStringLiteral("Această comandă nu este încă disponibilă.")});

    int runs = 0;
    // The handler is set under the menu item's name and then looked up and triggered under another
    // name. Both lead to one command, so it runs once.
    main->SeteazaComanda(QStringLiteral("PreiaComanda1"), [&] { ++runs; });
    EXPECT_TRUE(main->ComandaDisponibila(QStringLiteral("PreiaComenziExterne")));
    main->Actiune(QStringLiteral("PreiaComenziExterne"))->trigger();
    EXPECT_EQ(runs, 1);
    // Still the one message from before: a command that has a handler no longer says it is
    // missing.
    EXPECT_EQ(FPrompt.Messages().size(), 1);
}

TEST_F(MainWindow, ProductIniRoundTripAndStyles)
{
    // Only some of the values are present, so that those missing can be told from those stored as
    // 0.
    WriteFile(ProductIni(),
        QStringLiteral("[Vitralo]\nclbComenzi=240\n[OptimizareGeam]\ncbxAfiseazaCoord=0\n"
                       "[General]\ncbxWindowStyle=Fusion\n"));
    {
        auto main = NewMain();
        const TValoriProdus& read = main->ValoriProdus();
        EXPECT_EQ(read.clbComenzi, 240);
        // An absent value stays empty and does not become 0, which would be taken for a stored
        // setting.
        EXPECT_EQ(read.dbgfComExec, std::nullopt) << "missing: the widget keeps its own";
        EXPECT_EQ(read.cbxAfiseazaCoord, false);
        EXPECT_EQ(read.cbxAfiseazaDim, std::nullopt);
        EXPECT_EQ(main->cbxWindowStyle()->currentText(), QStringLiteral("Fusion"));
        // The style applies to the whole application, not just to this window.
        EXPECT_EQ(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
        QStringList items;
        for (int i = 0; i < main->cbxWindowStyle()->count(); ++i)
            items << main->cbxWindowStyle()->itemText(i);
        QStringList sorted = items;
        sorted.sort();
        EXPECT_EQ(items, sorted);
        // This handler is called when the values are gathered for saving, which has happened by
        // the end of the block. It fills in the two values the ini lacked; those read at the start
        // must be written back unchanged.
        main->Evenimente().salvareValori.push_back([](TValoriProdus& v) {
            v.dbgfComExec = 333;
            v.cbxAfiseazaDim = true;
        });
    }
    // Opened only after the window is gone, when the file has its final content. Booleans are
    // stored as 0 and 1.
    const TMemIniFile ini(ProductIni());
    EXPECT_EQ(ini.ReadString("Vitralo", "clbComenzi", {}), QStringLiteral("240"));
    EXPECT_EQ(ini.ReadString("Vitralo", "dbgfComExec", {}), QStringLiteral("333"));
    EXPECT_EQ(ini.ReadString("OptimizareGeam", "cbxAfiseazaCoord", {}), QStringLiteral("0"));
    EXPECT_EQ(ini.ReadString("OptimizareGeam", "cbxAfiseazaDim", {}), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadString("General", "cbxWindowStyle", {}), QStringLiteral("Fusion"));
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("Main"))) << "the window's placement is saved beside the values";

    // A style that is not registered: no item, and the style in force stays.
    TMemIniFile unknown(ProductIni());
    unknown.WriteString("General", "cbxWindowStyle", "NuExista");
    unknown.UpdateFile();
    const QString before = QApplication::style()->name();
    // The box has no entry for the unknown name, so its index is -1, and the style in use is
    // compared with the one noted just before.
    auto main = NewMain();
    EXPECT_EQ(main->cbxWindowStyle()->currentIndex(), -1);
    EXPECT_EQ(QApplication::style()->name(), before);
}

TEST_F(MainWindow, ShippedTemplatesAreCopiedWithoutOverwriting)
{
    const QString shipped = FProgramFolder.filePath(QStringLiteral("RapoarteOriginale/"));
    WriteFile(shipped + QStringLiteral("Etichete.fr3"), QStringLiteral("shipped"));
    WriteFile(shipped + QStringLiteral("Consum.fr3"), QStringLiteral("shipped"));
    WriteFile(shipped + QStringLiteral("Citeste.txt"), QStringLiteral("not a template"));
    // Already in place before the start, so this name must be left alone, while Consum.fr3 has to
    // be copied.
    WriteFile(ReportsDir5() + QStringLiteral("Etichete.fr3"), QStringLiteral("the shop's own"));
    // The returned window is not kept, so it is built and destroyed in this one statement; the
    // copying does not need it to be shown.
    NewMain();
    EXPECT_EQ(ReadFile(ReportsDir5() + QStringLiteral("Etichete.fr3")), QStringLiteral("the shop's own"));
    EXPECT_EQ(ReadFile(ReportsDir5() + QStringLiteral("Consum.fr3")), QStringLiteral("shipped"));
    EXPECT_FALSE(QFile::exists(ReportsDir5() + QStringLiteral("Citeste.txt")));

    // A template that was deleted comes back at the next start, because only a file that exists
    // holds the copy back.
    QFile::remove(ReportsDir5() + QStringLiteral("Consum.fr3"));
    NewMain();
    EXPECT_EQ(ReadFile(ReportsDir5() + QStringLiteral("Consum.fr3")), QStringLiteral("shipped"));
}

// Under every desktop locale: the date of the last check is read back as
// the date written, so that one day starts the check once.
TEST_F(MainWindow, DailyUpdateCheckAtMostOnceADay)
{
    // The automatic check passes the release number and -b; the manual check further down passes
    // the number alone, which is how the two are told apart.
    const QStringList automatic {QString::number(ProgramVersion().release), QStringLiteral("-b")};
    const QString updater = QDir(FProgramFolder.path()).filePath(QStringLiteral("ambrelo"));
    // Stands for one run of the program: the window is built, shown and destroyed before this
    // returns. The result is whether the automatic check is ticked.
    auto start = [&] {
        auto main = NewMain();
        main->show();
        return main->Actiune(QStringLiteral("Verificaautomatactualizarile1"))->isChecked();
    };
    for (const QLocale& desktop : DesktopLocales()) {
        SCOPED_TRACE(LocaleName(desktop));
        ScopedProgramLocale locale(desktop);
        // Without the record of the last check, each locale begins as on a first day. The date is
        // set back too, because each round moves it on by two days.
        QFile::remove(UpdatesIni());
        FToday = QDate(2026, 3, 14);
        // The shell's list of calls grows through all the locales, so calls are counted from here.
        const size_t before = FShell.Calls().size();
        const auto started = [&] { return FShell.Calls().size() - before; };
        EXPECT_TRUE(start());
        ASSERT_EQ(started(), 1u);
        EXPECT_EQ(FShell.Calls()[before].kind, ScriptedShell::Kind::StartDetached);
        EXPECT_EQ(FShell.Calls()[before].program, updater);
        EXPECT_EQ(FShell.Calls()[before].arguments, automatic);

        EXPECT_TRUE(start());
        EXPECT_EQ(started(), 1u) << "the same day starts nothing; " << ReadFile(UpdatesIni()).toStdString();
        // A new day allows one more start of the updater, which makes two.
        FToday = FToday.addDays(1);
        start();
        EXPECT_EQ(started(), 2u);

        // Unticking the item switches the check off for the next starts; the
        // manual check passes the release number alone.
        {
            auto main = NewMain();
            main->Actiune(QStringLiteral("Verificaautomatactualizarile1"))->trigger();
            main->Actiune(QStringLiteral("Verificaactializari1"))->trigger();
        }
        // An assert, because the third call is read from the list by its index next.
        ASSERT_EQ(started(), 3u);
        EXPECT_EQ(FShell.Calls()[before + 2].arguments, QStringList {QString::number(ProgramVersion().release)});
        // A day on which the check would be due, so the count staying at 3 is owed to the unticked
        // item and not to the date.
        FToday = FToday.addDays(1);
        EXPECT_FALSE(start());
        EXPECT_EQ(started(), 3u);
    }
}

// The desktop's locale changed overnight: the next day's start still runs
// the check, once, whichever locale wrote the date of the last one.
TEST_F(MainWindow, DailyUpdateCheckRunsTheDayAfterTheLocaleChanged)
{
    // The window is a temporary that is gone at the end of the statement, so each call is a
    // complete run.
    const auto start = [this] { NewMain()->show(); };
    const struct {
        const char* before;
        const char* after;
    } changes[] = {{"en_US", "ro_RO"}, {"en_US", "en_GB"}, {"ro_RO", "en_US"}, {"de_DE", "en_US"}};
    for (const auto& change : changes) {
        SCOPED_TRACE(std::string(change.before) + " to " + change.after);
        QFile::remove(UpdatesIni());
        const size_t before = FShell.Calls().size();
        // Day and month are both at most 12, so the date is valid either way round. 2/11 written
        // month first can be read day first as 2 November, which would put the last check in the
        // future with no error to show it.
        FToday = QDate(2026, 2, 11);
        {
            // The first locale is in force only inside this block; the runs after it use the
            // second.
            ScopedProgramLocale locale {QLocale(QString::fromLatin1(change.before))};
            start();
        }
        ASSERT_EQ(FShell.Calls().size() - before, 1u);
        // The text as the first locale wrote it, kept for the failure messages.
        const std::string written = ReadFile(UpdatesIni()).toStdString();
        ScopedProgramLocale locale {QLocale(QString::fromLatin1(change.after))};
        start();
        EXPECT_EQ(FShell.Calls().size() - before, 1u) << "the same day starts nothing; " << written;
        FToday = QDate(2026, 2, 12);
        start();
        EXPECT_EQ(FShell.Calls().size() - before, 2u) << "the next day; " << written;
        start();
        EXPECT_EQ(FShell.Calls().size() - before, 2u) << "once; " << ReadFile(UpdatesIni()).toStdString();
    }
}

TEST_F(MainWindow, FirstStartBlockRunsOnce)
{
    // The ini exists but has no TestOpti, which still counts as a first start.
    WriteFile(ProductIni(), QStringLiteral("[OptimizareGeam]\nAlgoritm=2\n"));
    int tests = 0;
    auto start = [&] {
        // A whole run of the program is played here, since the first-start work belongs to
        // TProgramVitralo and not to the window alone.
        TProgramVitralo program(*FContext, Optiuni());
        EXPECT_TRUE(program.Porneste());
        // The timing test stores its own value in the product ini meanwhile.
        program.Main()->SeteazaComanda(QStringLiteral("Determinatimpoptim1"), [&] {
            ++tests;
            // Written straight to the file, behind the back of the window, which read its values
            // earlier. The 4321 checked below shows that saving at the end does not put an older
            // value over it.
            TMemIniFile ini(ProductIni());
            ini.WriteString("OptimizareGeam", "edtTimpPerCoala", "4321");
            ini.UpdateFile();
        });
        program.Main()->show();
    };
    start();
    EXPECT_EQ(tests, 1);
    const TMemIniFile ini(ProductIni());
    EXPECT_TRUE(ini.ReadBool("Vitralo", "TestOpti", false));
    EXPECT_EQ(ini.ReadString("OptimizareGeam", "edtTimpPerCoala", {}), QStringLiteral("4321"));
    // No import folder was set: the search ran and saved the settings.
    const QString settings = DataDir5() + QStringLiteral("Setari.ini");
    // The removal succeeds only if the first start wrote the settings. The file staying away after
    // the second start then shows that the search did not run again.
    EXPECT_TRUE(QFile::remove(settings));
    start();
    EXPECT_EQ(tests, 1) << "a later start neither tests nor searches";
    EXPECT_FALSE(QFile::exists(settings));
}

// A page turned by Ctrl+Tab or Ctrl+Shift+Tab takes the keyboard to its first
// control, from the page titles too, where the window starts; Tab walks the
// page's controls before the style box, whose arrow keys change the look. The
// instance that the restart after a restore starts does the same.
TEST_F(MainWindow, CtrlTabTakesTheKeyboardToThePagesFirstControl)
{
    // Skips the first-start work, which would otherwise run as the window opens.
    WriteFile(ProductIni(), QStringLiteral("[Vitralo]\nTestOpti=1\n"));
    const Qt::KeyboardModifiers back = Qt::ControlModifier | Qt::ShiftModifier;
    // The turns are a chain from page 0: forward to 1 and 2, round to 0, then back round to 2 and
    // to 1. Shift with Tab reaches Qt as Key_Backtab. The last turn leaves page 1 open, which the
    // Tab checks after the loop rely on.
    const struct Turn {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
        const char* control;
    } turns[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 1, "cobxLunaComExec"},
        {Qt::Key_Tab, Qt::ControlModifier, 2, "cobxLunaOptimizari"},
        {Qt::Key_Tab, Qt::ControlModifier, 0, "clbComenzi"},
        {Qt::Key_Backtab, back, 2, "cobxLunaOptimizari"},
        {Qt::Key_Backtab, back, 1, "cobxLunaComExec"},
    };
    // A failed ASSERT in here leaves only the lambda, so the caller has to look for failures
    // itself before it goes on.
    const auto typeTheKeys = [&](TMain& main) {
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        QTest::qWait(50);
        QTabWidget* tabs = main.PageControl1();
        const std::string titles = tabs->tabBar()->objectName().toStdString();
        ASSERT_EQ(QApplication::focusWidget(), tabs->tabBar()) << "the window starts on the page titles";
        for (const Turn& turn : turns) {
            // TypeKey gives the name of the widget that has the focus after the key, so one
            // comparison covers the key's whole effect on the focus.
            EXPECT_EQ(TypeKey(turn.key, turn.modifiers), turn.control) << "to page " << turn.page;
            EXPECT_EQ(tabs->currentIndex(), turn.page);
        }
        // Tab order on "Comenzi executate": titles, the page's controls, the style box.
        EXPECT_EQ(TypeKey(Qt::Key_Backtab, Qt::ShiftModifier), titles);
        // The Tab order is a ring: going back from the page titles leads to the style box at its
        // end, and going forward from there returns to the titles.
        EXPECT_EQ(TypeKey(Qt::Key_Backtab, Qt::ShiftModifier), "cbxWindowStyle");
        EXPECT_EQ(TypeKey(Qt::Key_Tab), titles);
        EXPECT_EQ(TypeKey(Qt::Key_Tab), "cobxLunaComExec");
        EXPECT_EQ(tabs->currentIndex(), 1);
    };

    QTemporaryDir copii;
    // The name is given without its extension; the archive read back below is this name with .VL5
    // added.
    const QString arhiva = copii.filePath(QStringLiteral("copie"));
    {
        TProgramVitralo program(*FContext, Optiuni());
        ASSERT_TRUE(program.Porneste());
        program.Main()->show();
        typeTheKeys(*program.Main());
        if (HasFailure())
            return;
        // Answers are queued before the command is triggered, because it asks for them while it
        // runs.
        FPrompt.AnswerFile(arhiva);
        program.Main()->Actiune(QStringLiteral("Arhiveazabazadedate1"))->trigger();
        // The order of the answers must match that of the questions: an OK, the archive file, and
        // another OK.
        FPrompt.Answer(TMsgResult::OK).AnswerFile(arhiva + QStringLiteral(".VL5")).Answer(TMsgResult::OK);
        program.Main()->Actiune(QStringLiteral("Incarcadatedinarhiva1"))->trigger();
        ASSERT_FALSE(FShell.Calls().empty());
        // The shell only records the request to restart, so the test has to build the next
        // instance itself.
        ASSERT_EQ(FShell.Calls().back().kind, ScriptedShell::Kind::RestartProgram);
    }
    // The instance the restart starts, on the restored data.
    FContext = std::make_unique<TApplicationContext>(FPrompt, FShell, FClock);
    // The block above has ended, so the first program is gone before this one starts with the new
    // context.
    TProgramVitralo program(*FContext, Optiuni());
    ASSERT_TRUE(program.Porneste());
    program.Main()->show();
    typeTheKeys(*program.Main());
}

TEST_F(MainWindow, SecondInstanceTouchesNeitherDatabaseNorIni)
{
    // The guard takes the name formed from the product and the data folder, and so plays a first
    // instance that already runs on this data.
    TSingleInstanceGuard first(SingleInstanceName(QStringLiteral("Vitralo"), DataRoot5()));
    ASSERT_TRUE(first.TryAcquire());
    QSignalSpy activated(&first, &TSingleInstanceGuard::ActivationRequested);
    {
        TProgramVitralo second(*FContext, Optiuni());
        EXPECT_FALSE(second.Porneste());
        // A refused start makes no window at all.
        EXPECT_EQ(second.Main(), nullptr);
    }
    // The request may have come in already; waiting then would only spend the 5 seconds on a
    // second signal that is not expected.
    if (activated.isEmpty())
        activated.wait(5000);
    EXPECT_EQ(activated.size(), 1) << "the first instance is asked to come to the front";
    // The instance must be refused before the database is opened: even an empty file here would
    // mean that it went too far.
    EXPECT_FALSE(QFile::exists(DataDir5() + QStringLiteral("vitralo.sqlite")));
    EXPECT_FALSE(QFile::exists(ProductIni()));
    EXPECT_FALSE(QFile::exists(UpdatesIni()));
    EXPECT_TRUE(FShell.Calls().empty());
}

} // namespace
} // namespace vitralo::testing
