/*
 * Runs the Planexa import on a real SQLite file and watches what it reports while it works. The
 * test puts its own recorder around the progress window's show callback, so it sees each text and
 * percentage before the window does. A prompt that answers Yes counts the questions put while that
 * window is visible. The second test gives the import nothing to read and expects that no window
 * is made.
 */
#include "app/archive/FormProgress.h"
#include "app/imports/ProgresImport.h"
#include "datamodel/imports/PlanexaImport.h"
#include "datamodel/messages/MessageTree.h"
#include "datamodel/schema/SchemaCreation.h"
#include "platform/sqldataset/SqlConnection.h"
#include "platform/ui/UnansweredInputs.h"
#include "support/PlanexaExportFixture.h"
#include "support/Screenshots.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace vitralo::testing {
namespace {

// Answers Yes and notes whether the progress window was in the way.
class TPromptCuProgres : public TUnansweredInputs {
public:
    // The progress object is held by reference and must outlive this prompt, so the tests declare
    // it first.
    explicit TPromptCuProgres(TProgresImport& progres) : FProgres(progres) { }
    TMsgResult Ask(const QString&, const QString&, TMsgIcon, TMsgButtons) override
    {
        ++Intrebari;
        // The window does not exist until progress is shown, so a question may come while the
        // pointer is still null.
        if (FProgres.Fereastra() != nullptr && FProgres.Fereastra()->isVisible())
            ++IntrebariSubFereastra;
        return TMsgResult::Yes;
    }
    int Intrebari = 0;
    int IntrebariSubFereastra = 0;

private:
    TProgresImport& FProgres;
};

TEST(ImportProgress, TheWindowShowsEachPairAndStepsAsideForQuestions)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString export_ = root.path() + "/export/";
    const QString data = root.path() + "/Date/";
    QDir().mkpath(export_);
    QDir().mkpath(data);
    QFile marker(export_ + "ExportVitralo.sgn");
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    ScrieComenziPlanexa(export_, 0, {{"Pop", 0}});
    // The first pair has 300 panes, enough steps for the percentage to land on 50, where the
    // picture is taken. The pair numbered 0 has no number in its file name, and pair 1 is read
    // from DimGeamOpti1.cds.
    ScrieGeamuriPlanexa(
        export_, 0, std::vector<std::tuple<const char*, const char*, const char*>>(300, {"Pop", "1", "G4,,"}));
    ScrieComenziPlanexa(export_, 1, {{"Ion", 0}});
    ScrieGeamuriPlanexa(export_, 1, {{"Ion", "1", "G4,,"}});

    TSqlConnection connection;
    connection.ProviderName = SqlProviderSQLite;
    connection.Database = root.path() + "/vitralo.sqlite";
    connection.Connect();
    CreateMissingTables(connection, [](const QString&) { return false; });
    // Pop is entered here before the run, while Ion is not. One question is expected, and with the
    // Yes the count at the end is 300 panes for Pop plus 1 for Ion, 301.
    connection.ExecSQL("INSERT INTO ComPreluate (ID, Fisier, Data) VALUES (1, 'Pop', '2026-01-02 10:30:00')");

    QWidget main;
    TProgresImport progres(&main);
    TPromptCuProgres prompt(progres);
    TMessageTree tree;
    TPreluarePlanexa preluare(connection, prompt, tree, data, {}, [] { return 46000.5; });
    // The two callbacks are taken out so that the recorder below can pass each report on to the
    // window.
    const TProgresPreluare legaturi = progres.Legaturi();
    QStringList texte;
    int ultim = -1;
    bool inapoi = false;
    bool vizibila = true;
    preluare.SetProgres({[&](const QString& text, int percent) {
                             if (!texte.contains(text))
                                 texte << text;
                             // A new pair's text has already been added to the list here, so the
                             // text comparison holds for its first report too. The test percent >
                             // 0 is what lets the bar fall from 100 to 0 between pairs; a fall
                             // from 60 to 40 is still caught.
                             inapoi = inapoi || (percent < ultim && text == texte.last() && percent > 0);
                             ultim = percent;
                             // This call has to come before the visibility check, because it makes
                             // the window that Fereastra() returns.
                             legaturi.Arata(text, percent);
                             vizibila = vizibila && progres.Fereastra()->isVisible();
                             if (percent == 50 && texte.size() == 1)
                                 SaveScreenshot(progres.Fereastra()->grab().toImage(),
                                     QStringLiteral("import-progress"));
                         },
        legaturi.Ascunde});
    preluare.PreiaComenzi({export_});

    ASSERT_NE(progres.Fereastra(), nullptr);
    EXPECT_EQ(texte,
        (QStringList {"Se preiau comenzile din " + export_ + "DimGeamOpti.cds",
            "Se preiau comenzile din " + export_ + "DimGeamOpti1.cds"}));
    EXPECT_TRUE(vizibila);
    EXPECT_FALSE(inapoi) << "the bar never goes back within a pair";
    EXPECT_EQ(progres.Fereastra()->ProgressBar1()->value(), 100) << "the last pair written whole";
    EXPECT_EQ(prompt.Intrebari, 1);
    EXPECT_EQ(prompt.IntrebariSubFereastra, 0) << "the question is not behind the progress window";
    EXPECT_FALSE(progres.Fereastra()->isVisible()) << "hidden at the end";
    EXPECT_EQ(connection.ExecScalar("SELECT COUNT(*) FROM DimNeexec").toInt(), 301);
}

TEST(ImportProgress, NothingToImportShowsNoWindow)
{
    QTemporaryDir root;
    QWidget main;
    TProgresImport progres(&main);
    TPromptCuProgres prompt(progres);
    // Left unconnected: with one folder that does not exist and one empty path, the import has no
    // orders to store.
    TSqlConnection connection;
    TMessageTree tree;
    TPreluarePlanexa preluare(connection, prompt, tree, root.path() + "/", {}, [] { return 46000.5; });
    preluare.SetProgres(progres.Legaturi());
    preluare.PreiaComenzi({root.path() + "/none/", ""});
    // Null, not merely hidden: the window is made when progress is first shown, and none was.
    EXPECT_EQ(progres.Fereastra(), nullptr);
}

} // namespace
} // namespace vitralo::testing
