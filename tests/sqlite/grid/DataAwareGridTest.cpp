// The grid over an SQL query as the windows use it: row-buffered editing, the
// view and the cursor moving together, and what survives a refresh.

#include "platform/dataset/DataSetModel.h"
#include "platform/sqldataset/SqlQuery.h"
#include "shared/controls/grid/DBGrid.h"
#include "shared/controls/grid/DBNavigator.h"
#include "support/DatabaseTestSupport.h"
#include "support/ScriptedUi.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace vitralo::testing {
namespace {

class DataAwareGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        FDatabase = std::make_unique<TTestDatabase>(TServerKind::SQLite);
        VITRALO_OPEN_TEST_DATABASE(*FDatabase);
        TSqlConnection& c = Conn();
        c.ExecSQL("CREATE TABLE Linii (ID INTEGER PRIMARY KEY AUTOINCREMENT, Cod VARCHAR(10) NOT NULL, "
                  "X INTEGER, Y INTEGER)");
        c.ExecSQL("CREATE UNIQUE INDEX Linii_Cod ON Linii (Cod)");
        // Y runs against the codes, so a sort by Y turns the rows around.
        int y = 4;
        for (const char* cod : {"A", "B", "C", "D"})
            c.ExecSQL("INSERT INTO Linii (Cod, X, Y) VALUES (?, 100, ?)", {QString::fromLatin1(cod), y--});
        Query = std::make_unique<TSqlQuery>(&c, "uqLinii");
        Query->SetSQL("SELECT * FROM Linii");
        Query->KeyFields = "ID";
        Query->AfterPost = [this](TDataSet&) { ++Posts; };
        Query->AfterScroll = [this](TDataSet&) { ++Scrolls; };
        Query->Open();
        Query->FieldByName("ID").SetVisible(false);
        Grid = std::make_unique<TDBGrid>();
        Grid->Prompt = &Prompt;
        Grid->SetDataSet(Query.get());
        Grid->SetReadOnly(false);
        Grid->resize(500, 300);
        Grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Grid.get()));
        Grid->setFocus();
    }
    void TearDown() override
    {
        Grid.reset();
        Query.reset();
        FDatabase.reset();
    }

    TSqlConnection& Conn() { return FDatabase->Connection(); }
    int Count(const QString& where = "1=1")
    {
        return Conn().ExecScalar("SELECT COUNT(*) FROM Linii WHERE " + where).toInt();
    }
    int Column(const char* name) const { return Grid->ColumnByFieldName(QString::fromLatin1(name)); }
    QString Cell(int row, const char* name) const { return Grid->model()->index(row, Column(name)).data().toString(); }
    int LastRow() const { return Grid->model()->rowCount() - 1; }

    // Types into a cell through its editor; Return commits it (the view does so after the event).
    void Type(int row, const char* name, const QString& text, Qt::Key end = Qt::Key_Return)
    {
        const QModelIndex cell = Grid->model()->index(row, Column(name));
        Grid->setCurrentIndex(cell);
        Grid->edit(cell);
        // A number already in the cell is edited in a spin box, anything else in a line.
        QWidget* editor = QApplication::focusWidget();
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(editor))
            spin->selectAll();
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->selectAll();
        else
            FAIL() << "no editor in " << name;
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, end);
        QApplication::processEvents();
    }
    void Key(Qt::Key key)
    {
        QTest::keyClick(Grid.get(), key);
        QApplication::processEvents();
    }
    void Click(int row, const char* name)
    {
        const QRect cell = Grid->visualRect(Grid->model()->index(row, Column(name)));
        QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, cell.center());
        QApplication::processEvents();
    }

    ScriptedUserPrompt Prompt;
    std::unique_ptr<TSqlQuery> Query;
    std::unique_ptr<TDBGrid> Grid;
    int Posts = 0;
    int Scrolls = 0;

private:
    std::unique_ptr<TTestDatabase> FDatabase;
};

TEST_F(DataAwareGrid, ANewLineTypedCellByCellIsPostedOnceWhenTheRowIsLeft)
{
    Query->Last();
    QSignalSpy resets(Grid->model(), &QAbstractItemModel::modelReset);
    Key(Qt::Key_Down);
    ASSERT_EQ(Query->State(), dsInsert) << "Down on the last row appends";
    ASSERT_EQ(Grid->model()->rowCount(), 5) << "the new record is shown as a row";
    EXPECT_EQ(Grid->currentIndex().row(), 4);

    Type(4, "Cod", "E");
    Type(4, "X", "300");
    EXPECT_EQ(Posts, 0) << "nothing is posted while the row is being typed";
    EXPECT_EQ(Count(), 4);
    EXPECT_EQ(Cell(4, "Cod"), "E");
    EXPECT_EQ(Cell(4, "X"), "300");

    Key(Qt::Key_Up);
    EXPECT_EQ(Posts, 1);
    EXPECT_EQ(Query->State(), dsBrowse);
    EXPECT_EQ(Count("Cod = 'E' AND X = 300 AND Y IS NULL"), 1);
    EXPECT_EQ(Grid->model()->rowCount(), 5);
    EXPECT_EQ(Grid->currentIndex().row(), 3);
    EXPECT_EQ(Query->FieldByName("Cod").AsString(), "D");
    EXPECT_EQ(resets.count(), 0) << "inserting and posting touch only their row";
}

TEST_F(DataAwareGrid, EnterInTheLastColumnPostsAndDownOnAnUntouchedNewRowAddsNoOther)
{
    Query->Last();
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    EXPECT_EQ(Grid->model()->rowCount(), 5) << "an untouched new row stays the only one";
    Type(4, "Cod", "E");
    Type(4, "Y", "7");
    EXPECT_EQ(Posts, 1) << "Enter past the last column posts";
    EXPECT_EQ(Count("Cod = 'E' AND Y = 7"), 1);

    // Insert puts a new row before the current one; leaving it untouched drops it.
    Grid->setCurrentIndex(Grid->model()->index(1, Column("X")));
    Key(Qt::Key_Insert);
    ASSERT_EQ(Query->State(), dsInsert);
    EXPECT_EQ(Grid->currentIndex().row(), 1);
    EXPECT_EQ(Cell(2, "Cod"), "B");
    Key(Qt::Key_Down);
    EXPECT_EQ(Query->State(), dsBrowse);
    EXPECT_EQ(Grid->model()->rowCount(), 5);
    EXPECT_EQ(Posts, 1);
}

TEST_F(DataAwareGrid, EscapeCancelsAnInsertAndAnEdit)
{
    Query->Last();
    Key(Qt::Key_Down);
    Type(4, "Cod", "E", Qt::Key_Escape);
    EXPECT_EQ(Query->State(), dsBrowse) << "Esc in the cell's editor";
    EXPECT_EQ(Grid->model()->rowCount(), 4);

    Key(Qt::Key_Down);
    Type(4, "Cod", "E");
    Key(Qt::Key_Escape);
    EXPECT_EQ(Query->State(), dsBrowse) << "Esc on the grid";
    EXPECT_EQ(Grid->model()->rowCount(), 4);

    Type(1, "X", "999");
    EXPECT_EQ(Query->State(), dsEdit);
    EXPECT_EQ(Cell(1, "X"), "999");
    Key(Qt::Key_Escape);
    EXPECT_EQ(Query->State(), dsBrowse);
    EXPECT_EQ(Cell(1, "X"), "100");
    EXPECT_EQ(Posts, 0);
    EXPECT_EQ(Count("X = 100"), 4);
}

TEST_F(DataAwareGrid, AFailedPostKeepsTheRowItsTypedValuesAndTheMessage)
{
    Query->Last();
    Key(Qt::Key_Down);
    Type(4, "Cod", "B");
    Type(4, "X", "5");
    Prompt.Answer(TMsgResult::OK);
    Click(0, "Cod");
    EXPECT_EQ(Prompt.Messages(), QStringList {"Key violation."});
    EXPECT_EQ(Query->State(), dsInsert);
    EXPECT_EQ(Grid->model()->rowCount(), 5);
    EXPECT_EQ(Grid->currentIndex().row(), 4) << "the view goes back to the row that failed";
    EXPECT_EQ(Cell(4, "Cod"), "B");
    EXPECT_EQ(Cell(4, "X"), "5");

    Type(4, "Cod", "F");
    Click(0, "Cod");
    EXPECT_EQ(Count("Cod = 'F' AND X = 5"), 1);
    EXPECT_EQ(Query->FieldByName("Cod").AsString(), "A");

    // An edit of an existing row fails the same way.
    Type(2, "Cod", "A");
    Prompt.Answer(TMsgResult::OK);
    Key(Qt::Key_Up);
    EXPECT_EQ(Prompt.Messages().size(), 2);
    EXPECT_EQ(Query->State(), dsEdit);
    EXPECT_EQ(Cell(2, "Cod"), "A");
    EXPECT_EQ(Grid->currentIndex().row(), 2);
}

TEST_F(DataAwareGrid, ClicksMoveTheDataSetAndDataSetMovesMoveTheGrid)
{
    Scrolls = 0;
    Click(2, "X");
    EXPECT_EQ(Query->RecNo(), 3);
    EXPECT_EQ(Scrolls, 1) << "AfterScroll once per click";

    ASSERT_TRUE(Query->Locate("Cod", "D"));
    EXPECT_EQ(Grid->currentIndex().row(), 3);
    EXPECT_EQ(Grid->currentIndex().column(), Column("X")) << "the column stays";
    Query->First();
    EXPECT_EQ(Grid->currentIndex().row(), 0);
    Query->Next();
    EXPECT_EQ(Grid->currentIndex().row(), 1);

    // A sort and a filter move the view with the record.
    Query->SetIndexFieldNames("Y");
    EXPECT_EQ(Query->FieldByName("Cod").AsString(), "B");
    EXPECT_EQ(Grid->currentIndex().row(), Query->RecNo() - 1);
    Query->SetFilter("Cod <> 'D'");
    Query->SetFiltered(true);
    EXPECT_EQ(Grid->currentIndex().row(), Query->RecNo() - 1);
    EXPECT_EQ(Grid->model()->index(Grid->currentIndex().row(), Column("Cod")).data().toString(), "B");
}

TEST_F(DataAwareGrid, ARefreshKeepsTheCurrentRecordAndColumn)
{
    Click(2, "Y");
    Conn().ExecSQL("INSERT INTO Linii (Cod, X, Y) VALUES ('0', 1, 1)");
    Query->SetIndexFieldNames("Cod");
    Query->Refresh();
    EXPECT_EQ(Grid->model()->rowCount(), 5);
    EXPECT_EQ(Query->FieldByName("Cod").AsString(), "C");
    EXPECT_EQ(Grid->currentIndex().row(), 3) << "the record moved down by the new one before it";
    EXPECT_EQ(Grid->currentIndex().column(), Column("Y"));
    EXPECT_TRUE(Grid->selectionModel()->isRowSelected(3, {}));
}

QStringList Codes(TDataSet& data, const std::vector<qint64>& bookmarks)
{
    QStringList codes;
    const TBookmark here = data.GetBookmark();
    for (qint64 bookmark : bookmarks) {
        data.GotoBookmark(bookmark);
        codes << data.FieldByName("Cod").AsString();
    }
    data.GotoBookmark(here);
    return codes;
}

TEST_F(DataAwareGrid, ThreeSelectedRowsSurviveARefreshAFilterAndASortAsBookmarks)
{
    Grid->SetMultiSelect(true);
    Click(0, "Cod");
    QTest::mouseClick(Grid->viewport(), Qt::LeftButton, Qt::ControlModifier,
        Grid->visualRect(Grid->model()->index(2, Column("Cod"))).center());
    QTest::mouseClick(Grid->viewport(), Qt::LeftButton, Qt::ControlModifier,
        Grid->visualRect(Grid->model()->index(3, Column("Cod"))).center());
    ASSERT_EQ(Codes(*Query, Grid->SelectedRows()), QStringList({"A", "C", "D"}));
    EXPECT_EQ(Query->FieldByName("Cod").AsString(), "D") << "the click moved the cursor";

    Conn().ExecSQL("INSERT INTO Linii (Cod, X, Y) VALUES ('BB', 1, 1)");
    Conn().ExecSQL("UPDATE Linii SET X = 5 WHERE Cod = 'C'");
    Query->SetIndexFieldNames("Cod");
    Query->Refresh();
    ASSERT_EQ(Grid->model()->rowCount(), 5);
    EXPECT_EQ(Codes(*Query, Grid->SelectedRows()), QStringList({"A", "C", "D"}));
    EXPECT_EQ(Grid->selectionModel()->selectedRows().size(), 3);
    EXPECT_TRUE(Grid->selectionModel()->isRowSelected(3, {})) << "C is now the fourth row";

    Query->SetFilter("Cod <> 'C'");
    Query->SetFiltered(true);
    EXPECT_EQ(Codes(*Query, Grid->SelectedRows()), QStringList({"A", "D"}));
    Query->SetFiltered(false);
    EXPECT_EQ(Codes(*Query, Grid->SelectedRows()), QStringList({"A", "C", "D"})) << "hidden, not forgotten";
    Query->SetIndexFieldNames("Y");
    EXPECT_EQ(Codes(*Query, Grid->SelectedRows()), QStringList({"D", "C", "A"})) << "in the grid's order";

    Grid->ClearSelectedRows();
    EXPECT_TRUE(Grid->SelectedRows().empty());
    EXPECT_TRUE(Grid->selectionModel()->selectedRows().isEmpty());
}

TEST_F(DataAwareGrid, NavigatorButtonsEachDoTheirOneThing)
{
    TDBNavigator navigator;
    navigator.Prompt = &Prompt;
    navigator.SetDataSet(Query.get());
    navigator.SetVisibleButtons(TNavigateBtn::nbInsert | TNavigateBtn::nbDelete | TNavigateBtn::nbCancel);
    EXPECT_FALSE(navigator.Button(TNavigateBtn::nbFirst)->isVisibleTo(&navigator));
    EXPECT_TRUE(navigator.Button(TNavigateBtn::nbDelete)->isVisibleTo(&navigator));
    auto press = [&](TNavigateBtn button) {
        navigator.BtnClick(button);
        QApplication::processEvents();
    };

    Query->First();
    EXPECT_FALSE(navigator.Button(TNavigateBtn::nbPrior)->isEnabled());
    EXPECT_FALSE(navigator.Button(TNavigateBtn::nbPost)->isEnabled());
    press(TNavigateBtn::nbLast);
    EXPECT_EQ(Query->RecNo(), 4);
    EXPECT_EQ(Grid->currentIndex().row(), 3);
    EXPECT_FALSE(navigator.Button(TNavigateBtn::nbNext)->isEnabled());
    press(TNavigateBtn::nbPrior);
    EXPECT_EQ(Query->RecNo(), 3);
    press(TNavigateBtn::nbFirst);
    EXPECT_EQ(Query->RecNo(), 1);
    press(TNavigateBtn::nbNext);
    EXPECT_EQ(Query->RecNo(), 2);

    press(TNavigateBtn::nbEdit);
    EXPECT_EQ(Query->State(), dsEdit);
    EXPECT_TRUE(navigator.Button(TNavigateBtn::nbPost)->isEnabled());
    Query->FieldByName("X").SetAsInteger(1);
    press(TNavigateBtn::nbCancel);
    EXPECT_EQ(Query->State(), dsBrowse);
    EXPECT_EQ(Query->FieldByName("X").AsInteger(), 100);

    press(TNavigateBtn::nbInsert);
    ASSERT_EQ(Query->State(), dsInsert);
    EXPECT_EQ(Grid->model()->rowCount(), 5);
    EXPECT_EQ(Grid->currentIndex().row(), 1);
    Query->FieldByName("Cod").SetAsString("A");
    Prompt.Answer(TMsgResult::OK);
    press(TNavigateBtn::nbPost);
    EXPECT_EQ(Prompt.Messages(), QStringList {"Key violation."});
    EXPECT_EQ(Query->State(), dsInsert);
    Query->FieldByName("Cod").SetAsString("N");
    press(TNavigateBtn::nbPost);
    EXPECT_EQ(Count("Cod = 'N'"), 1);

    Prompt.Answer(TMsgResult::Cancel);
    press(TNavigateBtn::nbDelete);
    EXPECT_EQ(Count("Cod = 'N'"), 1) << "not deleted when the question is declined";
    Prompt.Answer(TMsgResult::OK);
    press(TNavigateBtn::nbDelete);
    EXPECT_EQ(Count("Cod = 'N'"), 0);
    EXPECT_EQ(Prompt.Calls().back().text, QString::fromUtf8("Ștergeți înregistrarea?"));
    EXPECT_EQ(Prompt.Calls().back().buttons, TMsgButtons::OKCancel);
    EXPECT_EQ(Grid->model()->rowCount(), 4);

    Conn().ExecSQL("INSERT INTO Linii (Cod) VALUES ('R')");
    press(TNavigateBtn::nbRefresh);
    EXPECT_EQ(Grid->model()->rowCount(), 5);
    EXPECT_EQ(Prompt.UnusedAnswers(), 0);
}

} // namespace
} // namespace vitralo::testing
