#include "platform/numerics/ProgramFormat.h"
#include "platform/sqldataset/SqlQuery.h"
#include "platform/widgets/DateBox.h"
#include "shared/controls/combo/KVCheckListBox.h"
#include "shared/controls/filter/FilterConditions.h"
#include "shared/controls/grid/DBGrid.h"
#include "shared/controls/grid/DBGridFilter.h"
#include "shared/controls/layout/LayoutKeys.h"
#include "shared/controls/layout/LayoutPersistence.h"
#include "support/DataSetTestSupport.h"
#include "support/DatabaseTestSupport.h"
#include "support/FilterRowControls.h"
#include "support/Screenshots.h"
#include "support/ScriptedUi.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vitralo {
namespace {

using testing::TTestDatabase;

// Columns: 0 Cod integer, 1 Data date, 2 Moment date-time, 3 Denumire text,
// 4 Grosime float, 5 Tip one-character flag.
class FilterGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Database.Available()) << Database.SkipReason();
        SavedDate = ProgramFormat().ShortDateFormat;
        ProgramFormat().ShortDateFormat = QStringLiteral("dd.MM.yyyy");
        TSqlConnection& c = Database.Connection();
        c.ExecSQL("CREATE TABLE Geamuri (Cod INTEGER, Data DATE, Moment DATETIME, Denumire VARCHAR(40), "
                  "Grosime FLOAT, Tip VARCHAR(1))");
        const char* rows[][6] = {
            {"1", "2024-02-28", "2024-02-29 23:30:00", "Float clar", "4", "X"},
            {"2", "2024-03-01", "2024-03-01 08:00:00", "Stopsol bronz", "6", ""},
            {"3", "2024-03-31", "2024-03-31 23:59:00", "Float O'Neil", "4.5", "X"},
            {"4", "2024-04-01", "2024-04-01 00:00:00", "Sablat", "8", ""},
            {"12", "2024-03-15", "2024-03-15 12:00:00", "Clar extra", "10.25", ""},
        };
        for (const auto& r : rows)
            c.ExecSQL("INSERT INTO Geamuri VALUES (?, ?, ?, ?, ?, ?)",
                {QString(r[0]).toInt(), r[1], r[2], r[3], QString(r[4]).toDouble(), r[5]});
        Query = std::make_unique<TSqlQuery>(&c, "qGeamuri");
        Query->SetSQL("SELECT * FROM Geamuri");
        Grid = std::make_unique<TDBGridFilter>();
        Grid->setObjectName("gfGeamuri");
        Grid->resize(640, 240);
        Grid->SetCDS(Query.get());
        Grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Grid.get()));
        Grid->Open();
        Settle();
    }

    void TearDown() override
    {
        Grid.reset();
        Query.reset();
        ProgramFormat().ShortDateFormat = SavedDate;
    }

    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    QStringList Codes() const { return testing::Column(*Query, "Cod"); }
    QLineEdit* Edit(QWidget* w) const { return qobject_cast<QLineEdit*>(w); }
    TDateBox* DateEdit(QWidget* w) const { return qobject_cast<TDateBox*>(w); }
    // Where a column's title begins, in the filter row's coordinates, in sight or not.
    int Left(int column) const
    {
        const QHeaderView& header = *Grid->DBGrid()->horizontalHeader();
        return header.viewport()->mapTo(Grid.get(), QPoint(header.sectionViewportPosition(column), 0)).x() -
            Grid->PanelFiltru()->x();
    }
    // Where an editor stands, in the filter row's coordinates.
    int X(const QWidget* editor) const { return testing::FilterRowPlace(*Grid, *editor).x(); }
    bool InSight(const QWidget* editor) const { return !testing::PartInSight(*Grid, *editor).isEmpty(); }

    TTestDatabase Database {TServerKind::SQLite};
    std::unique_ptr<TSqlQuery> Query;
    std::unique_ptr<TDBGridFilter> Grid;
    QString SavedDate;
};

TEST_F(FilterGridTest, EditorsFitEachColumnType)
{
    ASSERT_EQ(Grid->DBGrid()->ColumnCount(), 6);
    // Integer: two edits. Date: two date editors; date-time: the pair with "Acum".
    EXPECT_TRUE(Edit(Grid->UpperEditor(0)) && Grid->UpperEditor(0)->isVisible());
    EXPECT_TRUE(Edit(Grid->LowerEditor(0)) && Grid->LowerEditor(0)->isVisible());
    ASSERT_TRUE(DateEdit(Grid->UpperEditor(1)) && DateEdit(Grid->LowerEditor(1)));
    EXPECT_FALSE(DateEdit(Grid->UpperEditor(1))->WithNow());
    EXPECT_TRUE(Grid->UpperEditor(1)->isVisible() && Grid->LowerEditor(1)->isVisible());
    ASSERT_TRUE(DateEdit(Grid->UpperEditor(2)));
    EXPECT_TRUE(DateEdit(Grid->UpperEditor(2))->WithNow());
    // Text: the condition button above the value editor.
    EXPECT_TRUE(Grid->ConditionButton(3)->isVisible());
    EXPECT_EQ(Grid->ConditionButton(3)->text(), "avand inclus");
    EXPECT_FALSE(Grid->UpperEditor(3)->isVisible());
    EXPECT_TRUE(Grid->LowerEditor(3)->isVisible());
    // Float: one editor only.
    EXPECT_FALSE(Grid->UpperEditor(4)->isVisible());
    EXPECT_TRUE(Grid->LowerEditor(4)->isVisible());
    EXPECT_FALSE(Grid->ConditionButton(4)->isVisible());
    // Under the titles: 3 pixels in, the upper row at 0 and the lower at 16.
    EXPECT_EQ(X(Grid->LowerEditor(0)), Left(0) + 3);
    EXPECT_EQ(Grid->LowerEditor(0)->y(), 16);
    EXPECT_EQ(Grid->UpperEditor(0)->y(), 0);
    EXPECT_EQ(Grid->LowerEditor(0)->width(), Grid->DBGrid()->columnWidth(0) - 2);
}

TEST_F(FilterGridTest, EditorsFollowColumnWidthsAndScrolling)
{
    Grid->DBGrid()->setColumnWidth(0, 140);
    Settle();
    EXPECT_EQ(Grid->LowerEditor(0)->width(), 138);
    EXPECT_EQ(X(Grid->LowerEditor(1)), Left(1) + 3);
    for (int c = 0; c < 6; ++c)
        Grid->DBGrid()->setColumnWidth(c, 200);
    Settle();
    Grid->DBGrid()->horizontalScrollBar()->setValue(420);
    Settle();
    // Columns 0 and 1 are out of view now, and their editors out of sight,
    // though within Tab's reach; column 3 follows its title.
    EXPECT_FALSE(InSight(Grid->LowerEditor(0)));
    EXPECT_FALSE(InSight(Grid->LowerEditor(1)));
    EXPECT_TRUE(Grid->LowerEditor(0)->isVisible());
    EXPECT_TRUE(InSight(Grid->LowerEditor(3)));
    EXPECT_EQ(X(Grid->LowerEditor(3)), Left(3) + 3);
    // Reached by the keys, an editor out of sight comes into sight, whole.
    Grid->LowerEditor(0)->setFocus(Qt::TabFocusReason);
    testing::ExpectWhollyInSight(*Grid, *Grid->LowerEditor(0));
    Grid->LowerEditor(5)->setFocus(Qt::BacktabFocusReason);
    testing::ExpectWhollyInSight(*Grid, *Grid->LowerEditor(5));
    Grid->ConditionButton(3)->setFocus(Qt::BacktabFocusReason);
    testing::ExpectWhollyInSight(*Grid, *Grid->ConditionButton(3));
}

// A box that has the keyboard stays in sight when the window is made
// narrower under it, the grid scrolling to its column.
TEST_F(FilterGridTest, ABoxWithTheKeyboardStaysInSightWhenTheWindowNarrows)
{
    for (int c = 0; c < 6; ++c)
        Grid->DBGrid()->setColumnWidth(c, 150);
    Grid->resize(1100, 240);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Grid->width() == 1100; }));
    Settle();
    QWidget* far = Grid->LowerEditor(5);
    far->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([far] { return far->hasFocus(); }));
    testing::ExpectWhollyInSight(*Grid, *far);
    for (const int width : {700, 500}) {
        SCOPED_TRACE(width);
        Grid->resize(width, 240);
        ASSERT_TRUE(QTest::qWaitFor([this, width] { return Grid->width() == width; }));
        Settle();
        testing::ExpectWhollyInSight(*Grid, *far);
        EXPECT_TRUE(far->hasFocus());
    }
}

// With no stored layout a column is as wide as its filter editors need: the
// one-character flag's condition caption and the date editors are read whole.
TEST_F(FilterGridTest, ColumnsWithoutAStoredLayoutFitTheirFilterEditors)
{
    QTemporaryDir folder;
    CaleIniProgram = folder.path() + "/";
    Grid->resize(1100, 240);
    Settle();
    RefaceSetariDbGridFisier(*Grid->DBGrid(), "gfGeamuri", "Vitralo.ini");
    CaleIniProgram.clear();
    Settle();
    QToolButton* flag = Grid->ConditionButton(5);
    ASSERT_TRUE(flag->isVisible());
    EXPECT_GE(flag->width(), flag->fontMetrics().horizontalAdvance(CondAvandInclus) + 6);
    for (int column : {1, 2}) {
        QWidget* date = Grid->UpperEditor(column);
        ASSERT_TRUE(date->isVisible()) << column;
        EXPECT_GE(date->width(), date->sizeHint().width()) << column;
    }
}

TEST_F(FilterGridTest, ConditionButtonCyclesAndHidesTheValueForEmptyConditions)
{
    QToolButton* button = Grid->ConditionButton(3);
    QStringList seen;
    for (int i = 0; i < 6; ++i) {
        QTest::mouseClick(button, Qt::LeftButton);
        seen << button->text();
        EXPECT_EQ(Grid->LowerEditor(3)->isVisible(), ConditionNeedsValue(button->text())) << i;
    }
    EXPECT_EQ(seen, QStringList({"terminadu-se cu", "diferit de", "vid", "non vid", "incepand cu", "avand inclus"}));
}

TEST_F(FilterGridTest, TypedFiltersApplyWithEnterAndEscapeCancels)
{
    QTest::keyClicks(Grid->UpperEditor(0), "2");
    QTest::keyClicks(Grid->LowerEditor(0), "12");
    QTest::keyClick(Grid->LowerEditor(0), Qt::Key_Return);
    EXPECT_EQ(Codes(), QStringList({"2", "3", "4", "12"}));
    QTest::keyClicks(Grid->LowerEditor(3), "o'n");
    QTest::keyClick(Grid->LowerEditor(3), Qt::Key_Return);
    EXPECT_EQ(Codes(), QStringList({"3"}));
    EXPECT_EQ(Grid->FiltruLoc(), "(((Cod >= 2) and (Cod <= 12))) AND ((LOWER(Denumire) LIKE '%o''n%'))");
    QTest::keyClick(Grid->LowerEditor(3), Qt::Key_Escape);
    EXPECT_EQ(Codes().size(), 5);
    EXPECT_EQ(Edit(Grid->LowerEditor(0))->text(), "");
}

TEST_F(FilterGridTest, DecimalCommaNumberFilter)
{
    ScopedDecimalSeparator comma(u',');
    QTest::keyClicks(Grid->LowerEditor(4), "10,25");
    QTest::keyClick(Grid->LowerEditor(4), Qt::Key_Return);
    EXPECT_EQ(Codes(), QStringList({"12"}));
}

TEST_F(FilterGridTest, MonthSelectionTakesTheWholeMonthOnly)
{
    Grid->SeteazaData(3, 2024, "Moment");
    EXPECT_EQ(Codes(), QStringList({"2", "3", "12"}));
    Grid->DeseteazaData("Moment");
    Grid->SeteazaData(3, 2024, "Data");
    EXPECT_EQ(Codes(), QStringList({"2", "3", "12"}));
    Grid->DeseteazaData("Data");
    EXPECT_EQ(Codes().size(), 5);
}

TEST_F(FilterGridTest, SortingByTitleClicks)
{
    QHeaderView* header = Grid->DBGrid()->horizontalHeader();
    const auto click = [&](int column, Qt::KeyboardModifiers modifiers = {}) {
        const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers, at);
    };
    click(4);
    EXPECT_EQ(Grid->IndexFieldNames(), "Grosime");
    click(0, Qt::ControlModifier);
    EXPECT_EQ(Grid->IndexFieldNames(), "Grosime;Cod");
    click(3);
    EXPECT_EQ(Grid->IndexFieldNames(), "Denumire");
    EXPECT_EQ(Codes(), QStringList({"12", "3", "1", "4", "2"}));
    click(3); // the sorted column again: no sort
    EXPECT_EQ(Grid->IndexFieldNames(), "");
}

TEST_F(FilterGridTest, ColumnChooserHidesAColumnAndCancelDiscards)
{
    Grid->ShowColumnChooser();
    TKVCheckListBox* list = Grid->ColumnChooserList();
    ASSERT_EQ(list->count(), 6);
    const QList<QListWidgetItem*> found = list->findItems("Grosime", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    found[0]->setCheckState(Qt::Unchecked);
    Grid->ColumnChooserOK();
    Settle();
    EXPECT_TRUE(Grid->DBGrid()->isColumnHidden(4));
    EXPECT_FALSE(Grid->LowerEditor(4)->isVisible());
    EXPECT_EQ(Grid->GetUserHidenColumns(), "Grosime");

    Grid->ShowColumnChooser();
    list->findItems("Cod", Qt::MatchExactly)[0]->setCheckState(Qt::Unchecked);
    Grid->ColumnChooserCancel();
    EXPECT_FALSE(Grid->DBGrid()->isColumnHidden(0));
    EXPECT_TRUE(Grid->DBGrid()->isColumnHidden(4));
}

TEST_F(FilterGridTest, ProgramHiddenColumnStaysHiddenAndIsNeverOffered)
{
    Grid->HideColumn("tip"); // spelled otherwise than the field
    Grid->Close();
    Grid->Open();
    EXPECT_TRUE(Grid->DBGrid()->isColumnHidden(5));
    Grid->ShowColumnChooser();
    EXPECT_TRUE(Grid->ColumnChooserList()->findItems("Tip", Qt::MatchExactly).isEmpty());
    Grid->ColumnChooserOK();
    EXPECT_EQ(Grid->GetUserHidenColumns(), "");
    EXPECT_TRUE(Grid->DBGrid()->isColumnHidden(5));
}

TEST_F(FilterGridTest, BadFreeFilterLineKeepsTheFilterAndShowsOneMessage)
{
    ScriptedUserPrompt prompt;
    prompt.Answer(TMsgResult::OK);
    Grid->SetFiltruAvansat(true);
    Grid->EditFiltruAvansat()->setText("Cod = ");
    QTest::keyClick(Grid->EditFiltruAvansat(), Qt::Key_Return);
    EXPECT_EQ(prompt.Messages().size(), 1);
    EXPECT_EQ(Codes().size(), 5);
    Grid->EditFiltruAvansat()->setText("Cod > 3");
    QTest::keyClick(Grid->EditFiltruAvansat(), Qt::Key_Return);
    EXPECT_EQ(Codes(), QStringList({"4", "12"}));
}

TEST_F(FilterGridTest, RecordLimitAndDuplicates)
{
    EXPECT_EQ(Grid->NrArticoleMax(), 0);
    Grid->ArticoleMax()->setText("abc");
    EXPECT_EQ(Grid->NrArticoleMax(), 100);
    Grid->SetNrArticoleMax(5);
    Grid->VerificaArticoleMax();
    EXPECT_TRUE(Grid->ArticoleMaxPanel()->isVisible());
    Grid->SetNrArticoleMax(6);
    Grid->VerificaArticoleMax();
    EXPECT_FALSE(Grid->ArticoleMaxPanel()->isVisible());

    Grid->OrderBy("Grosime");
    Query->First();
    Grid->FindNextDuplicate(); // 4, 4.5, 6 ... no equal neighbours
    EXPECT_TRUE(Query->Eof() || Query->RecNo() == Query->RecordCount());
}

TEST_F(FilterGridTest, ReopeningKeepsTypedValuesAndClosingClearsThem)
{
    QTest::keyClicks(Grid->LowerEditor(0), "12");
    QTest::mouseClick(Grid->ConditionButton(3), Qt::LeftButton);
    QTest::keyClick(Grid->LowerEditor(0), Qt::Key_Return);
    ASSERT_EQ(Codes(), QStringList({"12"}));
    Grid->Open(); // already open: nothing is cleared or applied again
    EXPECT_EQ(Edit(Grid->LowerEditor(0))->text(), "12");
    EXPECT_EQ(Grid->ConditionButton(3)->text(), "terminadu-se cu");
    EXPECT_EQ(Codes(), QStringList({"12"}));
    Grid->Close();
    Grid->Open();
    EXPECT_EQ(Edit(Grid->LowerEditor(0))->text(), "");
    EXPECT_EQ(Grid->ConditionButton(3)->text(), "avand inclus");
    EXPECT_EQ(Codes().size(), 5);
}

TEST_F(FilterGridTest, TheClickEndingAColumnDragDoesNotSort)
{
    Grid->DBGrid()->horizontalHeader()->moveSection(0, 2);
    Grid->GridTitleClick(4, false);
    EXPECT_EQ(Grid->IndexFieldNames(), "");
    Settle();
    Grid->GridTitleClick(4, false);
    EXPECT_EQ(Grid->IndexFieldNames(), "Grosime");
}

TEST_F(FilterGridTest, EventsGetBothTextsAndMayLeaveFilteringToTheForm)
{
    QString local, withParams;
    QVariantList params;
    int after = 0;
    Grid->InainteDeFiltrare = [&](TDBGridFilter&, const QString& f, const QString& fp, const QVariantList& p,
                                  bool& filterHere) {
        local = f;
        withParams = fp;
        params = p;
        filterHere = false;
    };
    Grid->DupaFiltrare = [&](TDBGridFilter&, const QString&, const QString&, const QVariantList&) { ++after; };
    QTest::keyClicks(Grid->LowerEditor(3), "Ab");
    QTest::keyClick(Grid->LowerEditor(3), Qt::Key_Return);
    EXPECT_EQ(local, "(LOWER(Denumire) LIKE N'%ab%')");
    EXPECT_EQ(withParams, "(LOWER(Denumire) LIKE :1000)");
    EXPECT_EQ(params, QVariantList({1000, "%ab%"}));
    EXPECT_EQ(after, 1);
    EXPECT_EQ(Codes().size(), 5);
    EXPECT_FALSE(Query->Filtered());
}

TEST_F(FilterGridTest, ExtraFilterJoinsTheEditorsFilter)
{
    QTest::keyClicks(Grid->LowerEditor(3), "float");
    QTest::keyClick(Grid->LowerEditor(3), Qt::Key_Return);
    Grid->SetFiltruSuplimentar("Cod > 1");
    EXPECT_EQ(Query->Filter(), "((LOWER(Denumire) LIKE '%float%')) and (Cod > 1)");
    EXPECT_EQ(Codes(), QStringList({"3"}));
    EXPECT_EQ(Grid->EditFiltruAvansat()->text(), Query->Filter());
}

TEST_F(FilterGridTest, Screenshot)
{
    QPixmap marker(10, 10);
    marker.fill(Qt::transparent);
    {
        QPainter p(&marker);
        p.setBrush(Qt::darkBlue);
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygon({QPoint(1, 3), QPoint(9, 3), QPoint(5, 8)}));
    }
    Grid->ImageListOrd = marker;
    Grid->OrderBy("Grosime;Cod");
    QTest::keyClicks(Grid->LowerEditor(3), "a");
    QTest::keyClick(Grid->LowerEditor(3), Qt::Key_Return);
    Settle();
    const QImage image = Grid->grab().toImage();
    EXPECT_EQ(image.width(), 640);
    EXPECT_TRUE(testing::SaveScreenshot(image, QStringLiteral("filter-grid")));
}

} // namespace
} // namespace vitralo
