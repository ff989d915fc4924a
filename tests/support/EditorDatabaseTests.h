/*
 * Drives the editor windows with keys, clicks and direct calls, then checks both the editor's
 * query and the stored tables. The fixture connects, seeds fillings and stock, and the tests hand
 * its data module and scripted prompt to the editors they open. Answers to expected messages are
 * queued on the prompt before the step that raises them, and the messages are compared afterwards.
 * The tests are parameterised, so a program that includes them must also instantiate EditorWindows
 * for them to run.
 */
#pragma once
// Test bodies of the stock, fillings, insulating-glass types and users
// editors over the SQL data module, shared by the sqlite and pg test programs
// of the area "editors".

#include "DataModuleFixture.h"
#include "FilterRowControls.h"
#include "ProgramIniScope.h"
#include "ScriptedUi.h"
#include "TypedKeys.h"
#include "app/editors/FormEditStocGeam.h"
#include "app/editors/FormEditareTermopan.h"
#include "app/editors/FormEditareUmpluturi.h"
#include "app/editors/FormEditareUtilizatori.h"
#include "platform/dataset/DataSetModel.h"
#include "shared/controls/combo/KVDBComboBox.h"
#include "shared/controls/grid/DBGrid.h"
#include "shared/controls/grid/DBGridFilter.h"
#include "shared/controls/layout/LayoutKeys.h"
#include "shared/product/PasswordDigest.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vitralo::testing {

// What the user sees, kept beside the build for the documentation.
inline void SaveScreenshot(QWidget& window, const char* name)
{
    window.resize(900, 480);
    // Twice: the filter rows place their editors once the grids are laid out.
    for (int i = 0; i < 2; ++i)
        QApplication::processEvents();
    // Calls the overload that takes an image, so this is no recursion.
    SaveScreenshot(window.grab().toImage(), QString::fromUtf8(name));
}

// Seeds four fillings (two glasses, one spacer, one of another kind) and three stock rows under
// two codes. The tests' expected counts, thicknesses and sums are worked out from these rows, so a
// change here must be carried into them.
class EditorWindows : public DataModuleFixture {
protected:
    void SetUp() override
    {
        DataModuleFixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before the connection is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(Connect());
        TSqlConnection& c = Data().ucVL;
        // Code, name, kind and thickness. The kind decides which lists offer the filling: Geam for
        // glass, TipDist for spacers; F1 belongs to neither.
        const char* umpluturi[][4] = {{"G4", "Float 4", "Geam", "4"}, {"G4L", "Low-E 4", "Geam", "4"},
            {"D16", "Distantier 16", "TipDist", "16"}, {"F1", "Folie", "Altele", "1"}};
        for (const auto& u : umpluturi)
            c.ExecSQL(QStringLiteral("INSERT INTO Umpluturi (Cod_Mag, Denumire, Tip_Profil, Grosime) VALUES (?,?,?,?)"),
                {QString::fromUtf8(u[0]), QString::fromUtf8(u[1]), QString::fromUtf8(u[2]),
                    QString::fromUtf8(u[3]).toDouble()});
        // 4FL has two rows, so filtering by code leaves 2 of 3. The apostrophe in O'X would break
        // a filter that put the code between quotes without escaping it.
        const char* stoc[][5] = {{"4FL", "Float 4", "3210", "2250", "X"}, {"4FL", "Float 4", "1000", "500", ""},
            {"O'X", "Apostrof", "2000", "1000", "X"}};
        for (const auto& s : stoc)
            c.ExecSQL(QStringLiteral("INSERT INTO StocGeam (Cod, Denumire, X, Y, NrBuc, Coala) VALUES (?,?,?,?,?,?)"),
                {QString::fromUtf8(s[0]), QString::fromUtf8(s[1]), QString::fromUtf8(s[2]).toInt(),
                    QString::fromUtf8(s[3]).toInt(), 1, QString::fromUtf8(s[4])});
    }

    TDateGeamSQL& Data() { return *Module; }
    // Reads the tables themselves, so a check does not depend on what an editor's query holds in
    // memory.
    QVariant Scalar(const char* sql) { return Module->ucVL.ExecScalar(QString::fromUtf8(sql)); }

    ScriptedUserPrompt FPrompt;
    // The editors open from the main window, which names the program ini.
    ProgramIniScope FProgramIni;
};

// The form lives in an inner block, so it is destroyed before the last checks look at the state it
// leaves in the shared data module.
TEST_P(EditorWindows, StockFilterSortAndNewRowForTheSelectedGlass)
{
    {
        TFormEditStocGeam form(Data(), FPrompt);
        form.show();
        TSqlQuery& stoc = Data().uqStocGeam;
        SaveScreenshot(form, "stock-editor");
        EXPECT_EQ(stoc.RecordCount(), 3);
        // Names are compared in upper case, so the field's own case does not matter. The loop
        // would pass with no such column; SortKeyColumnsStayHiddenWhateverLayoutWasSaved asserts
        // that there are two.
        for (int c = 0; c < form.Stoc()->ColumnCount(); ++c) {
            const QString name = form.Stoc()->ColumnFieldName(c).toUpper();
            if (name == QStringLiteral("XPLUSY") || name == QStringLiteral("XORIY"))
                EXPECT_TRUE(form.Stoc()->isColumnHidden(c)) << name.toStdString();
        }

        ASSERT_TRUE(stoc.Locate(QStringLiteral("Cod"), QStringLiteral("4FL")));
        // The filter takes its code from the current row, hence the Locate before it.
        form.FiltruDupaCod();
        EXPECT_EQ(stoc.RecordCount(), 2);
        EXPECT_EQ(form.Filtru()->text(), QStringLiteral("Filtru după Cod"));
        // The filter must go first: under the filter for 4FL the O'X row is not there to be
        // located.
        form.Nefiltrat();
        ASSERT_TRUE(stoc.Locate(QStringLiteral("Cod"), QStringLiteral("O'X")));
        form.FiltruDupaCod();
        EXPECT_EQ(stoc.RecordCount(), 1) << "a code with an apostrophe selects its own rows";
        form.Nefiltrat();
        EXPECT_EQ(stoc.RecordCount(), 3);

        form.SortareCodRest();
        EXPECT_EQ(stoc.IndexFieldNames(), QStringLiteral("Cod;Coala;CodRest;X;Y"));
        EXPECT_EQ(form.Sortare()->text(), QStringLiteral("Sortare CodRest"));

        // Only glass fillings are offered.
        EXPECT_EQ(Data().uqUmpluturi.RecordCount(), 2);
        ASSERT_TRUE(Data().uqUmpluturi.Locate(QStringLiteral("Cod_Mag"), QStringLiteral("G4L")));
        // The new stock row takes its code from the current row of the fillings query, here G4L.
        // It starts with a count of 1 and no width, so the test fills in both sizes before
        // posting.
        form.AdaugaRandPentruGeam();
        EXPECT_EQ(stoc.FieldByName(QStringLiteral("COD")).AsString(), QStringLiteral("G4L"));
        EXPECT_EQ(stoc.FieldByName(QStringLiteral("NrBuc")).AsInteger(), 1);
        EXPECT_TRUE(stoc.FieldByName(QStringLiteral("X")).IsNull());
        stoc.FieldByName(QStringLiteral("X")).SetAsInteger(600);
        stoc.FieldByName(QStringLiteral("Y")).SetAsInteger(400);
        EXPECT_TRUE(form.PosteazaEditarea());
    }
    // Left closed and unfiltered for the optimisation window.
    EXPECT_FALSE(Data().uqStocGeam.Active());
    EXPECT_FALSE(Data().uqStocGeam.Filtered());
    EXPECT_FALSE(Data().uqUmpluturi.Filtered());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM StocGeam WHERE Cod = 'G4L' AND NrBuc = 1 AND X = 600").toInt(), 1);
}

TEST_P(EditorWindows, FillingsCopyRowAndCopyDownThroughTheKeys)
{
    TFormEditareUmpluturi form(Data(), FPrompt);
    form.show();
    TSqlQuery& q = Data().uqUmpluturi;
    TDBGrid* grid = form.Grid()->DBGrid();
    SaveScreenshot(form, "fillings-editor");
    ASSERT_TRUE(q.Locate(QStringLiteral("Cod_Mag"), QStringLiteral("D16")));
    // Ctrl+N starts an insert that already holds the current row's values.
    QTest::keyClick(grid, Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(q.State(), dsInsert);
    EXPECT_EQ(q.FieldByName(QStringLiteral("Denumire")).AsString(), QStringLiteral("Distantier 16"));
    // The code must be unique, so the copy needs another one before it can be posted.
    q.FieldByName(QStringLiteral("Cod_Mag")).SetAsString(QStringLiteral("D16B"));
    ASSERT_TRUE(form.PosteazaEditarea());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Umpluturi WHERE Denumire = 'Distantier 16'").toInt(), 2);

    // F12 on the last row changes nothing.
    q.Last();
    const QString last = q.FieldByName(QStringLiteral("Cod_Mag")).AsString();
    // RecNo counts from 1 and the model's rows from 0, hence the subtraction.
    grid->setCurrentIndex(grid->model()->index(q.RecNo() - 1, grid->ColumnByFieldName(QStringLiteral("Grosime"))));
    QTest::keyClick(grid, Qt::Key_F12);
    EXPECT_EQ(q.FieldByName(QStringLiteral("Cod_Mag")).AsString(), last);
    // The seeded thicknesses give 4 + 4 + 16 + 1 = 25, and the copied spacer adds 16, which makes
    // 41. Another sum would mean that F12 had changed a thickness.
    EXPECT_EQ(Scalar("SELECT SUM(Grosime) FROM Umpluturi").toDouble(), 41.0);
}

// A new filling's line ends with its price, the last column the editor asks
// for: Enter there stores the line, so an Escape afterwards throws nothing away.
TEST_P(EditorWindows, EnterOnTheFillingsPriceStoresTheLine)
{
    TFormEditareUmpluturi form(Data(), FPrompt);
    form.show();
    // The keys below go to the application's focus widget, which is null until a window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    TSqlQuery& q = Data().uqUmpluturi;
    TDBGrid* grid = form.Grid()->DBGrid();
    const auto type = [](const QString& text) {
        // The focus widget is looked up again for each key, because opening a cell's editor can
        // move the focus from the grid to the editor.
        for (const QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
    };
    QTest::mouseClick(form.InsertButton(), Qt::LeftButton);
    ASSERT_EQ(q.State(), dsInsert);
    type("G6");
    EXPECT_EQ(q.State(), dsInsert) << "Enter in an earlier column only ends the cell";
    // Jumps straight to the price in the row being inserted; the columns between keep whatever the
    // insert gave them.
    grid->setCurrentIndex(grid->model()->index(grid->currentIndex().row(), grid->ColumnByFieldName("Pret")));
    type("30");
    EXPECT_NE(q.State(), dsInsert) << "stored by the Enter on the price";
    // Escape would cancel a line still being inserted. The count below shows that the row was
    // already stored.
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Umpluturi WHERE Cod_Mag = 'G6' AND Pret = 30").toInt(), 1);
}

TEST_P(EditorWindows, KeyViolationKeepsTheEditorOpenWithTheMessage)
{
    TFormEditareUmpluturi form(Data(), FPrompt);
    form.show();
    TSqlQuery& q = Data().uqUmpluturi;
    q.Insert();
    // G4 is one of the seeded codes, so the post that closing attempts breaks the key.
    q.FieldByName(QStringLiteral("Cod_Mag")).SetAsString(QStringLiteral("G4"));
    FPrompt.Answer(TMsgResult::OK);
    // close() returns false when the window refuses to close, which it must do while the row
    // cannot be stored.
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(FPrompt.Messages(), QStringList {QStringLiteral("Key violation.")});
    EXPECT_EQ(q.FieldByName(QStringLiteral("Cod_Mag")).AsString(), QStringLiteral("G4")) << "the typed value stays";
    // Drops the refused insert, so it is no longer pending when the form is destroyed.
    q.Cancel();
}

TEST_P(EditorWindows, UnitTypeThicknessAndRowCopy)
{
    Data().ucVL.ExecSQL(QStringLiteral("INSERT INTO Termopane (Denumire, CodGeam1, CodGeam2, CodGeam3, CodDist1, "
                                       "CodDist2) VALUES ('Tripan', 'G4', 'G4L', 'G4', 'D16', 'D16')"));
    TFormEditareTermopan form(Data(), FPrompt);
    form.show();
    TSqlQuery& q = Data().uqTermopane;
    ASSERT_EQ(q.RecordCount(), 1);
    SaveScreenshot(form, "unit-types-editor");
    // Three glasses of 4 and two spacers of 16: 4 + 4 + 4 + 16 + 16 = 44.
    EXPECT_EQ(form.GrosimeTip()->text(), QStringLiteral("44"));
    // The first layer offers G4 and G4L. The layer at index 3 is a spacer and offers D16 alone; F1
    // appears in neither list.
    EXPECT_EQ(form.Straturi()[0]->count(), 2) << "glass codes only";
    EXPECT_EQ(form.Straturi()[3]->count(), 1) << "spacer codes only";

    QTest::keyClick(form.Grid()->DBGrid(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(q.State(), dsInsert);
    EXPECT_EQ(q.FieldByName(QStringLiteral("CodGeam2")).AsString(), QStringLiteral("G4L"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("Denumire")).AsString(), QStringLiteral("Tripan"));
    q.FieldByName(QStringLiteral("CodGeam2")).SetAsString(QStringLiteral("NECUNOSCUT"));
    form.CalculeazaGrosimea();
    // A code that is not among the fillings adds nothing, so replacing G4L takes its 4 away: 44 -
    // 4 = 40.
    EXPECT_EQ(form.GrosimeTip()->text(), QStringLiteral("40"));
    q.Cancel();
}

// A type named in the grid gets its layers by keys alone: Ctrl+Tab leaves
// the grid for the first layer, and the layers come before "Inchide".
TEST_P(EditorWindows, UnitTypeLayersFollowTheGridByKeys)
{
    TFormEditareTermopan form(Data(), FPrompt);
    form.show();
    // Focus checks need an active window; without one, focusWidget() is null.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    TDBGrid* grid = form.Grid()->DBGrid();
    QTest::mouseClick(form.InsertButton(), Qt::LeftButton);
    ASSERT_TRUE(grid->hasFocus());
    QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), form.Straturi()[0]);
    // Starts at 1 because Ctrl+Tab has already reached layer 0. The layers must follow one another
    // in the order Straturi() lists them.
    for (size_t i = 1; i < form.Straturi().size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), form.Straturi()[i]) << i;
    }
    // The first Tab lands on the thickness and the second on the close button; only the second
    // stop is checked.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form.CloseButton()) << "past the thickness, then Inchide";
    // The click on the insert button left a new row pending, which is dropped before the form
    // goes.
    form.Query().Cancel();
}

// The types' filter row is walked by Tab right before its grid: the menu
// button, every shown editor column by column (Denumire's condition and text
// included), the filter button, then the grid; Shift+Tab walks back.
TEST_P(EditorWindows, UnitTypeFilterRowIsWalkedByTabBeforeTheGrid)
{
    Data().ucVL.ExecSQL(QStringLiteral("INSERT INTO Termopane (Denumire, CodGeam1, CodGeam2, CodDist1) "
                                       "VALUES ('Dublu', 'G4', 'G4L', 'D16')"));
    TFormEditareTermopan form(Data(), FPrompt);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    TDBGridFilter& filter = *form.Grid();
    filter.SetFilterVisible(true);
    // Lets the event loop run so that the filter row can place its editors, since the expected
    // chain is built from those shown.
    QTest::qWait(50);
    std::vector<std::string> chain = {"ButtonMenu"};
    for (const QWidget* editor : ShownFilterEditors(filter))
        chain.push_back(editor->objectName().toStdString());
    // The chain is read from the window itself, so a missing editor would shorten both lists
    // alike. This makes sure that the condition box of Denumire is really part of the walk.
    ASSERT_NE(std::find(chain.begin(), chain.end(), "edtCondJDenumire"), chain.end());
    if (filter.ButtonFiltreaza()->isVisible())
        chain.push_back("ButtonFiltreaza");
    chain.push_back(filter.DBGrid()->objectName().toStdString());
    filter.findChild<QWidget*>("ButtonMenu")->setFocus(Qt::TabFocusReason);
    std::vector<std::string> walked = {chain.front()};
    // TypeKey returns the name of the widget focused after the key. The walk stops at the chain's
    // length, so a focus that gets stuck gives a mismatch and not an endless loop.
    while (walked.size() < chain.size())
        walked.push_back(TypeKey(Qt::Key_Tab));
    EXPECT_EQ(walked, chain) << "Tab";
    // Back from the row's last control (Shift+Tab in the grid walks its cells).
    chain.pop_back();
    form.findChild<QWidget*>(QString::fromStdString(chain.back()))->setFocus(Qt::BacktabFocusReason);
    std::vector<std::string> back = {chain.back()};
    while (back.size() < chain.size())
        back.push_back(TypeKey(Qt::Key_Backtab, Qt::ShiftModifier));
    // The backward walk runs from the last control to the menu button, so it is turned round to
    // compare with the same chain.
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(back, chain) << "Shift+Tab";
}

TEST_P(EditorWindows, UsersStoreDigestsAndTheFirstUserMayEditUsers)
{
    TFormEditareUtilizatori form(Data(), FPrompt);
    form.show();
    TSqlQuery& q = Data().uqUtilizatori;
    // Posting the first user into the empty table must give her the right to edit users, although
    // the test never sets that field. The second user, posted the same way, must not get it.
    q.Insert();
    q.FieldByName(QStringLiteral("UserName")).SetAsString(QStringLiteral("ana"));
    q.FieldByName(QStringLiteral("Password")).SetAsString(QStringLiteral("secret"));
    ASSERT_TRUE(form.PosteazaEditarea());
    q.Insert();
    q.FieldByName(QStringLiteral("UserName")).SetAsString(QStringLiteral("ion"));
    ASSERT_TRUE(form.PosteazaEditarea());
    SaveScreenshot(form, "users-editor");

    // The expected digest comes from the same function the program uses, so the test does not fix
    // its format.
    const QString digest = HashPasswordText(QStringLiteral("secret"));
    EXPECT_EQ(Scalar("SELECT Password FROM Utilizatori WHERE UserName = 'ana'").toString(), digest);
    EXPECT_EQ(Scalar("SELECT EditareUtilizatori FROM Utilizatori WHERE UserName = 'ana'").toString(), "X");
    EXPECT_NE(Scalar("SELECT EditareUtilizatori FROM Utilizatori WHERE UserName = 'ion'").toString(), "X");

    ASSERT_TRUE(q.Locate(QStringLiteral("UserName"), QStringLiteral("ana")));
    q.Edit();
    // The password field already holds the digest when the renamed row is posted. Hashing it again
    // would store the digest of a digest, and the old password would no longer match.
    q.FieldByName(QStringLiteral("UserName")).SetAsString(QStringLiteral("ana maria"));
    ASSERT_TRUE(form.PosteazaEditarea());
    EXPECT_EQ(Scalar("SELECT Password FROM Utilizatori WHERE UserName = 'ana maria'").toString(), digest)
        << "a rename keeps the digest";
}

TEST_P(EditorWindows, KeyViolationKeepsTheTypesAndUsersEditorsOpen)
{
    // These rows hold the very values typed again below, so each editor's insert runs into an
    // existing key.
    Data().ucVL.ExecSQL(QStringLiteral("INSERT INTO Termopane (Denumire) VALUES ('Dublu')"));
    Data().ucVL.ExecSQL(QStringLiteral("INSERT INTO Utilizatori (UserName, EditareUtilizatori) VALUES ('ana', 'X')"));
    // Each case holds a function that makes the editor, not the editor itself, so a window is
    // opened only when its turn comes and is gone before the next.
    const struct {
        std::function<std::unique_ptr<TFormEditareLista>()> editor;
        const char* camp;
        const char* valoare;
    } cazuri[] = {
        {[this] { return std::make_unique<TFormEditareTermopan>(Data(), FPrompt); }, "Denumire", "Dublu"},
        {[this] { return std::make_unique<TFormEditareUtilizatori>(Data(), FPrompt); }, "UserName", "ana"},
    };
    for (const auto& caz : cazuri) {
        std::unique_ptr<TFormEditareLista> form = caz.editor();
        form->show();
        TSqlQuery& q = form->Query();
        q.Insert();
        q.FieldByName(QString::fromUtf8(caz.camp)).SetAsString(QString::fromUtf8(caz.valoare));
        // One answer for each editor: the first click on the close button raises the message,
        // while the second, after Cancel, finds nothing to post and raises none.
        FPrompt.Answer(TMsgResult::OK);
        QTest::mouseClick(form->CloseButton(), Qt::LeftButton);
        EXPECT_TRUE(form->isVisible()) << caz.camp;
        EXPECT_EQ(q.State(), dsInsert) << "the typed row stays for the user to correct";
        q.Cancel();
        QTest::mouseClick(form->CloseButton(), Qt::LeftButton);
        EXPECT_FALSE(form->isVisible()) << caz.camp;
    }
    EXPECT_EQ(FPrompt.Messages(), QStringList({QStringLiteral("Key violation."), QStringLiteral("Key violation.")}));
    // Still the one row seeded in each table, so neither refused insert was stored.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Termopane").toInt(), 1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Utilizatori").toInt(), 1);
}

TEST_P(EditorWindows, StockEditThatCannotBePostedKeepsTheEditorOpen)
{
    TFormEditStocGeam form(Data(), FPrompt);
    form.show();
    TSqlQuery& stoc = Data().uqStocGeam;
    ASSERT_TRUE(stoc.Locate(QStringLiteral("Cod"), QStringLiteral("O'X")));
    stoc.Edit();
    stoc.FieldByName(QStringLiteral("NrBuc")).SetAsInteger(5);
    // The server fails every write of the stock.
    Data().ucVL.Monitor = [](const QString& sql) {
        // Throwing from the monitor makes the statement fail with this text. Other statements,
        // such as reads, pass through untouched.
        if (sql.startsWith(QStringLiteral("UPDATE StocGeam")))
            throw ESqlError(QStringLiteral("disk full"), QString(), TSqlFailure::Other);
    };

    // Two answers, because both ways out are tried: closing the window and clicking its button.
    // Each attempts the post again and shows the error again.
    FPrompt.Answer(TMsgResult::OK).Answer(TMsgResult::OK);
    EXPECT_FALSE(form.close());
    auto* ok = form.findChild<QPushButton*>(QStringLiteral("Button1"));
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
    // Removed as soon as both attempts are over, so the remaining steps run against a working
    // server.
    Data().ucVL.Monitor = nullptr;
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(FPrompt.Messages(), QStringList({QStringLiteral("disk full"), QStringLiteral("disk full")}));
    EXPECT_EQ(stoc.State(), dsEdit) << "the edit is kept, not lost with the window";
    EXPECT_EQ(stoc.FieldByName(QStringLiteral("NrBuc")).AsInteger(), 5);

    // With the edit cancelled there is nothing left to post, so the same window now closes.
    stoc.Cancel();
    EXPECT_TRUE(form.close());
}

// Another workstation took the sheets while this editor showed them: the
// count typed over the old one is refused with the message once the row is
// left, the row shows the other's count again in its place, and the count
// typed again is stored. A row the other deleted leaves the editor the same
// way, and the editor then closes.
TEST_P(EditorWindows, AStaleStockCountTypedInTheEditorIsRefusedAndShownAgain)
{
    TFormEditStocGeam form(Data(), FPrompt);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    TSqlQuery& stoc = Data().uqStocGeam;
    TDBGrid& grid = *form.Stoc();
    const int nrBuc = grid.ColumnByFieldName(QStringLiteral("NrBuc"));
    // 4FL has two rows, so the width is needed to pick out one of them.
    ASSERT_TRUE(stoc.Locate(QStringLiteral("Cod;X"), QVariantList {QStringLiteral("4FL"), 3210}));
    const QVariant coala = stoc.FieldByName(QStringLiteral("ID")).Value();
    const int row = grid.DataModel()->CurrentRow();
    // Typing the count ends with Down, which posts only if there is another row to move to.
    ASSERT_LT(row + 1, grid.model()->rowCount()) << "a row below to go to";
    std::unique_ptr<TSqlConnection> other = Direct();
    // The change goes over a second connection, so the editor still shows the count of 1 while the
    // table already holds 0.
    other->ExecSQL(QStringLiteral("UPDATE StocGeam SET NrBuc = 0 WHERE ID = ?"), {coala});

    // Types a count over the cell of the remembered row. It always returns to that row first,
    // because a successful post leaves the grid on the row below.
    const auto typeCount = [&](Qt::Key digit) {
        grid.setFocus();
        grid.setCurrentIndex(grid.model()->index(row, nrBuc));
        TypeKey(digit);
        TypeKey(Qt::Key_Return);
        TypeKey(Qt::Key_Down); // leaving the row posts it
    };
    const auto stored = [&] { return Scalar("SELECT NrBuc FROM StocGeam WHERE Cod = '4FL' AND X = 3210").toInt(); };
    FPrompt.Answer(TMsgResult::OK);
    typeCount(Qt::Key_2);
    EXPECT_EQ(FPrompt.Messages(), QStringList {MesajRandModificat});
    EXPECT_EQ(stored(), 0) << "the other's count is kept";
    EXPECT_EQ(stoc.State(), dsBrowse);
    EXPECT_EQ(grid.currentIndex().row(), row) << "back on the refused row";
    EXPECT_EQ(grid.model()->index(row, nrBuc).data().toString(), QStringLiteral("0")) << "shown again";

    // The row now shows the stored 0, so the same typing is accepted. No answer is queued this
    // time, and the message count stays at 1.
    typeCount(Qt::Key_2);
    EXPECT_EQ(FPrompt.Messages().size(), 1);
    EXPECT_EQ(stored(), 2);

    ASSERT_TRUE(stoc.Locate(QStringLiteral("Cod"), QStringLiteral("O'X")));
    other->ExecSQL(
        QStringLiteral("DELETE FROM StocGeam WHERE ID = ?"), {stoc.FieldByName(QStringLiteral("ID")).Value()});
    // Counted after the other connection's delete but before the editor notices it, so the deleted
    // row is still included. The refused post then takes it out, leaving rows - 1.
    const int rows = grid.model()->rowCount();
    stoc.Edit();
    stoc.FieldByName(QStringLiteral("NrBuc")).SetAsInteger(5);
    FPrompt.Answer(TMsgResult::OK);
    EXPECT_FALSE(form.close()) << "the user reads the message over the editor";
    EXPECT_EQ(FPrompt.Messages().size(), 2);
    EXPECT_EQ(grid.model()->rowCount(), rows - 1);
    EXPECT_FALSE(stoc.Locate(QStringLiteral("Cod"), QStringLiteral("O'X")));
    // The deleted row took its edit with it, so the second attempt has nothing to post.
    EXPECT_TRUE(form.close());
}

TEST_P(EditorWindows, EditorsOpenOneAfterAnotherOnAnEmptyFillingsTable)
{
    Data().ucVL.ExecSQL(QStringLiteral("DELETE FROM Umpluturi"));
    // The editors share one data module, so each must cope with the state the one before it left
    // in the queries. The types and stock editors come twice, to be opened again after others have
    // run.
    const std::function<std::unique_ptr<QDialog>()> editori[] = {
        [this] { return std::make_unique<TFormEditStocGeam>(Data(), FPrompt); },
        [this] { return std::make_unique<TFormEditareUmpluturi>(Data(), FPrompt); },
        [this] { return std::make_unique<TFormEditareTermopan>(Data(), FPrompt); },
        [this] { return std::make_unique<TFormEditareUtilizatori>(Data(), FPrompt); },
        [this] { return std::make_unique<TFormEditareTermopan>(Data(), FPrompt); },
        [this] { return std::make_unique<TFormEditStocGeam>(Data(), FPrompt); },
    };
    for (size_t i = 0; i < std::size(editori); ++i) {
        SCOPED_TRACE(i);
        std::unique_ptr<QDialog> form;
        // Opening and destroying are each checked for exceptions; the trace above adds the
        // position in the list to any failure.
        ASSERT_NO_THROW(form = editori[i]());
        form->show();
        if (auto* stoc = dynamic_cast<TFormEditStocGeam*>(form.get())) {
            stoc->AdaugaRandPentruGeam(); // no glass to add
            EXPECT_EQ(Data().uqStocGeam.State(), dsBrowse);
        }
        if (auto* umpluturi = dynamic_cast<TFormEditareUmpluturi*>(form.get())) {
            // With no row to copy from, both keys must leave the query browsing and not start an
            // insert.
            QTest::keyClick(umpluturi->Grid()->DBGrid(), Qt::Key_N, Qt::ControlModifier);
            QTest::keyClick(umpluturi->Grid()->DBGrid(), Qt::Key_F12);
            EXPECT_EQ(Data().uqUmpluturi.State(), dsBrowse);
        }
        if (auto* termopan = dynamic_cast<TFormEditareTermopan*>(form.get())) {
            // No type and no fillings: the thickness reads 0 and the first layer has no code to
            // offer.
            EXPECT_EQ(termopan->GrosimeTip()->text(), QStringLiteral("0"));
            EXPECT_EQ(termopan->Straturi()[0]->count(), 0);
        }
        EXPECT_TRUE(form->close());
        ASSERT_NO_THROW(form.reset());
    }
    // No editor may have asked or reported anything on the way.
    EXPECT_TRUE(FPrompt.Calls().empty());
}

TEST_P(EditorWindows, PasswordIsTypedBehindAsterisksAndExportedOnlyAsItsDigest)
{
    Data().ucVL.ExecSQL(QStringLiteral("INSERT INTO Utilizatori (UserName, EditareUtilizatori) VALUES ('ana', 'X')"));
    TFormEditareUtilizatori form(Data(), FPrompt);
    form.show();
    TDBGrid* grid = form.Grid()->DBGrid();
    const QModelIndex parola = grid->model()->index(0, grid->ColumnByFieldName(QStringLiteral("Password")));
    grid->setCurrentIndex(parola);
    grid->edit(parola);
    // Qt makes a cell's editor a child of the view's viewport, so it is looked for there.
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->echoMode(), QLineEdit::Password);
    editor->setText(QStringLiteral("nou"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the typed value is committed after the key
    TSqlQuery& q = Data().uqUtilizatori;
    // Return commits the cell into the query but does not post the row. The export below therefore
    // meets an edit still pending.
    ASSERT_EQ(q.State(), dsEdit);

    // The export takes the stored rows: the typed row is posted (and its
    // password turned into the digest) before the file is asked for.
    FPrompt.AnswerFile(QString());
    // value(0) gives a null pointer when the menu is empty, so the next line fails cleanly where
    // an index would be out of range.
    QAction* export_ = form.ContextMenu()->actions().value(0);
    ASSERT_NE(export_, nullptr);
    EXPECT_EQ(export_->text(), QStringLiteral("Exportă în format Excel"));
    export_->trigger();
    EXPECT_EQ(q.State(), dsBrowse);
    EXPECT_EQ(Scalar("SELECT Password FROM Utilizatori WHERE UserName = 'ana'").toString(),
        HashPasswordText(QStringLiteral("nou")));
    // The file name is the only thing asked for: posting the pending row raises no message of its
    // own.
    ASSERT_EQ(FPrompt.Calls().size(), 1u);
    EXPECT_EQ(FPrompt.Calls()[0].kind, ScriptedUserPrompt::Kind::SaveFileName);
}

TEST_P(EditorWindows, SortKeyColumnsStayHiddenWhateverLayoutWasSaved)
{
    // Finds the sort key columns by field name, as positions in the model. These stay the same
    // when the header's sections are moved.
    const auto coloaneDeSortare = [](TFormEditStocGeam& form) {
        std::vector<int> coloane;
        for (int c = 0; c < form.Stoc()->ColumnCount(); ++c) {
            const QString name = form.Stoc()->ColumnFieldName(c).toUpper();
            if (name == QStringLiteral("XPLUSY") || name == QStringLiteral("XORIY"))
                coloane.push_back(c);
        }
        return coloane;
    };
    {
        TFormEditStocGeam form(Data(), FPrompt);
        form.show();
        // Guards the loops below, which would pass without checking anything if the columns were
        // missing.
        ASSERT_EQ(coloaneDeSortare(form).size(), 2u);
        // A layout saved with both columns shown, first and wide.
        QHeaderView* header = form.Stoc()->horizontalHeader();
        for (int c : coloaneDeSortare(form)) {
            form.Stoc()->setColumnHidden(c, false);
            form.Stoc()->setColumnWidth(c, 150);
            // Each column is moved to the front, so the second pushes the first to position 1 and
            // together they take positions 0 and 1.
            header->moveSection(header->visualIndex(c), 0);
        }
    }
    TFormEditStocGeam form(Data(), FPrompt);
    form.show();
    QHeaderView* header = form.Stoc()->horizontalHeader();
    for (int c : coloaneDeSortare(form)) {
        // A hidden section keeps its visual position, so being among the first two proves that the
        // saved order was read. Without this check, the hidden state could come from a layout that
        // was never restored.
        EXPECT_LT(header->visualIndex(c), 2) << "the saved layout was restored";
        EXPECT_TRUE(form.Stoc()->isColumnHidden(c)) << form.Stoc()->ColumnFieldName(c).toStdString();
    }
}

} // namespace vitralo::testing
