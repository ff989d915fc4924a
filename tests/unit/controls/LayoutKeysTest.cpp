#include "shared/controls/layout/LayoutKeys.h"
#include "platform/dataset/MemDataSet.h"
#include "platform/ini/MemIniFile.h"
#include "support/CaseNames.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vitralo {
namespace {

class LayoutKeys : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    QString File() const { return Dir.filePath("Vitralo.ini"); }
};

TEST_F(LayoutKeys, SavingKeepsAColumnTheGridDoesNotShowAtItsPlace)
{
    TMemIniFile ini(File());
    WriteColumns(ini, "Main", "dbgPane", {{"A", 60}, {"B", 70}, {"C", 80}});
    const std::vector<TColPtSalvare> merged =
        MergeSavedColumns(ReadSavedColumns(ini, "Main", "dbgPane"), {{"A", 61}, {"C", 81}});
    WriteColumns(ini, "Main", "dbgPane", merged);
    EXPECT_EQ(ini.Text(),
        "[Main]\n"
        "dbgPaneColumn0FieldName=A\n"
        "dbgPaneColumn0Width=61\n"
        "dbgPaneColumn1FieldName=B\n"
        "dbgPaneColumn1Width=70\n"
        "dbgPaneColumn2FieldName=C\n"
        "dbgPaneColumn2Width=81\n");
}

TEST_F(LayoutKeys, MergeAppendsWhenTheCurrentListIsShorter)
{
    const std::vector<TColPtSalvare> merged = MergeSavedColumns({{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}}, {{"B", 20}});
    // A goes in at 0; C (k = 2) and D (k = 3) fit at their places.
    EXPECT_EQ(merged, (std::vector<TColPtSalvare> {{"A", 1}, {"B", 20}, {"C", 3}, {"D", 4}}));
    EXPECT_EQ(MergeSavedColumns({{"X", 5}, {"Y", 6}, {"Z", 7}}, {}),
        (std::vector<TColPtSalvare> {{"X", 5}, {"Y", 6}, {"Z", 7}}));
}

TEST_F(LayoutKeys, ReadingStopsAtTheFirstEmptyNameAndDefaultsTheWidth)
{
    TMemIniFile ini(File());
    ini.WriteString("S", "gColumn0FieldName", "Cod");
    ini.WriteString("S", "gColumn1FieldName", "Nume");
    ini.WriteInteger("S", "gColumn1Width", 120);
    ini.WriteString("S", "gColumn3FieldName", "Pret");
    EXPECT_EQ(ReadSavedColumns(ini, "S", "g"), (std::vector<TColPtSalvare> {{"Cod", 50}, {"Nume", 120}}));
}

TEST(LayoutDefaults, DefaultColumnWidths)
{
    TMemDataSet table;
    table.FieldDefs().Add("Cod", ftInteger);
    table.FieldDefs().Add("Denumire", ftWideString, 60);
    table.FieldDefs().Add("X", ftWideString, 1);
    table.CreateDataSet();
    EXPECT_EQ(LatimeImplicitaColoana(&table.Fields(0), 900), 50); // 7 x 3 raised to 50
    EXPECT_EQ(LatimeImplicitaColoana(&table.Fields(1), 2000), 300); // 420 capped at 300
    EXPECT_EQ(LatimeImplicitaColoana(&table.Fields(1), 600), 200); // a third of the grid
    EXPECT_EQ(LatimeImplicitaColoana(&table.Fields(2), 900), 7);
    EXPECT_EQ(LatimeImplicitaColoana(nullptr, 900), 70);
    EXPECT_EQ(LatimeImplicitaColoana(nullptr, 20), 5);
}

struct PlacementCase {
    const char* what;
    QStringList lines; // saved keys of window "fMain"
    bool dialogBorder;
    TWindowPlacement expected;
};

class WindowPlacementCases : public ::testing::TestWithParam<PlacementCase> { };

TEST_P(WindowPlacementCases, RestoredPlacement)
{
    const PlacementCase& c = GetParam();
    QTemporaryDir dir;
    TMemIniFile ini(dir.filePath("p.ini"));
    for (const QString& line : c.lines)
        ini.WriteString("fMain", "fMain" + line.section('=', 0, 0), line.section('=', 1));
    const TWindowPlacement current {10, 10, 800, 600, -1};
    const TWindowPlacement p =
        ReadWindowPlacement(ini, "fMain", "fMain", current, QSize(1920, 1080), QSize(3840, 1080), c.dialogBorder);
    EXPECT_EQ(p.Left, c.expected.Left) << c.what;
    EXPECT_EQ(p.Top, c.expected.Top) << c.what;
    EXPECT_EQ(p.Width, c.expected.Width) << c.what;
    EXPECT_EQ(p.Height, c.expected.Height) << c.what;
    EXPECT_EQ(p.State, c.expected.State) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowPlacementCases,
    ::testing::Values(PlacementCase {"nothing saved: centred, current size", {}, false, {560, 240, 800, 600, -1}},
        PlacementCase {
            "saved", {"Left=100", "Top=50", "Width=640", "Height=480", "WindowState=0"}, false, {100, 50, 640, 480, 0}},
        PlacementCase {"second monitor is on the desktop", {"Left=2500", "Top=50"}, false, {2500, 50, 800, 600, -1}},
        PlacementCase {
            "beyond the right edge: centred", {"Left=3830", "Top=50", "Width=1000"}, false, {460, 50, 1000, 600, -1}},
        PlacementCase {"above the top: centred", {"Left=5", "Top=-21"}, false, {5, 240, 800, 600, -1}},
        PlacementCase {"minimised comes back maximised, position kept", {"Left=9000", "WindowState=1"}, false,
            {9000, 240, 800, 600, 2}},
        PlacementCase {"dialog keeps only its position", {"Left=30", "Top=40", "Width=10", "WindowState=2"}, true,
            {30, 40, 800, 600, -1}}),
    ::vitralo::testing::DescribedCaseName());

TEST(LayoutKeysFiles, GridFilesWithoutAFolderGoToTheProgramFolder)
{
    const QString saved = CaleIniProgram;
    CaleIniProgram = "/data/Vitralo5/";
    NumeIniProgram = "Vitralo";
    EXPECT_EQ(ProgramIniFile(), "/data/Vitralo5/Vitralo.ini");
    EXPECT_EQ(GridIniFile(""), "/data/Vitralo5/Vitralo.ini");
    EXPECT_EQ(GridIniFile("ComenziExterne.ini"), "/data/Vitralo5/ComenziExterne.ini");
    EXPECT_EQ(GridIniFile("/tmp/x.ini"), "/tmp/x.ini");
    CaleIniProgram = saved;
    NumeIniProgram.clear();
}

} // namespace
} // namespace vitralo
