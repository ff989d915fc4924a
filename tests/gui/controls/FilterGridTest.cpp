#include "platform/numerics/ProgramFormat.h"
#include "platform/sqldataset/SqlQuery.h"
#include "shared/controls/combo/KVCheckListBox.h"
#include "shared/controls/filter/FilterConditions.h"
#include "shared/controls/grid/DBGrid.h"
#include "shared/controls/grid/DBGridFilter.h"
#include "shared/controls/grid/FilterDateEdit.h"
#include "support/DataSetTestSupport.h"
#include "support/DatabaseTestSupport.h"
#include "support/ScriptedUi.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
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
        ASSERT_TRUE(database.Available()) << database.SkipReason();
        savedDate = ProgramFormat().ShortDateFormat;
        ProgramFormat().ShortDateFormat = QStringLiteral("dd.MM.yyyy");
        TSqlConnection& c = database.Connection();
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
        query = std::make_unique<TSqlQuery>(&c, "qGeamuri");
        query->SetSQL("SELECT * FROM Geamuri");
        grid = std::make_unique<TDBGridFilter>();
        grid->setObjectName("gfGeamuri");
        grid->resize(640, 240);
        grid->SetCDS(query.get());
        grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
        grid->Open();
        Settle();
    }

    void TearDown() override
    {
        grid.reset();
        query.reset();
        ProgramFormat().ShortDateFormat = savedDate;
    }

    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    QStringList Codes() const { return test::Column(*query, "Cod"); }
    QLineEdit* Edit(QWidget* w) const { return qobject_cast<QLineEdit*>(w); }
    TFilterDateEdit* DateEdit(QWidget* w) const { return qobject_cast<TFilterDateEdit*>(w); }
    int Left(int column) const
    {
        return grid->DBGrid()->TitleRect(column).left() + grid->DBGrid()->x() - grid->PanelFiltru()->x();
    }

    TTestDatabase database {TServerKind::SQLite};
    std::unique_ptr<TSqlQuery> query;
    std::unique_ptr<TDBGridFilter> grid;
    QString savedDate;
};

TEST_F(FilterGridTest, EditorsFitEachColumnType)
{
    ASSERT_EQ(grid->DBGrid()->ColumnCount(), 6);
    // Integer: two edits. Date: two date editors; date-time: the pair with "Acum".
    EXPECT_TRUE(Edit(grid->UpperEditor(0)) && grid->UpperEditor(0)->isVisible());
    EXPECT_TRUE(Edit(grid->LowerEditor(0)) && grid->LowerEditor(0)->isVisible());
    ASSERT_TRUE(DateEdit(grid->UpperEditor(1)) && DateEdit(grid->LowerEditor(1)));
    EXPECT_FALSE(DateEdit(grid->UpperEditor(1))->WithNow());
    EXPECT_TRUE(grid->UpperEditor(1)->isVisible() && grid->LowerEditor(1)->isVisible());
    ASSERT_TRUE(DateEdit(grid->UpperEditor(2)));
    EXPECT_TRUE(DateEdit(grid->UpperEditor(2))->WithNow());
    // Text: the condition button above the value editor.
    EXPECT_TRUE(grid->ConditionButton(3)->isVisible());
    EXPECT_EQ(grid->ConditionButton(3)->text(), "avand inclus");
    EXPECT_FALSE(grid->UpperEditor(3)->isVisible());
    EXPECT_TRUE(grid->LowerEditor(3)->isVisible());
    // Float: one editor only.
    EXPECT_FALSE(grid->UpperEditor(4)->isVisible());
    EXPECT_TRUE(grid->LowerEditor(4)->isVisible());
    EXPECT_FALSE(grid->ConditionButton(4)->isVisible());
    // Under the titles: 3 pixels in, the upper row at 0 and the lower at 16.
    EXPECT_EQ(grid->LowerEditor(0)->x(), Left(0) + 3);
    EXPECT_EQ(grid->LowerEditor(0)->y(), 16);
    EXPECT_EQ(grid->UpperEditor(0)->y(), 0);
    EXPECT_EQ(grid->LowerEditor(0)->width(), grid->DBGrid()->columnWidth(0) - 2);
}

TEST_F(FilterGridTest, EditorsFollowColumnWidthsAndScrolling)
{
    grid->DBGrid()->setColumnWidth(0, 140);
    Settle();
    EXPECT_EQ(grid->LowerEditor(0)->width(), 138);
    EXPECT_EQ(grid->LowerEditor(1)->x(), Left(1) + 3);
    for (int c = 0; c < 6; ++c)
        grid->DBGrid()->setColumnWidth(c, 200);
    Settle();
    grid->DBGrid()->horizontalScrollBar()->setValue(420);
    Settle();
    // Columns 0 and 1 are out of view now; column 3 follows its title.
    EXPECT_FALSE(grid->LowerEditor(0)->isVisible());
    EXPECT_FALSE(grid->LowerEditor(1)->isVisible());
    EXPECT_TRUE(grid->LowerEditor(3)->isVisible());
    EXPECT_EQ(grid->LowerEditor(3)->x(), Left(3) + 3);
}

TEST_F(FilterGridTest, ConditionButtonCyclesAndHidesTheValueForEmptyConditions)
{
    QToolButton* button = grid->ConditionButton(3);
    QStringList seen;
    for (int i = 0; i < 6; ++i) {
        QTest::mouseClick(button, Qt::LeftButton);
        seen << button->text();
        EXPECT_EQ(grid->LowerEditor(3)->isVisible(), ConditionNeedsValue(button->text())) << i;
    }
    EXPECT_EQ(seen, QStringList({"terminadu-se cu", "diferit de", "vid", "non vid", "incepand cu", "avand inclus"}));
}

TEST_F(FilterGridTest, TypedFiltersApplyWithEnterAndEscapeCancels)
{
    QTest::keyClicks(grid->UpperEditor(0), "2");
    QTest::keyClicks(grid->LowerEditor(0), "12");
    QTest::keyClick(grid->LowerEditor(0), Qt::Key_Return);
    EXPECT_EQ(Codes(), QStringList({"2", "3", "4", "12"}));
    QTest::keyClicks(grid->LowerEditor(3), "o'n");
    QTest::keyClick(grid->LowerEditor(3), Qt::Key_Return);
    EXPECT_EQ(Codes(), QStringList({"3"}));
    EXPECT_EQ(grid->FiltruLoc(), "(((Cod >= 2) and (Cod <= 12))) AND ((LOWER(Denumire) LIKE '%o''n%'))");
    QTest::keyClick(grid->LowerEditor(3), Qt::Key_Escape);
    EXPECT_EQ(Codes().size(), 5);
    EXPECT_EQ(Edit(grid->LowerEditor(0))->text(), "");
}

TEST_F(FilterGridTest, DecimalCommaNumberFilter)
{
    ScopedDecimalSeparator comma(u',');
    QTest::keyClicks(grid->LowerEditor(4), "10,25");
    QTest::keyClick(grid->LowerEditor(4), Qt::Key_Return);
    EXPECT_EQ(Codes(), QStringList({"12"}));
}

TEST_F(FilterGridTest, MonthSelectionTakesTheWholeMonthOnly)
{
    grid->SeteazaData(3, 2024, "Moment");
    EXPECT_EQ(Codes(), QStringList({"2", "3", "12"}));
    grid->DeseteazaData("Moment");
    grid->SeteazaData(3, 2024, "Data");
    EXPECT_EQ(Codes(), QStringList({"2", "3", "12"}));
    grid->DeseteazaData("Data");
    EXPECT_EQ(Codes().size(), 5);
}

TEST_F(FilterGridTest, SortingByTitleClicks)
{
    QHeaderView* header = grid->DBGrid()->horizontalHeader();
    const auto click = [&](int column, Qt::KeyboardModifiers modifiers = {}) {
        const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers, at);
    };
    click(4);
    EXPECT_EQ(grid->IndexFieldNames(), "Grosime");
    click(0, Qt::ControlModifier);
    EXPECT_EQ(grid->IndexFieldNames(), "Grosime;Cod");
    click(3);
    EXPECT_EQ(grid->IndexFieldNames(), "Denumire");
    EXPECT_EQ(Codes(), QStringList({"12", "3", "1", "4", "2"}));
    click(3); // the sorted column again: no sort
    EXPECT_EQ(grid->IndexFieldNames(), "");
}

TEST_F(FilterGridTest, ColumnChooserHidesAColumnAndCancelDiscards)
{
    grid->ShowColumnChooser();
    TKVCheckListBox* list = grid->ColumnChooserList();
    ASSERT_EQ(list->count(), 6);
    const QList<QListWidgetItem*> found = list->findItems("Grosime", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    found[0]->setCheckState(Qt::Unchecked);
    grid->ColumnChooserOK();
    Settle();
    EXPECT_TRUE(grid->DBGrid()->isColumnHidden(4));
    EXPECT_FALSE(grid->LowerEditor(4)->isVisible());
    EXPECT_EQ(grid->GetUserHidenColumns(), "Grosime");

    grid->ShowColumnChooser();
    list->findItems("Cod", Qt::MatchExactly)[0]->setCheckState(Qt::Unchecked);
    grid->ColumnChooserCancel();
    EXPECT_FALSE(grid->DBGrid()->isColumnHidden(0));
    EXPECT_TRUE(grid->DBGrid()->isColumnHidden(4));
}

TEST_F(FilterGridTest, ProgramHiddenColumnStaysHiddenAndIsNeverOffered)
{
    grid->HideColumn("tip"); // spelled otherwise than the field
    grid->Close();
    grid->Open();
    EXPECT_TRUE(grid->DBGrid()->isColumnHidden(5));
    grid->ShowColumnChooser();
    EXPECT_TRUE(grid->ColumnChooserList()->findItems("Tip", Qt::MatchExactly).isEmpty());
    grid->ColumnChooserOK();
    EXPECT_EQ(grid->GetUserHidenColumns(), "");
    EXPECT_TRUE(grid->DBGrid()->isColumnHidden(5));
}

TEST_F(FilterGridTest, BadFreeFilterLineKeepsTheFilterAndShowsOneMessage)
{
    ScriptedUserPrompt prompt;
    prompt.Answer(TMsgResult::OK);
    grid->SetFiltruAvansat(true);
    grid->EditFiltruAvansat()->setText("Cod = ");
    QTest::keyClick(grid->EditFiltruAvansat(), Qt::Key_Return);
    EXPECT_EQ(prompt.Messages().size(), 1);
    EXPECT_EQ(Codes().size(), 5);
    grid->EditFiltruAvansat()->setText("Cod > 3");
    QTest::keyClick(grid->EditFiltruAvansat(), Qt::Key_Return);
    EXPECT_EQ(Codes(), QStringList({"4", "12"}));
}

TEST_F(FilterGridTest, RecordLimitAndDuplicates)
{
    EXPECT_EQ(grid->NrArticoleMax(), 0);
    grid->ArticoleMax()->setText("abc");
    EXPECT_EQ(grid->NrArticoleMax(), 100);
    grid->SetNrArticoleMax(5);
    grid->VerificaArticoleMax();
    EXPECT_TRUE(grid->ArticoleMaxPanel()->isVisible());
    grid->SetNrArticoleMax(6);
    grid->VerificaArticoleMax();
    EXPECT_FALSE(grid->ArticoleMaxPanel()->isVisible());

    grid->OrderBy("Grosime");
    query->First();
    grid->FindNextDuplicate(); // 4, 4.5, 6 ... no equal neighbours
    EXPECT_TRUE(query->Eof() || query->RecNo() == query->RecordCount());
}

TEST_F(FilterGridTest, ReopeningKeepsTypedValuesAndClosingClearsThem)
{
    QTest::keyClicks(grid->LowerEditor(0), "12");
    QTest::mouseClick(grid->ConditionButton(3), Qt::LeftButton);
    QTest::keyClick(grid->LowerEditor(0), Qt::Key_Return);
    ASSERT_EQ(Codes(), QStringList({"12"}));
    grid->Open(); // already open: nothing is cleared or applied again
    EXPECT_EQ(Edit(grid->LowerEditor(0))->text(), "12");
    EXPECT_EQ(grid->ConditionButton(3)->text(), "terminadu-se cu");
    EXPECT_EQ(Codes(), QStringList({"12"}));
    grid->Close();
    grid->Open();
    EXPECT_EQ(Edit(grid->LowerEditor(0))->text(), "");
    EXPECT_EQ(grid->ConditionButton(3)->text(), "avand inclus");
    EXPECT_EQ(Codes().size(), 5);
}

TEST_F(FilterGridTest, TheClickEndingAColumnDragDoesNotSort)
{
    grid->DBGrid()->horizontalHeader()->moveSection(0, 2);
    grid->GridTitleClick(4, false);
    EXPECT_EQ(grid->IndexFieldNames(), "");
    Settle();
    grid->GridTitleClick(4, false);
    EXPECT_EQ(grid->IndexFieldNames(), "Grosime");
}

TEST_F(FilterGridTest, EventsGetBothTextsAndMayLeaveFilteringToTheForm)
{
    QString local, withParams;
    QVariantList params;
    int after = 0;
    grid->InainteDeFiltrare = [&](TDBGridFilter&, const QString& f, const QString& fp, const QVariantList& p,
                                  bool& filterHere) {
        local = f;
        withParams = fp;
        params = p;
        filterHere = false;
    };
    grid->DupaFiltrare = [&](TDBGridFilter&, const QString&, const QString&, const QVariantList&) { ++after; };
    QTest::keyClicks(grid->LowerEditor(3), "Ab");
    QTest::keyClick(grid->LowerEditor(3), Qt::Key_Return);
    EXPECT_EQ(local, "(LOWER(Denumire) LIKE N'%ab%')");
    EXPECT_EQ(withParams, "(LOWER(Denumire) LIKE :1000)");
    EXPECT_EQ(params, QVariantList({1000, "%ab%"}));
    EXPECT_EQ(after, 1);
    EXPECT_EQ(Codes().size(), 5);
    EXPECT_FALSE(query->Filtered());
}

TEST_F(FilterGridTest, ExtraFilterJoinsTheEditorsFilter)
{
    QTest::keyClicks(grid->LowerEditor(3), "float");
    QTest::keyClick(grid->LowerEditor(3), Qt::Key_Return);
    grid->SetFiltruSuplimentar("Cod > 1");
    EXPECT_EQ(query->Filter(), "((LOWER(Denumire) LIKE '%float%')) and (Cod > 1)");
    EXPECT_EQ(Codes(), QStringList({"3"}));
    EXPECT_EQ(grid->EditFiltruAvansat()->text(), query->Filter());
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
    grid->ImageListOrd = marker;
    grid->OrderBy("Grosime;Cod");
    QTest::keyClicks(grid->LowerEditor(3), "a");
    QTest::keyClick(grid->LowerEditor(3), Qt::Key_Return);
    Settle();
    const QImage image = grid->grab().toImage();
    EXPECT_EQ(image.width(), 640);
    const QString out = QStringLiteral(VITRALO_BINARY_DIR "/screenshots");
    QDir().mkpath(out);
    EXPECT_TRUE(image.save(out + "/filter-grid.png"));
}

} // namespace
} // namespace vitralo
