#include "UpdatesIniHelpers.h"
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
        ASSERT_TRUE(root.isValid());
        dataRoot = root.filePath("Korvant/Vitralo5/");
        updates = dataRoot + "Updates";
        programFolder = root.filePath("bin");
        QDir().mkpath(programFolder);
        installer = InstallerBytes(200001);
        info.Release = 13;
        info.CaleUpdate = server.Address("/updatesVL5Free/v 13/");
        info.FisierIstoric = "Istoric versiuni.txt";
        info.Fisier = "Setup Vitralo.run";
        info.CRC_Fisier = SumOf(installer);
        server.Serve("/updatesVL5Free/v 13/Istoric versiuni.txt",
            "\xEF\xBB\xBF"
            "5.0.13: tăiere mai rapidă\r\n");
        server.Serve("/updatesVL5Free/v 13/Setup Vitralo.run", installer);
        PublishInfo();
        SetUpdatesKey(dataRoot + "Updates.ini", "Auto", "1");
        SetUpdatesKey(dataRoot + "Updates.ini", "AdresaUpdate", server.Address("/updatesVL5Free/UpdateInfo.cds"));
    }

    void PublishInfo() { server.Serve("/updatesVL5Free/UpdateInfo.cds", ScrieUpdateInfo(info)); }

    TUpdaterFlow& Start(const QStringList& arguments)
    {
        TUpdaterContext context;
        context.argumente = arguments;
        context.dataRoot = dataRoot;
        context.folderProgram = programFolder;
        context.timeouts = timeouts;
        context.vitraloRuleaza = [this] { return vitraloRuns; };
        context.asteapta = [this](int ms) { waited += ms; };
        flow = std::make_unique<TUpdaterFlow>(std::move(context), window, prompt, shell);
        return *flow;
    }

    int InstallerRequests() const { return server.Requests().filter("Setup Vitralo.run").size(); }

    TLocalHttpServer server;
    QTemporaryDir root;
    QString dataRoot;
    QString updates;
    QString programFolder;
    QByteArray installer;
    TUpdateInfo info;
    THttpTimeouts timeouts;
    bool vitraloRuns = false;
    int waited = 0;
    TRecordingWindow window;
    ScriptedUserPrompt prompt;
    ScriptedShell shell;
    std::unique_ptr<TUpdaterFlow> flow;
};

const QString CloseVitralo = "Vitralo 5 Free trebuie inchis ca sa poata fi actualizat!\r\n\r\n";

} // namespace

TEST_F(UpdaterFlow, WithoutReleaseArgumentItAsksToBeStartedByVitraloAndEnds)
{
    prompt.Answer(TMsgResult::OK);
    TUpdaterFlow& updater = Start({});
    updater.VerificaActualizari();
    EXPECT_EQ(prompt.Messages(), QStringList {"Trebuie pornit de catre Vitralo 5 Free"});
    EXPECT_EQ(window.ended, 1);
    EXPECT_TRUE(server.Requests().isEmpty());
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
        window = {};
        TUpdaterFlow& updater = Start(test.arguments);
        EXPECT_EQ(updater.InFundal(), test.background) << label;
        updater.VerificaActualizari();
        EXPECT_EQ(updater.NrPas(), 1) << label;
        EXPECT_EQ(window.shownNormal, 0) << label;
        if (test.background) {
            EXPECT_EQ(window.ended, 1) << label;
            EXPECT_TRUE(updater.Ecran().mesaje.isEmpty()) << label;
        } else {
            EXPECT_EQ(window.ended, 0) << label;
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
    WriteFile(updates + "/Setup Vitralo 12.run", "old installer");
    WriteFile(updates + "/kept/inside.txt", "sub-folders stay");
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
    EXPECT_EQ(window.shownNormal, 0);

    updater.btnContinueClick();
    ASSERT_EQ(updater.NrPas(), 4) << screen.mesaje.toStdString();
    EXPECT_EQ(updater.FisierLocal(), QDir(updates).filePath("Setup Vitralo.run"));
    EXPECT_EQ(ReadFile(updater.FisierLocal()), installer);
    EXPECT_EQ(FilesIn(updates), QStringList {"Setup Vitralo.run"});
    EXPECT_TRUE(QFile::exists(updates + "/kept/inside.txt"));
    EXPECT_TRUE(screen.bifePas[2]);
    EXPECT_EQ(screen.pasIngrosat, 4);
    EXPECT_TRUE(screen.continuareVizibil);
    EXPECT_FALSE(screen.mesajeVizibil);
    EXPECT_EQ(screen.progresFisier, "Setup Vitralo.run");
    EXPECT_EQ(screen.progresMaxim, 195);
    EXPECT_TRUE(window.titles.contains("100% update Vitralo 5 Free"));
    EXPECT_TRUE(window.statuses.contains("195 kb"));
    EXPECT_EQ(screen.titluAplicatie, "Update Vitralo 5 Free");

    // A Vitralo of this user still runs: the message, every time Continue is pressed.
    const QString vitralo = SingleInstanceName("Vitralo", dataRoot);
    auto running = std::make_unique<TSingleInstanceGuard>(vitralo);
    ASSERT_TRUE(running->TryAcquire());
    vitraloRuns = IsInstanceRunning(vitralo);
    for (int press = 1; press <= 2; ++press) {
        updater.btnContinueClick();
        EXPECT_EQ(updater.NrPas(), 4);
        EXPECT_EQ(screen.mesaje, CloseVitralo);
        EXPECT_TRUE(screen.mesajeVizibil);
        EXPECT_TRUE(screen.continuareVizibil);
        EXPECT_EQ(waited, 200 * press);
        EXPECT_TRUE(shell.Calls().empty());
        EXPECT_EQ(window.ended, 0);
    }

    running.reset();
    vitraloRuns = IsInstanceRunning(vitralo);
    updater.btnContinueClick();
    EXPECT_EQ(Started(shell), QStringList {updater.FisierLocal() + "||" + programFolder});
    EXPECT_EQ(window.ended, 1);
    EXPECT_EQ(InstallerRequests(), 2); // one HEAD, one GET
}

TEST_F(UpdaterFlow, BackgroundCheckShowsTheWindowWhenAReleaseIsOffered)
{
    server.Remove("/updatesVL5Free/v 13/Istoric versiuni.txt");
    TUpdaterFlow& updater = Start({"12", "-b"});
    updater.VerificaActualizari();
    EXPECT_EQ(updater.NrPas(), 2);
    EXPECT_EQ(window.shownNormal, 1);
    EXPECT_TRUE(updater.Ecran().continuareFocalizat);
    EXPECT_TRUE(updater.Ecran().istoric.isEmpty()); // a missing history still offers the release
    EXPECT_TRUE(updater.Ecran().mesaje.isEmpty());
}

TEST_F(UpdaterFlow, TheInstallerReallyStartsInTheProgramFolder)
{
    installer = "#!/bin/sh\necho started > installer-started\n";
    info.CRC_Fisier = SumOf(installer);
    server.Serve("/updatesVL5Free/v 13/Setup Vitralo.run", installer);
    PublishInfo();
    IShell* scripted = SetShell(nullptr);
    IShell& realShell = Shell();
    TUpdaterContext context;
    context.argumente = QStringList {"12"};
    context.dataRoot = dataRoot;
    context.folderProgram = programFolder;
    context.vitraloRuleaza = [] { return false; };
    TUpdaterFlow updater(std::move(context), window, prompt, realShell);
    updater.VerificaActualizari();
    updater.btnContinueClick();
    updater.btnContinueClick();
    EXPECT_EQ(window.ended, 1);
    const QString marker = QDir(programFolder).filePath("installer-started");
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(marker) && clock.elapsed() < 10000)
        QThread::msleep(10);
    EXPECT_EQ(ReadFile(marker), "started\n");
    SetShell(scripted);
}

TEST_F(UpdaterFlow, AnInstallerAlreadyDownloadedIsKeptWhenItsSumMatches)
{
    WriteFile(updates + "/Setup Vitralo.run", installer);
    WriteFile(updates + "/other.txt", "left alone");
    TUpdaterFlow& updater = Start({"12"});
    updater.VerificaActualizari();
    updater.btnContinueClick();
    EXPECT_EQ(updater.NrPas(), 4);
    EXPECT_EQ(InstallerRequests(), 0);
    EXPECT_EQ(FilesIn(updates), (QStringList {"Setup Vitralo.run", "other.txt"}));

    // One with a wrong sum goes with every other file and is fetched anew.
    WriteFile(updates + "/Setup Vitralo.run", "damaged");
    TUpdaterFlow& again = Start({"12"});
    again.VerificaActualizari();
    again.btnContinueClick();
    EXPECT_EQ(again.NrPas(), 4);
    EXPECT_EQ(InstallerRequests(), 2);
    EXPECT_EQ(FilesIn(updates), QStringList {"Setup Vitralo.run"});
    EXPECT_EQ(ReadFile(updates + "/Setup Vitralo.run"), installer);
}

TEST_F(UpdaterFlow, WrongChecksumKeepsNothingAndContinueTriesAgain)
{
    for (const int32_t wrong : {SumOf(installer) ^ 1, SumOf(installer) + 65536}) {
        info.CRC_Fisier = wrong;
        PublishInfo();
        QDir(updates).removeRecursively();
        TUpdaterFlow& updater = Start({"12"});
        updater.VerificaActualizari();
        updater.btnContinueClick();
        const QString message = "Suma de control a fisierului \"Setup Vitralo.run\"!\r\n"
                                "Incercati din nou sau reveniti.\r\n\r\n";
        EXPECT_EQ(updater.NrPas(), 3);
        EXPECT_EQ(updater.Ecran().mesaje, message);
        EXPECT_TRUE(updater.Ecran().continuareVizibil);
        EXPECT_FALSE(updater.Ecran().progresVizibil);
        EXPECT_TRUE(FilesIn(updates).isEmpty());

        updater.btnContinueClick();
        EXPECT_EQ(updater.NrPas(), 3);
        EXPECT_EQ(updater.Ecran().mesaje, message + message);
        EXPECT_TRUE(FilesIn(updates).isEmpty());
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
    EXPECT_EQ(window.ended, 0);
    EXPECT_EQ(UpdatesKey(dataRoot + "Updates.ini", "NrES"), "0");

    TUpdaterFlow& background = Start({"12", "-b"});
    background.VerificaActualizari();
    EXPECT_TRUE(background.Ecran().mesaje.isEmpty());
    EXPECT_EQ(window.ended, 1);

    // A 404 page is never read as the description.
    SetUpdatesKey(dataRoot + "Updates.ini", "AdresaUpdate", server.Address("/nowhere/UpdateInfo.cds"));
    TUpdaterFlow& missing = Start({"12"});
    missing.VerificaActualizari();
    EXPECT_EQ(missing.Ecran().mesaje, "Eroare de conectare la \"127.0.0.1\"!\r\nHTTP/1.1 404 Not Found\r\n\r\n");
}

TEST_F(UpdaterFlow, DownloadFailuresSaveNothingAsTheInstaller)
{
    server.Remove("/updatesVL5Free/v 13/Setup Vitralo.run");
    TUpdaterFlow& updater = Start({"12"});
    updater.VerificaActualizari();
    updater.btnContinueClick();
    EXPECT_EQ(updater.NrPas(), 3);
    EXPECT_EQ(updater.Ecran().mesaje, "Eroare la descarcarea actualizarii Planexa!\r\nHTTP/1.1 404 Not Found\r\n\r\n");
    EXPECT_FALSE(updater.Ecran().continuareVizibil);
    EXPECT_TRUE(FilesIn(updates).isEmpty());
}

TEST_F(UpdaterFlow, InstallerNamesThatLeaveTheFolderAreRefused)
{
    for (const QString& name : QStringList {"../Setup Vitralo.run", "..", "sub/x.run", "..\\x.run", "/tmp/x.run"}) {
        info.Fisier = name;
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
    server.Stall("/updatesVL5Free/v 13/Setup Vitralo.run");
    TUpdaterFlow& updater = Start({"12"});
    updater.VerificaActualizari();
    int shows = 0;
    window.onShow = [&] {
        if (++shows == 5)
            updater.btnCancelClick();
    };
    updater.btnContinueClick();
    EXPECT_EQ(window.ended, 1);
    EXPECT_TRUE(updater.Terminat());
    EXPECT_TRUE(FilesIn(updates).isEmpty());
}

TEST_F(UpdaterFlow, StalledDownloadTimesOutWithTheDownloadMessage)
{
    server.Stall("/updatesVL5Free/v 13/Setup Vitralo.run");
    timeouts.lowSpeedSeconds = 1;
    timeouts.lowSpeedBytesPerSecond = 1000;
    TUpdaterFlow& updater = Start({"12"});
    updater.VerificaActualizari();
    updater.btnContinueClick();
    EXPECT_TRUE(updater.Ecran().mesaje.startsWith("Eroare la descarcarea actualizarii Planexa!\r\n"));
    EXPECT_TRUE(FilesIn(updates).isEmpty());
}
