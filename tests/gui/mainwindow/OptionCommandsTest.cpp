/*
 * Triggers the main window's editing commands by name and checks which window each opens,
 * depending on the rights of the user logged in. Start seeds the database through a connection of
 * its own and only then starts the program, so the login finds the user already there. Run arms a
 * closer before it triggers the command, since the command does not return while its modal window
 * is open. Refusals show up as scripted prompt messages and an empty class name.
 */
#include "app/mainwindow/AreaCommands.h"
#include "app/mainwindow/MainForm.h"
#include "app/startup/ApplicationContext.h"
#include "app/startup/ProgramVitralo.h"
#include "datamodel/sql/DateGeamSQL.h"
#include "shared/product/DataFolders.h"
#include "support/FakeClock.h"
#include "support/ProgramFixture.h"
#include "support/ScriptedUi.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace vitralo::testing {
namespace {

// Closes the modal window the command opens, once its loop runs, and tells its class.
class ModalCloser {
public:
    ModalCloser()
    {
        // The timer fires inside the modal window's own event loop while trigger() is still
        // blocked, so polling every 10 ms can close a window that the calling code cannot reach.
        FTimer.setInterval(10);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                FClosed = QString::fromUtf8(modal->metaObject()->className());
                FTimer.stop();
                modal->close();
            }
        });
        FTimer.start();
    }
    QString Closed() const { return FClosed; }

private:
    QTimer FTimer;
    QString FClosed;
};

class OptionCommands : public ProgramTest {
protected:
    // A lone user without password, logged in automatically, with the given rights.
    TMain& Start(const QString& editareDate, const QString& editareUtilizatori)
    {
        {
            // The block ends this connection before the program opens its own on the same
            // database.
            TDateGeamSQL data;
            EXPECT_TRUE(data.Conecteaza());
            // A null editareDate means that no user is stored at all; an empty but non-null one
            // stores "ana" without that right. Hence QString("") and QString() are not
            // interchangeable here.
            if (!editareDate.isNull())
                data.ucVL.ExecSQL(QStringLiteral("INSERT INTO Utilizatori (UserName, Password, EditareDate, "
                                                 "EditareUtilizatori) VALUES ('ana', '', ?, ?)"),
                    {editareDate, editareUtilizatori});
        }
        TOptiuniMain optiuni;
        optiuni.folderProgram = QDir::tempPath();
        FProgram = std::make_unique<TProgramVitralo>(*FContext, optiuni);
        EXPECT_TRUE(FProgram->Porneste());
        return *FProgram->Main();
    }

    // Triggers the command; the class of the window it opened, empty for none.
    QString Run(TMain& main, const char* command)
    {
        ModalCloser closer;
        main.Actiune(QString::fromUtf8(command))->trigger();
        return closer.Closed();
    }
};

TEST_F(OptionCommands, EditorsOpenOnlyWithTheirRight)
{
    TMain& main = Start(QString(""), QStringLiteral("X"));
    EXPECT_EQ(FContext->UtilizatorCurent(), QStringLiteral("ana"));
    const char* refused[] = {"EditareArticole1", "EditareTermopane1", "EditareStoc1"};
    for (const char* command : refused) {
        // One answer is queued for each command, as each refusal shows one message; the three are
        // counted together after the loop.
        FPrompt.Answer(TMsgResult::OK);
        EXPECT_EQ(Run(main, command), QString()) << command;
    }
    EXPECT_EQ(FPrompt.Messages(), QStringList(3, QStringLiteral("Nu aveți dreptul de a modifica datele")));
    EXPECT_EQ(Run(main, "EditareUtilizatori1"), QStringLiteral("vitralo::TFormEditareUtilizatori"));
    EXPECT_EQ(Run(main, "Setari1"), QStringLiteral("vitralo::TFormSetariVL")) << "the settings need no right";
}

TEST_F(OptionCommands, NobodyLoggedInMayEditEverything)
{
    TMain& main = Start(QString(), QString());
    FContext->Sql().ucVL.ExecSQL(QStringLiteral(
        "INSERT INTO Umpluturi (Cod_Mag, Denumire, Tip_Profil, Grosime) VALUES ('G4', 'Float', 'Geam', 4)"));
    int reloads = 0;
    main.Evenimente().straturiModificate.push_back([&] { ++reloads; });
    struct Case {
        const char* command;
        const char* window;
    } cases[] = {
        {"EditareArticole1", "vitralo::TFormEditareUmpluturi"},
        {"EditareTermopane1", "vitralo::TFormEditareTermopan"},
        {"EditareStoc1", "vitralo::TFormEditStocGeam"},
        {"EditareUtilizatori1", "vitralo::TFormEditareUtilizatori"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(main, c.command), QString::fromUtf8(c.window));
    // Four editors were opened and closed, but only two of them notify: the stock and user editors
    // add nothing to the count.
    EXPECT_EQ(reloads, 2) << "the glass, spacer and unit-type lists follow the fillings and unit-type editors";
    EXPECT_TRUE(FPrompt.Messages().isEmpty());
}

TEST_F(OptionCommands, AUserDeletedMeanwhileIsRefusedAndTheProgramEnds)
{
    TMain& main = Start(QStringLiteral("X"), QStringLiteral("X"));
    FContext->Sql().ucVL.ExecSQL(QStringLiteral("DELETE FROM Utilizatori"));
    FPrompt.Answer(TMsgResult::OK);
    // The user held both rights at login, so a refusal here means that the command looks the user
    // up in the table again instead of relying on what the login read.
    EXPECT_EQ(Run(main, "EditareStoc1"), QString());
    EXPECT_TRUE(main.TerminareCeruta());
}

} // namespace
} // namespace vitralo::testing
