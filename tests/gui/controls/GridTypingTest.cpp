// A grid met for the first time, with no layout stored: columns wide enough
// for their titles and values, the columns a user types first, and the cursor
// where typing a new row starts.
#include "platform/dataset/MemDataSet.h"
#include "platform/ini/MemIniFile.h"
#include "shared/controls/grid/DBGrid.h"
#include "shared/controls/grid/DBGridFilter.h"
#include "shared/controls/layout/LayoutKeys.h"
#include "shared/controls/layout/LayoutPersistence.h"
#include "support/QtMessageWatch.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vitralo {
namespace {

class GridTyping : public ::testing::Test {
protected:
    void SetUp() override
    {
        CaleIniProgram = Dir.path() + "/";
        NumeIniProgram = "Vitralo";
        Stock.FieldDefs().Add("ID", ftInteger);
        Stock.FieldDefs().Add("Cod", ftWideString, 30);
        Stock.FieldDefs().Add("ProcentPIERDERE", ftFloat);
        Stock.FieldDefs().Add("X", ftInteger);
        Stock.FieldDefs().Add("Y", ftInteger);
        Stock.FieldDefs().Add("CategorieConsum", ftWideString, 30);
        Stock.CreateDataSet();
        const QVariantList rows[] = {{1, "G4", 0.5, 3210, 2250, "Geam"}, {2, "G4L", 1.25, 600, 400, "Geam Low-E"}};
        for (const QVariantList& row : rows) {
            Stock.Append();
            for (int i = 0; i < row.size(); ++i)
                Stock.Fields(i).SetValue(row[i]);
            Stock.Post();
        }
        Stock.First();
        // A grid inside a window being built: not shown, its own size still the default.
        Window.resize(1200, 500);
        auto* layout = new QVBoxLayout(&Window);
        Grid = new TDBGrid(&Window);
        Grid->setObjectName("dbgStoc");
        layout->addWidget(Grid);
        Grid->SetReadOnly(false);
    }
    void TearDown() override
    {
        CaleIniProgram.clear();
        NumeIniProgram.clear();
        EXPECT_TRUE(StrayEditors.Caught().isEmpty()) << StrayEditors.Lines();
    }
    // Keys as a user types them: each to whatever has the focus (the cell's editor once it opened).
    static void Type(const QString& text)
    {
        for (const QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    int TextWidth(const QFont& font, const QString& text) const { return QFontMetrics(font).horizontalAdvance(text); }

    // Every cell editor is closed once, by the grid that opened it.
    const testing::QtMessageWatch StrayEditors {testing::EditorOfAnotherView};
    QTemporaryDir Dir;
    TMemDataSet Stock {"cdsStoc"};
    QWidget Window;
    TDBGrid* Grid = nullptr;
};

TEST_F(GridTyping, WithoutAStoredLayoutColumnsFitTheirTitlesAndValues)
{
    Grid->DefaultColumnOrder = {"Cod", "X", "Y"};
    Grid->SetDataSet(&Stock);
    RefaceSetariDbGridImplicit(*Grid);
    EXPECT_EQ(Grid->DisplayOrder(), std::vector<int>({1, 3, 4, 0, 2, 5}));
    const QFont title = Grid->horizontalHeader()->font();
    for (int column = 0; column < Grid->ColumnCount(); ++column) {
        SCOPED_TRACE(Grid->ColumnFieldName(column).toStdString());
        EXPECT_GT(Grid->columnWidth(column), TextWidth(title, Grid->ColumnFieldName(column)));
        for (int row = 0; row < Grid->model()->rowCount(); ++row)
            EXPECT_GT(Grid->columnWidth(column), TextWidth(Grid->font(), Grid->model()->index(row, column).data().toString()));
        EXPECT_LE(Grid->columnWidth(column), 300);
    }
    // A sheet size typed later fits the narrow-titled column too.
    EXPECT_GT(Grid->columnWidth(3), TextWidth(Grid->font(), "32100"));
}

TEST_F(GridTyping, StoredWidthsAreKeptBeforeTheGridIsShown)
{
    {
        TMemIniFile ini(ProgramIniFile());
        ini.WriteString("dbgStoc", "dbgStocColumn0FieldName", "Cod");
        ini.WriteInteger("dbgStoc", "dbgStocColumn0Width", 150);
        ini.WriteString("dbgStoc", "dbgStocColumn1FieldName", "X");
        ini.WriteInteger("dbgStoc", "dbgStocColumn1Width", 90);
        ini.UpdateFile();
    }
    Grid->DefaultColumnOrder = {"Y"};
    Grid->SetDataSet(&Stock);
    RefaceSetariDbGridImplicit(*Grid);
    EXPECT_EQ(Grid->columnWidth(1), 150);
    EXPECT_EQ(Grid->columnWidth(3), 90);
    // The stored order first; the preferred column only among the others.
    EXPECT_EQ(Grid->DisplayOrder(), std::vector<int>({1, 3, 4, 0, 2, 5}));
}

TEST_F(GridTyping, ANewRowIsTypedFromItsFirstTypedColumn)
{
    Grid->DefaultColumnOrder = {"Cod", "X", "Y"};
    Grid->FirstTypedField = "X";
    Grid->SetDataSet(&Stock);
    RefaceSetariDbGridImplicit(*Grid);
    Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    Grid->setFocus();
    Grid->setCurrentIndex(Grid->model()->index(0, 0));

    const struct {
        const char* how;
        std::function<void()> insert;
    } ways[] = {
        {"Insert", [this] { QTest::keyClick(Grid, Qt::Key_Insert); }},
        {"Down past the last row",
            [this] {
                Grid->setCurrentIndex(Grid->model()->index(Grid->model()->rowCount() - 1, 1));
                QTest::keyClick(Grid, Qt::Key_Down);
            }},
        {"a button beside the grid",
            [this] {
                Window.setFocus();
                Stock.Append();
                Grid->BeginTyping();
            }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        const int rows = Stock.RecordCount();
        way.insert();
        ASSERT_EQ(Stock.State(), dsInsert);
        EXPECT_TRUE(Grid->hasFocus());
        EXPECT_EQ(Grid->ColumnFieldName(Grid->currentIndex().column()), "X");
        // Typing goes into the new row's X, Tab on to Y.
        Type("1200");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Type("800");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The editor hands its text over from the event loop.
        QApplication::processEvents();
        EXPECT_EQ(Stock.FieldByName("X").AsInteger(), 1200);
        EXPECT_EQ(Stock.FieldByName("Y").AsInteger(), 800);
        Stock.Post();
        EXPECT_EQ(Stock.RecordCount(), rows + 1);
        Grid->setCurrentIndex(Grid->model()->index(0, 0));
    }
}

// A form acting on Enter in the grid (a key filter of its own) finds the typed
// text in the record already; so does one acting while the editor is open.
TEST_F(GridTyping, AFormTakesTheTypedCellAtOnce)
{
    class TEnterFilter : public QObject {
    public:
        std::function<void()> OnEnter;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return)
                OnEnter();
            return QObject::eventFilter(watched, event);
        }
    } form;
    Grid->SetDataSet(&Stock);
    Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    Grid->installEventFilter(&form);
    Grid->setFocus();
    const int x = Grid->ColumnByFieldName("X");

    const struct {
        const char* how;
        std::function<void()> end;
    } ways[] = {
        {"Enter", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }},
        {"a command while typing", [this] { Grid->CommitTypedCell(); }},
    };
    int value = 700;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        const QModelIndex cell = Grid->model()->index(0, x);
        Grid->setCurrentIndex(cell);
        Type(QString::number(++value));
        ASSERT_NE(Grid->indexWidget(cell), nullptr) << "the cell's editor is open";
        int seen = 0;
        form.OnEnter = [&] {
            Grid->CommitTypedCell();
            seen = Stock.FieldByName("X").AsInteger();
        };
        way.end();
        if (seen == 0)
            seen = Stock.FieldByName("X").AsInteger();
        EXPECT_EQ(seen, value);
        EXPECT_EQ(Grid->indexWidget(cell), nullptr) << "and closed";
        QApplication::processEvents();
        Grid->PostRow();
    }
    Grid->removeEventFilter(&form);
}

// Tab walks the cells; Ctrl+Tab takes a keyboard user out of the grid to the
// window's next control, and Ctrl+Shift+Tab back to the control just before
// the grid (a filter grid's "Filtreaza"), the row being typed kept waiting.
TEST(GridLeaving, CtrlTabGoesToTheControlsAroundTheGrid)
{
    for (const bool filtered : {false, true}) {
        SCOPED_TRACE(filtered ? "filter grid" : "bare grid");
        TMemDataSet stock {"cdsStoc"};
        stock.FieldDefs().Add("Cod", ftWideString, 30);
        stock.FieldDefs().Add("X", ftInteger);
        stock.FieldDefs().Add("Y", ftInteger);
        stock.CreateDataSet();
        stock.Append();
        stock.FieldByName("Cod").SetValue("G4");
        stock.Post();
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* before = new QPushButton("+", &window);
        layout->addWidget(before);
        TDBGrid* grid = nullptr;
        if (filtered) {
            auto* filter = new TDBGridFilter(&window);
            layout->addWidget(filter);
            filter->SetCDS(&stock);
            filter->EnableEditing();
            filter->Open();
            grid = filter->DBGrid();
        } else {
            grid = new TDBGrid(&window);
            layout->addWidget(grid);
            grid->SetReadOnly(false);
            grid->SetDataSet(&stock);
        }
        auto* after = new QPushButton("OK", &window);
        layout->addWidget(after);
        grid->FirstTypedField = "Cod";
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, grid->ColumnByFieldName("Cod")));

        QTest::keyClick(grid, Qt::Key_Tab);
        EXPECT_TRUE(grid->hasFocus()) << "Tab alone stays in the grid";
        EXPECT_EQ(grid->ColumnFieldName(grid->currentIndex().column()), "X");

        QTest::keyClick(grid, Qt::Key_Insert);
        ASSERT_EQ(stock.State(), dsInsert);
        for (const char key : {'G', '6'})
            QTest::keyClick(QApplication::focusWidget(), key);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(QApplication::focusWidget(), after);
        EXPECT_EQ(stock.State(), dsInsert) << "the row being typed waits";
        EXPECT_EQ(stock.FieldByName("Cod").AsString(), "G6");

        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QWidget* justBefore = before;
        if (auto* filter = qobject_cast<TDBGridFilter*>(grid->parentWidget()))
            justBefore = filter->ButtonFiltreaza();
        EXPECT_EQ(QApplication::focusWidget(), justBefore);
    }
}

// A grid alone on a tab page (the settings' glass table): Ctrl+Tab turns the
// page as on the other pages instead of leaving for a control off the page.
TEST(GridLeaving, AloneOnATabPageCtrlTabTurnsThePage)
{
    TMemDataSet stock {"cdsStoc"};
    stock.FieldDefs().Add("Cod", ftWideString, 30);
    stock.CreateDataSet();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* pages = new QTabWidget(&window);
    layout->addWidget(pages);
    auto* grid = new TDBGrid;
    grid->SetDataSet(&stock);
    pages->addTab(grid, "Setari Optimizare");
    auto* export_ = new QLineEdit;
    pages->addTab(export_, "Export Consum");
    layout->addWidget(new QPushButton("OK", &window));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(pages->currentIndex(), 1);
}

} // namespace
} // namespace vitralo
