#include "UpdatesIniHelpers.h"
#include "support/FakeClock.h"
#include "support/LocalHttpServer.h"
#include "support/ScriptedUi.h"

#include "platform/instance/SingleInstanceGuard.h"
#include "updater/UpdateFiles.h"
#include "updater/UpdateInfo.h"
#include "updater/UpdaterFlow.h"
#include "updater/UpdaterTexts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

using namespace vitralo;

namespace {

class TRecordingWindow : public IUpdaterWindow {
public:
    void Afiseaza(const TUpdaterScreen& screen) override
    {
        titles << screen.titluAplicatie;
        statuses << screen.stare;
        if (onShow)
            onShow();
    }
    void AfiseazaNormal() override { ++shownNormal; }
    void AduceInFata() override { ++broughtToFront; }
    void Termina() override { ++ended; }

    QStringList titles;
    QStringList statuses;
    int shownNormal = 0;
    int broughtToFront = 0;
    int ended = 0;
    std::function<void()> onShow;
};

QStringList Started(const ScriptedShell& shell)
{
    QStringList started;
    for (const ScriptedShell::Call& call : shell.Calls()) {
        EXPECT_EQ(call.kind, ScriptedShell::Kind::StartDetached);
        started << call.program + "|" + call.arguments.join(' ') + "|" + call.workingDirectory;
    }
    return started;
}

QByteArray InstallerBytes(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 31 + i / 7) & 0xFF);
    return bytes;
}

int32_t SumOf(const QByteArray& bytes)
{
    TSumaControl suma;
    suma.Adauga(bytes);
    return suma.Valoare();
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

class UpdaterFlow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Root.isValid());
        dataRoot = Root.filePath("Korvant/Vitralo5/");
        Updates = dataRoot + "Updates";
        ProgramFolder = Root.filePath("bin");
        QDir().mkpath(ProgramFolder);
        Installer = InstallerBytes(200001);
        Info.Release = 13;
        Info.CaleUpdate = Server.Address("/updatesVL5Free/v 13/");
        Info.FisierIstoric = "Istoric versiuni.txt";
        Info.Fisier = "Setup Vitralo.run";
        Info.CRC_Fisier = SumOf(Installer);
        Server.Serve("/updatesVL5Free/v 13/Istoric versiuni.txt",
            "\xEF\xBB\xBF"
            "5.0.13: tăiere mai rapidă\r\n");
        Server.Serve("/updatesVL5Free/v 13/Setup Vitralo.run", Installer);
        PublishInfo();
        SetUpdatesKey(dataRoot + "Updates.ini", "Auto", "1");
        SetUpdatesKey(dataRoot + "Updates.ini", "AdresaUpdate", Server.Address("/updatesVL5Free/UpdateInfo.cds"));
    }

    void PublishInfo() { Server.Serve("/updatesVL5Free/UpdateInfo.cds", ScrieUpdateInfo(Info)); }

    TUpdaterFlow& Start(const QStringList& arguments)
    {
        TUpdaterContext context;
        context.argumente = arguments;
        context.dataRoot = dataRoot;
        context.folderProgram = ProgramFolder;
        context.timeouts = Timeouts;
        context.vitraloRuleaza = [this] { return VitraloRuns; };
        context.asteapta = [this](int ms) { Waited += ms; };
        Flow = std::make_unique<TUpdaterFlow>(std::move(context), Window, Prompt, Shell);
        return *Flow;
    }

    int InstallerRequests() const { return Server.Requests().filter("Setup Vitralo.run").size(); }

    TLocalHttpServer Server;
    QTemporaryDir Root;
    QString dataRoot;
    QString Updates;
    QString ProgramFolder;
    QByteArray Installer;
    TUpdateInfo Info;
    THttpTimeouts Timeouts;
    bool VitraloRuns = false;
    int Waited = 0;
    TRecordingWindow Window;
    ScriptedUserPrompt Prompt;
    ScriptedShell Shell;
    std::unique_ptr<TUpdaterFlow> Flow;
};

const QString CloseVitralo = "Vitralo 5 Free trebuie inchis ca sa poata fi actualizat!\r\n\r\n";

} // namespace

TEST_F(UpdaterFlow, WithoutReleaseArgumentItAsksToBeStartedByVitraloAndEnds)
{
    Prompt.Answer(TMsgResult::OK);
    TUpdaterFlow& updater = Start({});
    updater.VerificaActualizari();
    EXPECT_EQ(Prompt.Messages(), QStringList {"Trebuie pornit de catre Vitralo 5 Free"});
    EXPECT_EQ(Window.ended, 1);
    EXPECT_TRUE(Server.Requests().isEmpty());
}

TEST_F(UpdaterFlow, NothingNewShowsItsMessageOrEndsSilentlyInTheBackground)
{
    struct Case {
        QStringList arguments;
        bool background;
    };
    for (const Case& test : {Case {{"13"}, false}, Case {{"14"}, false}, Case {{"abc"}, false},
             Case {{"13", "-b"}, true}, Case {{"abc", "-b"}, true}, Case {{"13", "-B"}, false}}) {
        const std::string label = test.arguments.join(' ').toStdString();
        Window = {};
        TUpdaterFlow& updater = Start(test.arguments);
        EXPECT_EQ(updater.InFundal(), test.background) << label;
        updater.VerificaActualizari();
        EXPECT_EQ(updater.NrPas(), 1) << label;
        EXPECT_EQ(Window.shownNormal, 0) << label;
        if (test.background) {
            EXPECT_EQ(Window.ended, 1) << label;
            EXPECT_TRUE(updater.Ecran().mesaje.isEmpty()) << label;
        } else {
            EXPECT_EQ(Window.ended, 0) << label;
            EXPECT_EQ(updater.Ecran().mesaje, "Nu este disponibila nici o actualizare.") << label;
            EXPECT_TRUE(updater.Ecran().mesajeVizibil) << label;
            EXPECT_FALSE(updater.Ecran().continuareVizibil) << label;
        }
    }
    EXPECT_EQ(UpdatesKey(dataRoot + "Updates.ini", "NrES"), "0");
    EXPECT_EQ(UpdatesKey(dataRoot + "Updates.ini", "Auto"), "1");
    EXPECT_EQ(InstallerRequests(), 0);
}

TEST_F(UpdaterFlow, NewerReleaseDownloadsCleansTheFolderAndInstallsOnceVitraloHasClosed)
{
    WriteFile(Updates + "/Setup Vitralo 12.run", "old installer");
    WriteFile(Updates + "/kept/inside.txt", "sub-folders stay");
    TUpdaterFlow& updater = Start({"12"});
    updater.VerificaActualizari();
    const TUpdaterScreen& screen = updater.Ecran();
    ASSERT_EQ(updater.NrPas(), 2) << screen.mesaje.toStdString();
    EXPECT_EQ(screen.pasIngrosat, 2);
    EXPECT_EQ(screen.istoric, QString::fromUtf8("5.0.13: tăiere mai rapidă\r\n"));
    EXPECT_TRUE(screen.istoricVizibil);
    EXPECT_TRUE(screen.continuareVizibil);
    EXPECT_FALSE(screen.progresVizibil);
    EXPECT_TRUE(screen.bifePas[0] && screen.bifePas[1] && !screen.bifePas[2]);
    EXPECT_EQ(screen.titluAplicatie, "Update Vitralo 5 Free");
    EXPECT_EQ(Window.shownNormal, 0);

    updater.btnContinueClick();
    ASSERT_EQ(updater.NrPas(), 4) << screen.mesaje.toStdString();
    EXPECT_EQ(updater.FisierLocal(), QDir(Updates).filePath("Setup Vitralo.run"));
    EXPECT_EQ(ReadFile(updater.FisierLocal()), Installer);
    EXPECT_EQ(FilesIn(Updates), QStringList {"Setup Vitralo.run"});
    EXPECT_TRUE(QFile::exists(Updates + "/kept/inside.txt"));
    EXPECT_TRUE(screen.bifePas[2]);
    EXPECT_EQ(screen.pasIngrosat, 4);
    EXPECT_TRUE(screen.continuareVizibil);
    EXPECT_FALSE(screen.mesajeVizibil);
    EXPECT_EQ(screen.progresFisier, "Setup Vitralo.run");
    EXPECT_EQ(screen.progresMaxim, 195);
    EXPECT_TRUE(Window.titles.contains("100% update Vitralo 5 Free"));
    EXPECT_TRUE(Window.statuses.contains("195 kb"));
    EXPECT_EQ(screen.titluAplicatie, "Update Vitralo 5 Free");

    // A Vitralo of this user still runs: the message, every time Continue is pressed.
    const QString vitralo = SingleInstanceName("Vitralo", dataRoot);
    auto running = std::make_unique<TSingleInstanceGuard>(vitralo);
    ASSERT_TRUE(running->TryAcquire());
    VitraloRuns = IsInstanceRunning(vitralo);
    for (int press = 1; press <= 2; ++press) {
        updater.btnContinueClick();
        EXPECT_EQ(updater.NrPas(), 4);
        EXPECT_EQ(screen.mesaje, CloseVitralo);
        EXPECT_TRUE(screen.mesajeVizibil);
        EXPECT_TRUE(screen.continuareVizibil);
        EXPECT_EQ(Waited, 200 * press);
        EXPECT_TRUE(Shell.Calls().empty());
        EXPECT_EQ(Window.ended, 0);
    }

    running.reset();
    VitraloRuns = IsInstanceRunning(vitralo);
    updater.btnContinueClick();
    EXPECT_EQ(Started(Shell), QStringList {updater.FisierLocal() + "||" + ProgramFolder});
    EXPECT_EQ(Window.ended, 1);
    EXPECT_EQ(InstallerRequests(), 2); // one HEAD, one GET
}

TEST_F(UpdaterFlow, BackgroundCheckShowsTheWindowWhenAReleaseIsOffered)
{
    Server.Remove("/updatesVL5Free/v 13/Istoric versiuni.txt");
    TUpdaterFlow& updater = Start({"12", "-b"});
    updater.VerificaActualizari();
    EXPECT_EQ(updater.NrPas(), 2);
    EXPECT_EQ(Window.shownNormal, 1);
    EXPECT_TRUE(updater.Ecran().continuareFocalizat);
    EXPECT_TRUE(updater.Ecran().istoric.isEmpty()); // a missing history still offers the release
    EXPECT_TRUE(updater.Ecran().mesaje.isEmpty());

    // Once offered, the download is the user's: the check's deadline is over.
    FakeClock clock;
    Window.onShow = [&] { clock.Advance(3'600'000); };
    updater.btnContinueClick();
    EXPECT_EQ(updater.NrPas(), 4) << updater.Ecran().mesaje.toStdString();
    EXPECT_EQ(Window.ended, 0);
}

// The daily check runs hidden: a server that keeps its answer alive with a
// trickle of bytes must not keep the check running for ever.
TEST_F(UpdaterFlow, BackgroundCheckEndsSilentlyAtItsDeadlineHoweverSlowTheServer)
{
    Timeouts.lowSpeedSeconds = 3600; // a trickle stays above any low-speed limit
    FakeClock clock;
    // The history first: a stalled path stays stalled.
    for (const char* path : {"/updatesVL5Free/v 13/Istoric versiuni.txt", "/updatesVL5Free/UpdateInfo.cds"}) {
        SCOPED_TRACE(path);
        Server.Stall(path);
        Window = {};
        TUpdaterFlow& updater = Start({"12", "-b"});
        const int64_t start = clock.NowMs();
        int shows = 0;
        bool gaveUp = false;
        Window.onShow = [&] {
            clock.Advance(100'000);
            if (++shows == 30) {
                gaveUp = true;
                updater.btnCancelClick();
            }
        };
        updater.VerificaActualizari();
        EXPECT_FALSE(gaveUp) << "still checking after " << (clock.NowMs() - start) / 1000 << " s";
        EXPECT_EQ(Window.ended, 1);
        EXPECT_EQ(Window.shownNormal, 0);
        EXPECT_TRUE(updater.Ecran().mesaje.isEmpty());
        EXPECT_EQ(updater.NrPas(), 1);
    }
}

TEST_F(UpdaterFlow, TheInstallerReallyStartsInTheProgramFolder)
{
    Installer = "#!/bin/sh\necho started > installer-started\n";
    Info.CRC_Fisier = SumOf(Installer);
    Server.Serve("/updatesVL5Free/v 13/Setup Vitralo.run", Installer);
    PublishInfo();
    IShell* scripted = SetShell(nullptr);
    IShell& realShell = vitralo::Shell();
    TUpdaterContext context;
    context.argumente = QStringList {"12"};
    context.dataRoot = dataRoot;
    context.folderProgram = ProgramFolder;
    context.vitraloRuleaza = [] { return false; };
    TUpdaterFlow updater(std::move(context), Window, Prompt, realShell);
    updater.VerificaActualizari();
    updater.btnContinueClick();
    updater.btnContinueClick();
    EXPECT_EQ(Window.ended, 1);
    const QString marker = QDir(ProgramFolder).filePath("installer-started");
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(marker) && clock.elapsed() < 10000)
        QThread::msleep(10);
    EXPECT_EQ(ReadFile(marker), "started\n");
    SetShell(scripted);
}

TEST_F(UpdaterFlow, AnInstallerAlreadyDownloadedIsKeptWhenItsSumMatches)
{
    WriteFile(Updates + "/Setup Vitralo.run", Installer);
    WriteFile(Updates + "/other.txt", "left alone");
    TUpdaterFlow& updater = Start({"12"});
    updater.VerificaActualizari();
    updater.btnContinueClick();
    EXPECT_EQ(updater.NrPas(), 4);
    EXPECT_EQ(InstallerRequests(), 0);
    EXPECT_EQ(FilesIn(Updates), (QStringList {"Setup Vitralo.run", "other.txt"}));

    // One with a wrong sum goes with every other file and is fetched anew.
    WriteFile(Updates + "/Setup Vitralo.run", "damaged");
    TUpdaterFlow& again = Start({"12"});
    again.VerificaActualizari();
    again.btnContinueClick();
    EXPECT_EQ(again.NrPas(), 4);
    EXPECT_EQ(InstallerRequests(), 2);
    EXPECT_EQ(FilesIn(Updates), QStringList {"Setup Vitralo.run"});
    EXPECT_EQ(ReadFile(Updates + "/Setup Vitralo.run"), Installer);
}

TEST_F(UpdaterFlow, WrongChecksumKeepsNothingAndContinueTriesAgain)
{
    for (const int32_t wrong : {SumOf(Installer) ^ 1, SumOf(Installer) + 65536}) {
        Info.CRC_Fisier = wrong;
        PublishInfo();
        QDir(Updates).removeRecursively();
        TUpdaterFlow& updater = Start({"12"});
        updater.VerificaActualizari();
        updater.btnContinueClick();
        const QString message = "Suma de control a fisierului \"Setup Vitralo.run\"!\r\n"
                                "Incercati din nou sau reveniti.\r\n\r\n";
        EXPECT_EQ(updater.NrPas(), 3);
        EXPECT_EQ(updater.Ecran().mesaje, message);
        EXPECT_TRUE(updater.Ecran().continuareVizibil);
        EXPECT_FALSE(updater.Ecran().progresVizibil);
        EXPECT_TRUE(FilesIn(Updates).isEmpty());

        updater.btnContinueClick();
        EXPECT_EQ(updater.NrPas(), 3);
        EXPECT_EQ(updater.Ecran().mesaje, message + message);
        EXPECT_TRUE(FilesIn(Updates).isEmpty());
    }
}

TEST_F(UpdaterFlow, ServerDownOrMissingDescriptionGivesTheConnectionMessage)
{
    SetUpdatesKey(dataRoot + "Updates.ini", "AdresaUpdate",
        QString("http://127.0.0.1:%1/updatesVL5Free/UpdateInfo.cds").arg(UnusedPort()));
    TUpdaterFlow& down = Start({"12"});
    down.VerificaActualizari();
    const QString prefix = "Eroare de conectare la \"127.0.0.1\"!\r\n";
    EXPECT_TRUE(down.Ecran().mesaje.startsWith(prefix)) << down.Ecran().mesaje.toStdString();
    EXPECT_TRUE(down.Ecran().mesaje.endsWith("\r\n\r\n"));
    EXPECT_GT(down.Ecran().mesaje.size(), prefix.size() + 4);
    EXPECT_TRUE(down.Ecran().mesajeVizibil);
    EXPECT_EQ(down.NrPas(), 1);
    EXPECT_EQ(Window.ended, 0);
    EXPECT_EQ(UpdatesKey(dataRoot + "Updates.ini", "NrES"), "0");

    TUpdaterFlow& background = Start({"12", "-b"});
    background.VerificaActualizari();
    EXPECT_TRUE(background.Ecran().mesaje.isEmpty());
    EXPECT_EQ(Window.ended, 1);

    // A 404 page is never read as the description.
    SetUpdatesKey(dataRoot + "Updates.ini", "AdresaUpdate", Server.Address("/nowhere/UpdateInfo.cds"));
    TUpdaterFlow& missing = Start({"12"});
    missing.VerificaActualizari();
    EXPECT_EQ(missing.Ecran().mesaje, "Eroare de conectare la \"127.0.0.1\"!\r\nHTTP/1.1 404 Not Found\r\n\r\n");
}

TEST_F(UpdaterFlow, DownloadFailuresSaveNothingAsTheInstaller)
{
    Server.Remove("/updatesVL5Free/v 13/Setup Vitralo.run");
    TUpdaterFlow& updater = Start({"12"});
    updater.VerificaActualizari();
    updater.btnContinueClick();
    EXPECT_EQ(updater.NrPas(), 3);
    EXPECT_EQ(updater.Ecran().mesaje, "Eroare la descarcarea actualizarii Planexa!\r\nHTTP/1.1 404 Not Found\r\n\r\n");
    EXPECT_FALSE(updater.Ecran().continuareVizibil);
    EXPECT_TRUE(FilesIn(Updates).isEmpty());
}

TEST_F(UpdaterFlow, InstallerNamesThatLeaveTheFolderAreRefused)
{
    for (const QString& name : QStringList {"../Setup Vitralo.run", "..", "sub/x.run", "..\\x.run", "/tmp/x.run"}) {
        Info.Fisier = name;
        PublishInfo();
        TUpdaterFlow& updater = Start({"12"});
        updater.VerificaActualizari();
        updater.btnContinueClick();
        EXPECT_EQ(updater.NrPas(), 3) << name.toStdString();
        EXPECT_TRUE(updater.Ecran().mesaje.startsWith("Eroare la descarcarea actualizarii Planexa!\r\n"));
        EXPECT_TRUE(updater.FisierLocal().isEmpty());
    }
    EXPECT_EQ(InstallerRequests(), 0);
    EXPECT_FALSE(QFile::exists(dataRoot + "Setup Vitralo.run"));
}

TEST_F(UpdaterFlow, CancelStopsAStalledDownloadAndEnds)
{
    Server.Stall("/updatesVL5Free/v 13/Setup Vitralo.run");
    TUpdaterFlow& updater = Start({"12"});
    updater.VerificaActualizari();
    int shows = 0;
    Window.onShow = [&] {
        if (++shows == 5)
            updater.btnCancelClick();
    };
    updater.btnContinueClick();
    EXPECT_EQ(Window.ended, 1);
    EXPECT_TRUE(updater.Terminat());
    EXPECT_TRUE(FilesIn(Updates).isEmpty());
}

TEST_F(UpdaterFlow, StalledDownloadTimesOutWithTheDownloadMessage)
{
    Server.Stall("/updatesVL5Free/v 13/Setup Vitralo.run");
    Timeouts.lowSpeedSeconds = 1;
    Timeouts.lowSpeedBytesPerSecond = 1000;
    TUpdaterFlow& updater = Start({"12"});
    updater.VerificaActualizari();
    updater.btnContinueClick();
    EXPECT_TRUE(updater.Ecran().mesaje.startsWith("Eroare la descarcarea actualizarii Planexa!\r\n"));
    EXPECT_TRUE(FilesIn(Updates).isEmpty());
}
