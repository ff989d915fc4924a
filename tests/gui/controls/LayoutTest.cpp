/*
 * Saves grid column layouts, filter-grid settings and window placement to the program's ini file
 * and checks what comes back in a new widget. The fixture points the two program-wide strings
 * CaleIniProgram and NumeIniProgram at a temporary folder, so the ini starts out absent in each
 * test. Round-trip tests save from one widget and restore into a second one with the same object
 * name, because that name is the prefix of the keys. Other tests write the keys by hand, to feed
 * the restore entries that do not fit the table.
 */
#include "platform/ini/MemIniFile.h"
#include "shared/controls/grid/DBGrid.h"
#include "shared/controls/grid/DBGridFilter.h"
#include "shared/controls/layout/LayoutKeys.h"
#include "shared/controls/layout/LayoutPersistence.h"
#include "support/DataSetTestSupport.h"

#include <QFile>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace vitralo {
namespace {

class LayoutTest : public ::testing::Test {
protected:
    // The folder needs its closing slash, and the ini the tests then look for is Vitralo.ini
    // inside it. The table's columns are 0 Cod, 1 Nume, 2 Nr, 3 Pret and 4 Data; the display
    // orders below use these numbers.
    void SetUp() override
    {
        CaleIniProgram = Dir.path() + "/";
        NumeIniProgram = "Vitralo";
        Table = testing::MakeTable({"A|Float|1|4|", "B|Bronz|2|6|"});
    }
    void TearDown() override
    {
        // Both strings outlive the fixture, while the temporary folder is deleted with it.
        // Clearing them keeps a later test from writing to a folder that is gone.
        CaleIniProgram.clear();
        NumeIniProgram.clear();
    }
    QString IniText() const
    {
        // A file that cannot be opened reads as empty text, so a missing ini shows up as a failed
        // comparison.
        QFile file(ProgramIniFile());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir Dir;
    std::unique_ptr<TMemDataSet> Table;
};

TEST_F(LayoutTest, GridColumnsSavedInDisplayOrderAndRestored)
{
    TDBGrid grid;
    grid.setObjectName("dbgLista");
    grid.resize(800, 200);
    grid.SetDataSet(Table.get());
    // The list gives the table column for each shown position, so Nr (2) comes first. Widths are
    // set by table column, not by position: Nr gets 60 + 2 = 62, which is why Column0 in the ini
    // has width 62.
    grid.SetDisplayOrder({2, 0, 1, 3, 4});
    for (int c = 0; c < 5; ++c)
        grid.setColumnWidth(c, 60 + c);
    SalveazaSetariDbGridImplicit(grid);
    EXPECT_EQ(IniText(),
        "[dbgLista]\n"
        "dbgListaColumn0FieldName=Nr\n"
        "dbgListaColumn0Width=62\n"
        "dbgListaColumn1FieldName=Cod\n"
        "dbgListaColumn1Width=60\n"
        "dbgListaColumn2FieldName=Nume\n"
        "dbgListaColumn2Width=61\n"
        "dbgListaColumn3FieldName=Pret\n"
        "dbgListaColumn3Width=63\n"
        "dbgListaColumn4FieldName=Data\n"
        "dbgListaColumn4Width=64\n");

    TDBGrid other;
    other.setObjectName("dbgLista");
    other.resize(800, 200);
    other.SetDataSet(Table.get());
    // The grid is on screen before the restore so that its viewport has its real size; a stored
    // width can be cut against the viewport's width.
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    RefaceSetariDbGridImplicit(other);
    EXPECT_EQ(other.DisplayOrder(), std::vector<int>({2, 0, 1, 3, 4}));
    EXPECT_EQ(other.columnWidth(2), 62);
}

TEST_F(LayoutTest, RestoreSkipsMissingFieldsCutsWidthsAndAppendsTheRest)
{
    TMemIniFile ini(ProgramIniFile());
    // The five steps of the expected order: Pret (3) is placed, Lipsa is not in the table, pret is
    // Pret again, Nume (1) is placed, and the columns not named follow in table order as 0, 2, 4.
    // The result is {3, 1, 0, 2, 4}.
    ini.WriteString("S", "gColumn0FieldName", "Pret");
    ini.WriteInteger("S", "gColumn0Width", 5000);
    ini.WriteString("S", "gColumn1FieldName", "Lipsa");
    ini.WriteString("S", "gColumn2FieldName", "pret"); // placed already, other case
    ini.WriteString("S", "gColumn3FieldName", "Nume");
    ini.WriteInteger("S", "gColumn3Width", 3);
    // The restore opens the ini by its name, so the entries must be on disk before it runs.
    ini.UpdateFile();
    TDBGrid grid;
    grid.setObjectName("g");
    grid.resize(900, 200);
    grid.SetDataSet(Table.get());
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    RefaceSetariDbGridFisier(grid, "S", "Vitralo.ini");
    EXPECT_EQ(grid.DisplayOrder(), std::vector<int>({3, 1, 0, 2, 4}));
    // The stored 5000 is wider than the grid, so the column is cut to the viewport less 80 pixels,
    // which leaves part of its neighbour in view.
    EXPECT_EQ(grid.columnWidth(3), grid.viewport()->width() - 80);
    // Too narrow: the default width (7 x 30 characters).
    EXPECT_EQ(grid.columnWidth(1), 210);
    // Not stored: as wide as its title and values need.
    EXPECT_EQ(grid.columnWidth(2), LatimeDupaCuprins(grid, 2));
}

// A grid whose first field is placed last by the restored layout (a key the
// user keeps at the end) opens at its first shown column and stays there as
// the rows change, instead of scrolling to the far right on every row.
TEST_F(LayoutTest, RestoredOrderStartsAtTheFirstShownColumn)
{
    Table = testing::MakeTable({"A|Float|1|4|", "B|Bronz|2|6|", "C|Clar|3|8|"});
    TMemIniFile ini(ProgramIniFile());
    const char* order[] = {"Nume", "Nr", "Pret", "Data", "Cod"};
    for (int i = 0; i < 5; ++i) {
        ini.WriteString("g", QStringLiteral("gColumn%1FieldName").arg(i), order[i]);
        ini.WriteInteger("g", QStringLiteral("gColumn%1Width").arg(i), 120);
    }
    ini.UpdateFile();
    TDBGrid grid;
    grid.setObjectName("g");
    // Five columns of 120 need 600 pixels and the grid has 300, so a jump to the last column would
    // move the scroll bar away from 0.
    grid.resize(300, 200);
    grid.SetDataSet(Table.get());
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // Column 0 is Cod, which the stored order puts last. The test proves something only if the
    // current cell starts there.
    ASSERT_EQ(grid.currentIndex().column(), 0);
    RefaceSetariDbGridFisier(grid, "g", "Vitralo.ini");
    // Moving the table's cursor must carry the grid's current row along; pending events are
    // handled first so that a late scroll is not missed.
    Table->Next();
    QApplication::processEvents();
    EXPECT_EQ(grid.currentIndex().row(), 1);
    EXPECT_EQ(grid.currentIndex().column(), grid.ColumnByFieldName("Nume"));
    EXPECT_EQ(grid.horizontalScrollBar()->value(), 0);
}

TEST_F(LayoutTest, NothingWrittenWithoutTheProgramFolder)
{
    // With no folder the ini has no proper place. The second file check covers the working
    // directory, where a bare file name would end up.
    CaleIniProgram.clear();
    TDBGrid grid;
    grid.setObjectName("dbgLista");
    grid.SetDataSet(Table.get());
    SalveazaSetariDbGridImplicit(grid);
    QWidget window;
    window.setObjectName("fMain");
    SalveazaSetariFormImplicit(window);
    EXPECT_FALSE(QFile::exists(Dir.path() + "/Vitralo.ini"));
    EXPECT_FALSE(QFile::exists("Vitralo.ini"));
}

TEST_F(LayoutTest, FilterGridSettingsRoundTripAndSaveOncePerRestore)
{
    {
        TDBGridFilter grid;
        grid.setObjectName("gfLista");
        grid.resize(700, 200);
        grid.SetCDS(Table.get());
        grid.Open();
        // The restore comes before the first save because one restore allows one save: the save
        // after the changes below writes, and the next one leaves the file as it was.
        RefaceSetariDBGridFilter(grid);
        grid.OrderBy("Nume;Cod");
        grid.SetUserHidenColumns("Pret");
        grid.SetFilterVisible(false);
        SalveazaSetariDBGridFilter(grid);
        const QString first = IniText();
        EXPECT_TRUE(first.contains("gfListaColOrdonare=Nume;Cod\n"));
        EXPECT_TRUE(first.contains("gfListaUserHidenColumns=Pret\n"));
        EXPECT_TRUE(first.contains("gfLista_FilterVisible=0\n"));
        EXPECT_TRUE(first.contains("gfListaDBGridColumn0FieldName=Cod\n"));
        // A second close after the same restore writes nothing.
        grid.OrderBy("Cod");
        SalveazaSetariDBGridFilter(grid);
        EXPECT_EQ(IniText(), first);
    }
    // The table is shared by both grids and still carries the order set above. Clearing it means
    // that the order found below can come only from the ini.
    Table->SetIndexFieldNames("");
    TDBGridFilter again;
    again.setObjectName("gfLista");
    again.resize(700, 200);
    again.SetCDS(Table.get());
    again.Open();
    RefaceSetariDBGridFilter(again);
    EXPECT_EQ(again.IndexFieldNames(), "Nume;Cod");
    EXPECT_TRUE(again.DBGrid()->isColumnHidden(3));
    EXPECT_FALSE(again.FilterVisible());
    EXPECT_TRUE(again.SetariRefacute());
}

TEST_F(LayoutTest, HidingListedColumns)
{
    TDBGrid grid;
    grid.SetDataSet(Table.get());
    // Names are matched without regard to case, so "cod" hides Cod, which is column 0.
    AscundeColoane(grid, "Pret;cod");
    EXPECT_TRUE(grid.isColumnHidden(3));
    EXPECT_TRUE(grid.isColumnHidden(0));
    TDBGrid second;
    second.SetDataSet(Table.get());
    // The comma separates names as the semicolon does, since Pret is still hidden.
    AscundeColoane(second, "Pret, Cod"); // the blank stays part of the name
    EXPECT_TRUE(second.isColumnHidden(3));
    EXPECT_FALSE(second.isColumnHidden(0));
}

TEST_F(LayoutTest, WindowPlacementRoundTrip)
{
    QWidget window;
    window.setObjectName("fMain");
    window.setGeometry(100, 120, 500, 300);
    SalveazaSetariFormImplicit(window);
    // Top is written before Left, so the y of 120 comes ahead of the x of 100.
    EXPECT_EQ(IniText(), "[fMain]\nfMainTop=120\nfMainLeft=100\nfMainWidth=500\nfMainHeight=300\nfMainWindowState=0\n");
    QWidget other;
    other.setObjectName("fMain");
    // A size other than the stored one, so that the 500 by 300 below must come from the ini.
    other.resize(200, 200);
    RefaceSetariFormImplicit(other);
    EXPECT_EQ(other.pos(), QPoint(100, 120));
    EXPECT_EQ(other.size(), QSize(500, 300));
}

} // namespace
} // namespace vitralo
