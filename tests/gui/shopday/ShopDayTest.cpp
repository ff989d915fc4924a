// A shop's day through the real program: the start that `vitralo` runs, on
// an empty data root, then the real windows driven by keyboard and mouse
// events, each step checked in the database and the files and photographed.
#include "ShopDay.h"

#include "app/editors/FormEditStocGeam.h"
#include "app/editors/FormEditareTermopan.h"
#include "app/editors/FormEditareUmpluturi.h"
#include "app/executed/TabComenziExecutate.h"
#include "app/mainwindow/MainForm.h"
#include "app/messages/FormListaMesajeVL.h"
#include "app/optimisation/FormOptiGeam.h"
#include "app/optimisation/FormSetariOptiGeam.h"
#include "app/orders/FormCheckList.h"
#include "app/orders/FormComenziExterne.h"
#include "app/orders/FormCreareComanda.h"
#include "app/orders/FormReadValue.h"
#include "app/orders/PanouComenziNoi.h"
#include "app/orders/TabComenziInLucru.h"
#include "app/settings/FormSetariVL.h"
#include "app/settings/PaginaOptimizare.h"
#include "app/settings/PaginaPlanexa.h"
#include "app/startup/ApplicationContext.h"
#include "app/startup/PornireVitralo.h"
#include "datamodel/sql/DateGeamSQL.h"
#include "platform/clock/Clock.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/MemDataSet.h"
#include "platform/ini/MemIniFile.h"
#include "platform/report/preview/FormPreview.h"
#include "platform/sqldataset/SqlQuery.h"
#include "shared/controls/combo/KVComboBox.h"
#include "shared/controls/grid/DBGrid.h"
#include "shared/controls/grid/DBGridFilter.h"
#include "shared/product/DataFolders.h"
#include "support/PlanexaExportFixture.h"
#include "support/ReportTestSupport.h"
#include "support/ScriptedUi.h"
#include "support/VlrBytes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace vitralo::testing {

// Looks the drop-down and the action up by name before it clicks. A failed ASSERT ends this helper
// alone, so a caller whose next lines depend on the menu's effect has to check the result itself,
// as ConsumptionExport does by counting shell calls.
void ShopDay::FromMenu(const QString& menu, const QString& item, const QString& screenshot)
{
    QMenu* dropDown = Main()->Meniu(menu);
    ASSERT_NE(dropDown, nullptr) << menu.toStdString();
    QAction* action = Main()->Actiune(item);
    ASSERT_NE(action, nullptr) << item.toStdString();
    // The action is looked up in the main window without naming a menu, so this check ties it to
    // the drop-down about to be opened. An item moved to another menu fails here with its name.
    ASSERT_TRUE(dropDown->actions().contains(action)) << item.toStdString();
    ClickMenuItem(*Main(), *dropDown, *action, screenshot);
}

// Meant to be called from inside a WhenModal handler while the preview is open. It closes the
// preview itself, so the caller must take screenshots and turn pages before calling it.
void ShopDay::SaveAsPdf(TFormPreview& preview, const QString& pdf)
{
    EXPECT_GT(preview.PageCount(), 0);
    // The file answer has to be queued before the export button is used, because the export asks
    // for its file name while the call is running.
    FPrompt.AnswerFile(pdf);
    preview.ExportPdfFromButton();
    preview.close();
    // Kept beside the screenshots, to be opened and looked at.
    const QString copie = QDir(ScreenshotFolder()).filePath(QFileInfo(pdf).fileName());
    // QFile::copy does not overwrite, so a copy left by an earlier run would stay in place and be
    // looked at as if it were new.
    QFile::remove(copie);
    QFile::copy(pdf, copie);
}

void ShopDay::FirstStart()
{
    // Checked before Start, because the checks below are about what the program creates itself. A
    // folder left from another run would let them pass without the first-start work being done.
    ASSERT_FALSE(QFileInfo::exists(DataDir5())) << "the day starts on an empty data root";
    Start();
    EXPECT_TRUE(QFileInfo(ReportsDir5()).isDir());
    // A Local.INI in the data root lifts the demand for the embedded database file. The table
    // check that follows goes through Count and is made in both cases.
    if (!QFileInfo::exists(DataRoot5() + "Local.INI"))
        EXPECT_TRUE(QFileInfo::exists(DataDir5() + "vitralo.sqlite"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ComNeexec"), 0) << "the tables exist, empty";
    EXPECT_GT(QDir(ReportsDir5()).entryList({"*.fr3"}, QDir::Files).size(), 10) << "templates seeded";
    const TMemIniFile ini(DataRoot5() + "Vitralo.ini");
    // The default passed here is false, so a missing file, section or key fails the check just as
    // a stored false does.
    EXPECT_TRUE(ini.ReadBool("Vitralo", "TestOpti", false)) << "the first-start block ran";
    EXPECT_TRUE(Main()->windowTitle().startsWith("Vitralo ")) << Main()->windowTitle().toStdString();
    Screenshot(*Main(), "day-01-first-start");
}

// The handler is registered first and the command given after it, the pattern used throughout the
// day: the window runs modally inside Command, and the lines after Command run once it is closed.
// The ini file is therefore read only when the window has had its chance to store the values.
void ShopDay::Settings()
{
    WhenModal<TFormSetariVL>([this](TFormSetariVL& window) {
        TPaginaPlanexa* planexa = Named<TPaginaPlanexa>(window, "tsPlanexa");
        ASSERT_NE(planexa, nullptr);
        window.Pagini()->setCurrentWidget(planexa);
        // The answer names a file, but the memo is expected to hold its folder: the window keeps
        // the path up to the last separator and drops "ExportVitralo.sgn". PlanexaOrder later
        // writes its tables to this same folder.
        FPrompt.AnswerFile(Export() + "ExportVitralo.sgn");
        QTest::mouseClick(Named<QPushButton>(window, "Button2"), Qt::LeftButton);
        EXPECT_EQ(planexa->memoCaleImport->toPlainText(), Export());

        TPaginaOptimizare* optimizare = Named<TPaginaOptimizare>(window, "tsOptimizare");
        ASSERT_NE(optimizare, nullptr);
        window.Pagini()->setCurrentWidget(optimizare);
        auto* formate = Named<QListWidget>(window, "clbxFormatDebitareCNC");
        ASSERT_NE(formate, nullptr);
        const auto found = formate->findItems("DXF per geam", Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        // Space goes to the list's current item, so both the focus and the current item are set
        // before the key. The key toggles the tick, and the check after it therefore also relies
        // on the format starting unticked.
        formate->setFocus();
        formate->setCurrentItem(found.front());
        QTest::keyClick(formate, Qt::Key_Space);
        EXPECT_EQ(found.front()->checkState(), Qt::Checked);
        auto* exporta = Named<QCheckBox>(window, "cbxExportaOpti");
        ASSERT_NE(exporta, nullptr);
        // A click toggles the box, so the expected tick holds only if the box starts clear on a
        // fresh data root.
        QTest::mouseClick(exporta, Qt::LeftButton);
        EXPECT_TRUE(exporta->isChecked());
        Screenshot(window, "day-02-settings");

        // Where the consumption exports go, for the accounting program's tables.
        QWidget* export_ = Named<QWidget>(window, "tsExportConsum");
        ASSERT_NE(export_, nullptr);
        window.Pagini()->setCurrentWidget(export_);
        auto* cale = Named<QLineEdit>(window, "edtExportPath");
        ASSERT_NE(cale, nullptr);
        cale->setFocus();
        // The path is typed without clearing the field first. The comparison with the stored value
        // after the window closes therefore also proves that the field was empty at the start.
        QTest::keyClicks(cale, ConsumptionFolder());
        EXPECT_EQ(Named<QComboBox>(window, "cbxFormatExport")->currentText(), "FoxPro");
        Screenshot(window, "day-02-settings-export");
        QTest::mouseClick(window.Button1(), Qt::LeftButton);
    });
    Command("Setari1");
    const TMemIniFile ini(DataDir5() + "Setari.ini");
    EXPECT_EQ(ini.ReadString("Import", "memoCaleImport0", ""), Export());
    // The tick of a list entry is stored under a key made of the list's name, an underscore and
    // the entry's own text, spaces included. Renaming the entry changes the key.
    EXPECT_TRUE(ini.ReadBool("Optimizare", "clbxFormatDebitareCNC_DXF per geam", false));
    EXPECT_TRUE(ini.ReadBool("Optimizare", "cbxExportaOpti", false));
    EXPECT_EQ(ini.ReadString("FormatExportConsum", "edtExportPath", ""), ConsumptionFolder());
}

namespace {

// One filling per row, typed into the grid's cells.
struct TUmplutura {
    const char* cod;
    const char* denumire;
    // "Geam" for the two glasses and "TipDist" for the spacer; UnitTypes then picks the first two
    // as glass layers and the third as the distance between them.
    const char* tip;
    // Thickness in millimetres. The values 4, 16 and 4 of one unit add up to the 24 that UnitTypes
    // and NewOrder expect to be shown.
    const char* grosime;
    const char* um; // the unit of its consumption and price
    const char* consum; // "S": the consumption is the surface
    const char* pret;
};

} // namespace

// Creates the three codes G4, G4L and D16 on which the later steps build: the unit type, the stock
// rows and the order's layers are all chosen by these codes.
void ShopDay::Fillings()
{
    WhenModal<TFormEditareUmpluturi>([](TFormEditareUmpluturi& window) {
        TDBGrid& grid = *window.Grid()->DBGrid();
        // As the guide types them: "+", then the values with Tab between them.
        const TUmplutura rows[] = {{"G4", "Float 4", "Geam", "4", "mp", "S", "25"},
            {"G4L", "Low-E 4", "Geam", "4", "mp", "S", "40"}, {"D16", "Distantier 16", "TipDist", "16", "ml", "", "3"}};
        for (const TUmplutura& row : rows) {
            QTest::mouseClick(window.InsertButton(), Qt::LeftButton);
            Settle(50);
            // Fatal rather than an EXPECT, because typing seven values while the grid is not
            // inserting would land in a row that already exists.
            ASSERT_EQ(window.Query().State(), dsInsert);
            EXPECT_EQ(grid.ColumnFieldName(grid.currentIndex().column()), "Cod_Mag") << "the cursor waits in the code";
            // The values follow the grid's column order from the code onwards. An empty value
            // still takes its place: D16 has no consumption mark, and without the empty string its
            // price 3 would go into the consumption column.
            TypeRow(grid, {row.cod, row.denumire, row.tip, row.grosime, row.um, row.consum, row.pret}, Qt::Key_Tab);
        }
        Screenshot(window, "day-03-fillings");
        // The last row has no following insert to post it, so closing the editor must do so. The
        // count of three in the database below would be two if the close dropped it.
        QTest::mouseClick(window.CloseButton(), Qt::LeftButton);
        EXPECT_FALSE(window.isVisible()) << "the last row posted and the editor closed";
    });
    Command("EditareArticole1");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM umpluturi"), 3);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM umpluturi WHERE Cod_Mag = 'G4L' AND Denumire = 'Low-E 4' "
                    "AND Tip_Profil = 'Geam' AND Grosime = 4 AND UM = 'mp' AND Consum = 'S' AND Pret = 40"),
        1);
    // COALESCE lets the untyped consumption mark be stored either as NULL or as an empty string; a
    // plain comparison with '' would miss the NULL.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM umpluturi WHERE Cod_Mag = 'D16' AND Tip_Profil = 'TipDist' AND Grosime = 16 "
                    "AND UM = 'ml' AND COALESCE(Consum, '') = '' AND Pret = 3"),
        1);
}

// Needs the fillings of the step before, since the layer boxes are filled by typing their codes.
// The name typed here, "4-16-4 Low-E", is the one that the order panel, the import and the label
// list are later checked against.
void ShopDay::UnitTypes()
{
    WhenModal<TFormEditareTermopan>([](TFormEditareTermopan& window) {
        TDBGrid& grid = *window.Grid()->DBGrid();
        QTest::mouseClick(window.InsertButton(), Qt::LeftButton);
        Settle(50);
        EXPECT_EQ(grid.ColumnFieldName(grid.currentIndex().column()), "Denumire");
        TypeRow(grid, {"4-16-4 Low-E"}, Qt::Key_Tab);
        for (const auto& [combo, code] :
            {std::pair {"DCB_Geam1", "G4"}, std::pair {"DCB_Geam2", "G4L"}, std::pair {"DCB_Dist1", "D16"}}) {
            auto* layer = Named<QComboBox>(window, combo);
            ASSERT_NE(layer, nullptr);
            layer->setFocus();
            // "G4" is also the beginning of "G4L". The exact comparison after the typing makes
            // sure that the box stays on the shorter code and does not complete it to the longer
            // one.
            QTest::keyClicks(layer, code);
            EXPECT_EQ(layer->currentText(), code) << combo;
        }
        // The thickness is not typed but worked out from the chosen layers: 4 + 16 + 4 = 24.
        EXPECT_EQ(Named<QLineEdit>(window, "E_GrosimeTip")->text(), "24");
        Screenshot(window, "day-04-unit-types");
        QTest::mouseClick(window.CloseButton(), Qt::LeftButton);
        EXPECT_FALSE(window.isVisible());
    });
    Command("EditareTermopane1");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Termopane WHERE Denumire = '4-16-4 Low-E' AND CodGeam1 = 'G4' "
                    "AND CodGeam2 = 'G4L' AND CodDist1 = 'D16' AND COALESCE(CodGeam3, '') = ''"),
        1);
}

namespace {

// One stock row: a glass code chosen on the left, its size and count typed.
struct TRandStoc {
    const char* cod;
    const char* x;
    const char* y;
    const char* bucati;
    // "X" marks a whole sheet and is left empty for the offcut, which gets a number in the next
    // field instead. Optimise counts sheets by this mark, so the 10 and the 5 count for it and the
    // single offcut does not.
    const char* coala;
    const char* codRest;
};

} // namespace

// Puts in 10 whole sheets of G4, 5 of G4L and one numbered offcut of G4. The code is not typed in
// the stock grid: it comes from the filling selected in the left grid when the row is inserted, so
// that selection must come before the insert.
void ShopDay::Stock()
{
    WhenModal<TFormEditStocGeam>([](TFormEditStocGeam& window) {
        TDBGrid& umpluturi = *window.Umpluturi();
        TDBGrid& stoc = *window.Stoc();
        const TRandStoc rows[] = {{"G4", "3210", "2250", "10", "X", ""}, {"G4", "1200", "800", "1", "", "1"},
            {"G4L", "3210", "2250", "5", "X", ""}};
        for (const TRandStoc& row : rows) {
            const int cod = umpluturi.ColumnByFieldName("Cod_Mag");
            // Stays at -1 when no row has the code, which the assertion below turns into a failure
            // naming it. The whole text is compared, so "G4" does not stop at the "G4L" row.
            int line = -1;
            for (int r = 0; r < umpluturi.model()->rowCount(); ++r)
                if (umpluturi.model()->index(r, cod).data().toString() == row.cod)
                    line = r;
            ASSERT_GE(line, 0) << row.cod;
            // visualRect gives coordinates of the viewport, so the click is sent to the viewport
            // and not to the grid, whose headers would shift the position.
            QTest::mouseClick(umpluturi.viewport(), Qt::LeftButton, {},
                umpluturi.visualRect(umpluturi.model()->index(line, cod)).center());
            QTest::mouseClick(Named<QToolButton>(window, "SpeedButton1"), Qt::LeftButton);
            Settle(50);
            EXPECT_EQ(stoc.ColumnFieldName(stoc.currentIndex().column()), "X") << "the cursor waits in the width";
            // Width, height, count, then the sheet mark or the offcut's number.
            TypeRow(stoc, {row.x, row.y, row.bucati, row.coala, row.codRest}, Qt::Key_Tab);
        }
        Screenshot(window, "day-05-stock");
        QTest::mouseClick(Named<QPushButton>(window, "Button1"), Qt::LeftButton);
        EXPECT_FALSE(window.isVisible());
    });
    Command("EditareStoc1");
    EXPECT_EQ(Count("SELECT NrBuc FROM StocGeam WHERE Cod = 'G4' AND Coala = 'X' AND X = 3210 AND Y = 2250"), 10);
    // The description "Low-E 4" was not typed into the stock row, so finding it here shows that it
    // was taken over from the filling together with the code.
    EXPECT_EQ(Count("SELECT NrBuc FROM StocGeam WHERE Cod = 'G4L' AND Coala = 'X' AND Denumire = 'Low-E 4'"), 5);
    EXPECT_EQ(Count("SELECT NrBuc FROM StocGeam WHERE Cod = 'G4' AND COALESCE(Coala, '') = '' AND CodRest = 1 "
                    "AND X = 1200 AND Y = 800"),
        1);
}

// Enters an order of 4, 2 and 1 units by keyboard. It leaves the order in work with its panel
// closed, ready for Optimise or for the steps that add further orders; a stock or a unit type is
// not touched here.
void ShopDay::NewOrder()
{
    WhenModal<TFormCreareComanda>([this](TFormCreareComanda& form) {
        form.edtNume3->setFocus();
        QTest::keyClicks(form.edtNume3, FNumeComanda);
        Screenshot(form, "day-06-new-order");
        QTest::mouseClick(form.btnOK, Qt::LeftButton);
    });
    Command("ComandaNoua");
    TTabComenziInLucru& tab = Orders();
    ASSERT_TRUE(tab.PanouVizibil());
    // Whole-number arithmetic: multiplying by 8 before dividing by 10 keeps the four fifths exact
    // to the pixel, while 8 / 10 taken first would be 0 and let any height pass.
    EXPECT_GT(tab.height(), Main()->Pagina(TTabPrincipal::ComNeexec)->height() * 8 / 10)
        << "the orders take the page below the tool bar";
    TPanouComenziNoi& panel = *tab.PanelComenziNoi;
    // The layers by their codes, as the shop's glass list offers them.
    for (const auto& [combo, code] : {std::pair {panel.cbxCodGeam1, "G4"}, std::pair {panel.cbxCodGeam2, "G4L"},
             std::pair {panel.cbxCodDist1, "D16"}}) {
        combo->setFocus();
        QTest::keyClicks(combo, code);
        EXPECT_EQ(combo->currentText(), code);
    }
    EXPECT_EQ(panel.lblGrosime->text(), "24 mm");
    // The type's name is checked only when unit types exist, so the step can also run on a
    // database without them; the layers themselves are set by code and do not need one.
    if (Count("SELECT COUNT(*) FROM Termopane") > 0)
        EXPECT_EQ(panel.cbxDenTermopan->currentText(), "4-16-4 Low-E") << "the type made today, found by its codes";
    // A line as the shop types it: a value, Enter to the next column, and
    // Enter on the count posts the line and opens the next one.
    // "+" opens the first line with the cursor in its description; Enter
    // walks description, width, height and count, and Enter on the count
    // stores the line and opens the next one.
    TDBGrid& grid = *tab.dbgDimNeexec->DBGrid();
    QTest::mouseClick(tab.btnNavInsert, Qt::LeftButton);
    Settle(50);
    // Typing starts only once the data set is inserting; otherwise the first description would be
    // typed over something else.
    ASSERT_EQ(tab.uqDimNeexecV.State(), dsInsert);
    EXPECT_EQ(grid.ColumnFieldName(grid.currentIndex().column()), "Descriere") << "not over the order's name";
    // The stored name has a prefix in front of the typed one, ending in an underscore, as in "1_"
    // on the labels. Checks on it therefore compare the end of the text or use LIKE with a leading
    // percent sign.
    EXPECT_TRUE(tab.uqDimNeexecV.FieldByName("Fisier").AsString().endsWith("_" + FNumeComanda)) << "the order's name";
    const char* const rows[][4] = {{"F1", "1000", "600", "4"}, {"F2", "800", "500", "2"}, {"U1", "2000", "1100", "1"}};
    for (const auto& row : rows)
        TypeRow(grid, {row[0], row[1], row[2], row[3]}, Qt::Key_Return);
    // The Enter on the third count has opened a fourth, empty line. It must not reach the database
    // when the panel is closed, which the count of exactly three lines further down confirms.
    EXPECT_EQ(tab.uqDimNeexecV.State(), dsInsert) << "a new line waits after the last count";
    EXPECT_EQ(grid.ColumnFieldName(grid.currentIndex().column()), "Descriere");
    Screenshot(*Main(), "day-07-order-entry");
    QTest::mouseClick(panel.btnInchide, Qt::LeftButton);
    EXPECT_FALSE(tab.PanouVizibil());

    const qint64 id = OrderId(FNumeComanda);
    ASSERT_GT(id, 0);
    // The pieces are summed, not the lines: 4 + 2 + 1 = 7. The conditions on the three codes also
    // show that each counted line took its layers from the panel, since the codes were not typed
    // in the grid.
    EXPECT_EQ(Count("SELECT SUM(NrBuc) FROM DimNeexec WHERE IDCom = ? AND CodGeam1 = 'G4' AND CodGeam2 = 'G4L' "
                    "AND CodDist1 = 'D16'",
                  {id}),
        7);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DimNeexec WHERE IDCom = ?", {id}), 3);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DimNeexec WHERE IDCom = ? AND Fisier LIKE ? AND Descriere = 'F2' AND X = 800 "
                    "AND Y = 500 AND NrBuc = 2 AND COALESCE(Descriere2, '') = ''",
                  {id, "%_" + FNumeComanda}),
        1)
        << "each value in its column";
    // The figure covers every order in work, so it can be checked only while this order is alone.
    // Each unit has two glass layers: 7 x 2 = 14.
    if (Count("SELECT COUNT(*) FROM ComNeexec") == 1)
        EXPECT_EQ(Main()->PanouStare(1)->text(), "Nr. Geamuri = 14") << "two layers of seven pieces to cut";
}

void ShopDay::PlanexaOrder()
{
    // An order of two regular units of the type of the morning, as the design
    // program sends it: a newcomer's sample that goes through the whole day,
    // unit labels with the window elements' bar codes included.
    ScrieTabelPlanexa(TPreluarePlanexa::FisierExport(Export(), "ComGeamOpti", 0),
        {{"Fisier", ftWideString, 100}, {"Nume", ftWideString, 50}, {"DataLivrare", ftDateTime},
            {"CodUnicOferta", ftInteger}, {"CodUnicComanda", ftInteger}},
        {{"Ionescu", "Ionescu", QDateTime(QDate(2027, 1, 15), QTime(0, 0)), 42, 0}});
    // An empty variant for the third glass and the second spacer, which a unit of two panes does
    // not have. The fields stay in the table, so each row must still give them a place.
    const QVariant none;
    ScrieTabelPlanexa(TPreluarePlanexa::FisierExport(Export(), "DimGeamOpti", 0),
        {{"Fisier", ftWideString, 100}, {"Descriere", ftWideString, 50}, {"X", ftInteger}, {"Y", ftInteger},
            {"NrBuc", ftInteger}, {"CodGeam1", ftWideString, 30}, {"CodGeam2", ftWideString, 30},
            {"CodGeam3", ftWideString, 30}, {"CodDist1", ftWideString, 30}, {"CodDist2", ftWideString, 30},
            {"DenTermopan", ftWideString, 50}, {"FormaNereg", ftBoolean}, {"Sprosuri", ftBoolean},
            {"InCercevea", ftBoolean}, {"CodUnicElement_Fereastra", ftInteger}},
        {{"Ionescu", "1", 1000, 500, 2, "G4", "G4L", none, "D16", none, "4-16-4 Low-E", false, false, false, 1},
            {"Ionescu", "2", 1000, 500, 2, "G4", "G4L", none, "D16", none, "4-16-4 Low-E", false, false, false, 3}});
    // The samples are copied before the import is started, because the import removes the two
    // tables from the folder; the check at the end of this step finds only the .sgn file there.
    KeepSamples(
        "planexa", {Export() + "ExportVitralo.sgn", Export() + "ComGeamOpti.cds", Export() + "DimGeamOpti.cds"});
    WhenModal<TFormListaMesajeVL>([](TFormListaMesajeVL& window) {
        Screenshot(window, "day-08-planexa-import");
        window.close();
    });
    Command("PreiaComenzi");
    const qint64 id = OrderId("Ionescu");
    ASSERT_GT(id, 0);
    // Two lines of 2 pieces each, so the order has 4 units. Optimise and Labels count on this
    // number.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DimNeexec WHERE IDCom = ?", {id}), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ComPreluate"), 1);
    EXPECT_EQ(QDir(Export()).entryList(QDir::Files), QStringList {"ExportVitralo.sgn"}) << "the pair was taken";
}

// Takes an order from a file through two windows in a row: the picker, where file and unit type
// are chosen, and then the window that creates the order. Both handlers are registered before the
// command, since both windows open while it runs.
void ShopDay::PickedOrder()
{
    QDir().mkpath(OrderFiles());
    QFile file(OrderFiles() + "popa.vlr");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ComandaExternaVLR("Popa", "42"));
    // Closing flushes the written bytes, so the picker does not read a file that is still partly
    // in the buffer.
    file.close();
    KeepSamples("comenzi", {file.fileName()});

    WhenModal<TFormComenziExterne>([this](TFormComenziExterne& picker) {
        auto* tree = Named<QTreeView>(picker, "ShellTreeView1");
        ASSERT_NE(tree, nullptr);
        auto* folders = qobject_cast<QFileSystemModel*>(tree->model());
        ASSERT_NE(folders, nullptr);
        const QModelIndex folder = folders->index(QDir(OrderFiles()).absolutePath());
        tree->scrollTo(folder);
        // QFileSystemModel reads folders in the background, so the folder may have no place in the
        // tree yet. A click at the centre of an invalid rectangle would miss it.
        QTRY_VERIFY_WITH_TIMEOUT(tree->visualRect(folder).isValid(), 10000);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(folder).center());
        // The order list fills some time after the folder is clicked; the name and the layer boxes
        // make sense only once its one row is there.
        QTRY_COMPARE_WITH_TIMEOUT(picker.dbgCom()->model()->rowCount(), 1, 10000);
        EXPECT_EQ(picker.NumeComanda(), "Popa - 42");
        picker.cbxDenTermopan()->setFocus();
        // The beginning of the name is enough: the box completes it to the type from UnitTypes,
        // and the two checks below show that the choice filled in the glass codes.
        QTest::keyClicks(picker.cbxDenTermopan(), "4-16-4 Low");
        EXPECT_EQ(picker.CodCombo(0)->currentText(), "G4");
        EXPECT_EQ(picker.CodCombo(1)->currentText(), "G4L");
        Screenshot(picker, "day-09-picker");
        QTest::mouseClick(Named<QPushButton>(picker, "btnOK"), Qt::LeftButton);
    });
    WhenModal<TFormCreareComanda>([](TFormCreareComanda& form) {
        EXPECT_EQ(form.edtNume3->text(), "Popa - 42");
        QTest::mouseClick(form.btnOK, Qt::LeftButton);
    });
    Command("PreiaComenziExterne");
    const qint64 id = OrderId("Popa - 42");
    ASSERT_GT(id, 0);
    EXPECT_EQ(
        Count("SELECT SUM(NrBuc) FROM DimNeexec WHERE IDCom = ? AND CodGeam1 = 'G4' AND CodGeam2 = 'G4L'", {id}), 6);
    // The order typed by hand, the one from the design program and this one.
    EXPECT_EQ(Orders().clbComenzi->count(), 3);
    // Compares both ways: the new order has to be ticked and the two older ones must not be.
    // Optimise relies on this mixed state when it ticks the rest.
    for (const TFisiere& comanda : Orders().Fisiere)
        EXPECT_EQ(comanda.Ales, comanda.IDCom == id) << "the new order is ticked with its panes shown";
}

namespace {

// A glass optimised for the first time asks for its cutting settings: the
// proposed ones are taken with OK, for `count` glasses one after the other.
void AcceptGlassSettings(int count)
{
    // Ends the recursion: the call made inside the last expected window registers nothing more.
    if (count == 0)
        return;
    WhenModal<TFormSetariOptiGeam>([count](TFormSetariOptiGeam& dialog) {
        // With the starting count of 2 this holds for the first window alone, so one picture is
        // taken and not overwritten by the second window.
        if (count == 2)
            Screenshot(dialog, "day-10-glass-settings");
        // The handler for the next glass is registered before OK is clicked, because the click
        // lets the program go on and the next settings window can open straight away. With the
        // order reversed it could appear with nobody to answer it.
        AcceptGlassSettings(count - 1);
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == "OK")
                QTest::mouseClick(button, Qt::LeftButton);
    });
}

// Pages a preview of several pages by keys, as the guide says, at a
// person's pace: PageDown through the first page on to the second, Ctrl+End
// to the last, Ctrl+Home back to the first; the page label follows.
void PageByKeys(TFormPreview& preview)
{
    const int pages = preview.PageCount();
    ASSERT_GT(pages, 1) << "a report of several pages";
    // Keys are sent to the application's focus widget, which is null while no window is active.
    // The wait gives the window manager time to activate the preview.
    ASSERT_TRUE(QTest::qWaitFor([&preview] { return preview.isActiveWindow(); }, ReadyLimitMs))
        << "the preview has the keyboard";
    ASSERT_EQ(QApplication::focusWidget(), Named<QWidget>(preview, "frxPreview1")) << "the pages have the keyboard";
    EXPECT_EQ(preview.PagesShown(), 1) << "one page at a time at the day's zoom";
    // The focus widget is fetched anew for each key, so the key goes where a person's would go
    // even if the focus has moved in between.
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        Settle(60);
    };
    const auto label = [pages](int page) { return QStringLiteral("Pag. %1 / %2").arg(page).arg(pages); };
    EXPECT_EQ(preview.PageLabel()->text(), label(1));
    // PageDown first scrolls within the page, so the number of presses depends on zoom and window
    // height. The loop stops as soon as the page number changes; the limit of 20 keeps a stuck
    // preview from hanging the test, and the label check then reports it.
    for (int presses = 0; presses < 20 && preview.PageNo() == 1; ++presses)
        press(Qt::Key_PageDown);
    EXPECT_EQ(preview.PageLabel()->text(), label(2)) << "PageDown goes on past the first page's end";
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(preview.PageLabel()->text(), label(pages));
    press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(preview.PageLabel()->text(), label(1));
}

} // namespace

// Ticks the three orders, runs the optimisation and applies it, which cuts the stock, shows the
// cut sheets and books the orders as executed. The steps after this one work on the executed
// tables, since no order is left in work.
void ShopDay::Optimise()
{
    {
        // What the timing test stores: both algorithms, a short time per sheet.
        TMemIniFile ini(DataRoot5() + "Vitralo.ini");
        ini.WriteInteger("OptimizareGeam", "Algoritm", 2);
        ini.WriteString("OptimizareGeam", "edtTimpPerCoala", "100");
        // Written out before the optimisation window opens, so that the window finds these values
        // in the file and not just in this object.
        ini.UpdateFile();
    }
    TTabComenziInLucru& tab = Orders();
    Activate(*tab.clbComenzi);
    // The imports keep the orders ticked before them and the order taken from
    // the file is ticked already: the rest are ticked now.
    for (int i = 0; i < tab.clbComenzi->count(); ++i) {
        // Space toggles the tick, so sending it to an order that is already ticked would take that
        // order out of the optimisation.
        if (tab.Fisiere[static_cast<size_t>(i)].Ales)
            continue;
        tab.clbComenzi->setCurrentRow(i);
        QTest::keyClick(tab.clbComenzi, Qt::Key_Space);
    }
    for (const TFisiere& comanda : tab.Fisiere)
        EXPECT_TRUE(comanda.Ales) << comanda.Fisier.toStdString();
    // Taken before the cutting, to be compared afterwards. Only a decrease is asked for, because
    // how many sheets are used depends on the layouts found in the given time.
    const int coli = Count("SELECT SUM(NrBuc) FROM StocGeam WHERE Coala = 'X'");

    const QString pdf = Shop() + "day-13-cut-sheets.pdf";
    // The windows are nested: the preview opens out of this window after Apply, so its handler is
    // registered in here, before that click. The settings windows get theirs further down, still
    // ahead of the command that starts it all.
    WhenModal<TFormOptiGeam>([this, pdf](TFormOptiGeam& window) {
        EXPECT_EQ(window.StringGrid1->rowCount(), 2) << "one line per glass code";
        // After the stock is changed the cut sheets are shown, paged by keys
        // and saved as PDF.
        WhenModal<TFormPreview>([this, pdf](TFormPreview& preview) {
            Screenshot(preview, "day-13-cut-sheets");
            PageByKeys(preview);
            SaveAsPdf(preview, pdf);
        });
        QTest::mouseClick(window.ButtonOptiTot, Qt::LeftButton);
        // The optimisation goes on after the click has returned. The wait keeps the event loop
        // running for up to two minutes; clicking Apply earlier would come before there is a
        // result to apply.
        QTRY_VERIFY_WITH_TIMEOUT(!window.InPrelucrare(), 120000);
        Screenshot(window, "day-11-optimisation");
        QTest::mouseClick(window.btnAplica, Qt::LeftButton);
    });
    AcceptGlassSettings(2);
    Command("Optimizare");

    EXPECT_GT(QFileInfo(pdf).size(), 1000) << "the OptiGeam report saved as PDF";
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Optimizari"), 2);
    // One record per glass code, G4 and G4L, and each has a number of its own; the plain count
    // above would not notice two records sharing one.
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT NrOpti) FROM Optimizari"), 2);
    EXPECT_LT(Count("SELECT SUM(NrBuc) FROM StocGeam WHERE Coala = 'X'"), coli);
    EXPECT_FALSE(QDir(DataRoot5() + "ComandaUtilaje").entryList(QDir::Files).isEmpty()) << "the cutting-table programs";
    // Every order was cut to the end: all three move to the executed tab with every pane line.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ComExec"), 3);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ComNeexec"), 0);
    // Pane lines, not pieces: 3 of the typed order, 2 of the imported one and 2 of the one picked
    // from a file.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DimExec"), 7);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DimNeexec"), 0);
    // Pieces this time: 7 + 4 + 6 = 17, the units of the three orders, each with one first layer.
    EXPECT_EQ(Count("SELECT SUM(Taiat1) FROM DimExec"), 17) << "every piece of the first layer cut";
    EXPECT_EQ(tab.clbComenzi->count(), 0);
    EXPECT_EQ(Main()->PanouStare(1)->text(), "Nr. Geamuri = 0");
}

// The executed tab by keys, as the guide says: the month chosen, the list
// filtered through the filter row and the filter cancelled, then every order
// marked from the first. The tab's timer runs between the keys.
void ShopDay::ExecutedOrders()
{
    ShowExecutedMonth();
    auto& executate = *Main()->findChild<TTabComenziExecutate*>();
    TDBGridFilter& filtru = *executate.dbgfComExec();
    TDBGrid& comenzi = *filtru.DBGrid();
    // Tab along the filter row to the editor under "Fisier".
    QWidget* fisier = filtru.LowerEditor(comenzi.ColumnByFieldName("Fisier"));
    ASSERT_TRUE(fisier);
    int tabs = 0;
    // The limit of 40 ends the loop if the focus never gets to the editor. The assertion after it
    // then fails, and the exact number of Tabs is checked separately.
    for (; tabs < 40 && QApplication::focusWidget() != fisier; ++tabs) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Settle(60);
    }
    ASSERT_EQ(QApplication::focusWidget(), fisier) << "Tab reaches the filter under \"Fisier\"";
    EXPECT_EQ(tabs, 14) << "as many Tabs as the guide says";
    for (const char letter : QByteArray("Pop")) {
        QTest::keyClick(fisier, letter);
        Settle(60);
    }
    QTest::keyClick(fisier, Qt::Key_Return);
    // Two of the three orders have "Pop" in their names. It stands after the number and the
    // underscore, so the filter has to find text inside the name and not just at its start. The
    // list is refreshed with a delay, hence the wait.
    QTRY_COMPARE_WITH_TIMEOUT(executate.uqComExecV().RecordCount(), 2, ReadyLimitMs);
    Settle(300);
    Screenshot(*Main(), "day-12-executed-filter");
    // Escape cancels the filter, and the marking starts afresh.
    QTest::keyClick(fisier, Qt::Key_Escape);
    QTRY_COMPARE_WITH_TIMEOUT(executate.uqComExecV().RecordCount(), 3, ReadyLimitMs);
    Settle(150);
    // The counter starts again from 0 but the focus does not: the Tabs are counted from the filter
    // editor, where Escape left it.
    for (tabs = 0; tabs < 40 && QApplication::focusWidget() != &comenzi; ++tabs) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Settle(60);
    }
    ASSERT_EQ(QApplication::focusWidget(), &comenzi) << "Tab reaches the executed orders";
    EXPECT_EQ(tabs, 18) << "as many Tabs as the guide says";
    // The marking extends from the current row. Starting anywhere but on the first, two steps down
    // could not cover the three orders.
    ASSERT_EQ(comenzi.currentIndex().row(), 0);
    // Two steps are enough for three orders, because the row on which the marking begins counts as
    // marked.
    for (int row = 1; row <= 2; ++row) {
        QTest::keyClick(&comenzi, Qt::Key_Down, Qt::ShiftModifier);
        Settle(150);
    }
    EXPECT_EQ(comenzi.SelectedRows().size(), 3u) << "the order the marking began on included";
    // The tab takes over the marking and loads the panes some time after the keys. The orders are
    // awaited first and then their 3 + 2 + 2 = 7 pane lines, so the reports that follow find the
    // complete selection.
    QTRY_COMPARE_WITH_TIMEOUT(executate.FisiereExec().size(), size_t {3}, ReadyLimitMs);
    QTRY_COMPARE_WITH_TIMEOUT(executate.uqDimExecV().RecordCount(), 7, ReadyLimitMs);
    Settle(300);
    Screenshot(*Main(), "day-12-executed-orders");
}

// Opens the executed tab on the current month and waits until it lists the given number of orders.
// The orders were booked during the test, so today's month is where they are found. A failure
// returns from this helper alone, so callers that go on to use the list have to check for it.
void ShopDay::ShowExecutedMonth(int orders)
{
    // By keys, as the guide says: Ctrl+Tab from the first page's titles, and
    // the cursor is in "Luna inceput".
    QTabBar* tabs = Main()->PageControl1()->tabBar();
    Activate(*tabs);
    Main()->PageControl1()->setCurrentIndex(0);
    QTest::keyClick(tabs, Qt::Key_Tab, Qt::ControlModifier);
    Settle(100);
    ASSERT_EQ(Main()->PageControl1()->currentIndex(), 1);
    auto& executate = *Main()->findChild<TTabComenziExecutate*>();
    QComboBox& luna = *executate.cobxLunaComExec();
    ASSERT_EQ(QApplication::focusWidget(), &luna) << "the page's first control has the keyboard";
    const QString azi = QDate::currentDate().toString("MM.yyyy");
    ASSERT_GE(luna.findText(azi), 0);
    // Down moves towards the end of the list, so the month is reached only from an entry above it.
    // The bound on the index ends the loop at the last entry, and the assertion below then reports
    // the month that was not reached.
    while (luna.currentText() != azi && luna.currentIndex() + 1 < luna.count())
        QTest::keyClick(&luna, Qt::Key_Down);
    ASSERT_EQ(luna.currentText(), azi);
    QTRY_COMPARE_WITH_TIMEOUT(executate.uqComExecV().RecordCount(), orders, ReadyLimitMs);
}

// Labels of the marked orders' units, with their bar codes, to PDF.
void ShopDay::Labels()
{
    const QString pdf = Shop() + "day-14-labels.pdf";
    WhenModal<TFormReadValue>([](TFormReadValue& value) {
        // No empty places before the first label: the sheet is new.
        QTest::keyClick(value.Edit1, Qt::Key_A, Qt::ControlModifier);
        // Ctrl+A has selected the proposed number, so the 0 replaces it; without the selection it
        // would be added to the digits already there.
        QTest::keyClicks(value.Edit1, "0");
        QTest::mouseClick(value.OK, Qt::LeftButton);
    });
    WhenModal<TFormCheckList>([](TFormCheckList& types) {
        QStringList offered;
        for (int i = 0; i < types.Count(); ++i)
            offered << types.CheckListBox1->item(i)->text();
        EXPECT_EQ(offered, QStringList {"4-16-4 Low-E"}) << "every order is of the one type";
        Screenshot(types, "day-14-label-types");
        QTest::mouseClick(types.ButtonOK, Qt::LeftButton);
    });
    // The last of three windows in a row: the number of empty places, the types to print, then the
    // preview. All three handlers must be in place before the menu item is clicked, because the
    // windows follow one another inside that click.
    WhenModal<TFormPreview>([this, pdf](TFormPreview& preview) {
        EXPECT_EQ(preview.Report().name, "EticheteTermopan");
        Screenshot(preview, "day-14-labels");
        // Kept maximised by the cut sheets' preview, it opens maximised: the
        // screen shows it to its far corner, not the bare background.
        // The frame as the window manager has it now: the widget keeps the
        // borders it was first given until it is moved.
        const auto corner = [&preview] {
            const QRect frame = preview.windowHandle()->frameGeometry();
            // Grabs a 2 x 2 square just inside the bottom right corner of the frame, from the
            // screen and not from the widget, so that what is really displayed gets tested. The
            // mask drops the alpha byte: an opaque black pixel is 0xff000000 and would otherwise
            // not compare equal to 0.
            return preview.screen()->grabWindow(0, frame.right() - 3, frame.bottom() - 3, 2, 2).toImage().pixel(0, 0) &
                0xffffff;
        };
        // Polled, because the window can be on the screen a little later than the program believes
        // it is.
        EXPECT_TRUE(QTest::qWaitFor([&corner] { return corner() != 0u; }, ReadyLimitMs))
            << "the preview is not where it says it is";
        SaveAsPdf(preview, pdf);
    });
    FromMenu("Document1", "ListEtichetetermopan1", "day-14-labels-menu");
    EXPECT_GT(QFileInfo(pdf).size(), 5000);
    const QString text = PdfText(pdf);
    // A label per unit piece, of every marked order.
    EXPECT_EQ(text.count("1_Popescu"), 7) << text.toStdString();
    // With 7 labels for the typed order and 4 for the imported one, this makes 17, the number of
    // pieces that Optimise found cut.
    EXPECT_EQ(text.count("2_Popa - 42"), 6) << text.toStdString();
    EXPECT_EQ(text.count("Ionescu"), 4) << text.toStdString();
    // The codes contain the offer number 42 and a running element number. The imported lines begin
    // at elements 1 and 3 with 2 pieces each, which gives 1 and 2 for the first line and 3 and 4
    // for the second.
    for (const char* code : {"F00000420001", "F00000420002", "F00000420003", "F00000420004"})
        EXPECT_EQ(text.count(code), 1) << code << " names one window element";
}

// What the marked orders took from the stock, per order, to PDF.
void ShopDay::ConsumptionReport()
{
    const QString pdf = Shop() + "day-15-consumption.pdf";
    WhenModal<TFormPreview>([this, pdf](TFormPreview& preview) {
        EXPECT_EQ(preview.Report().name, "ConsumPeComanda");
        Screenshot(preview, "day-15-consumption");
        SaveAsPdf(preview, pdf);
    });
    FromMenu("Document1", "ListConsumpecomanda1");
    EXPECT_GT(QFileInfo(pdf).size(), 5000);
    // The text is searched and not compared as a whole, since the other marked orders are in the
    // report as well. The two amounts looked for are the area times the price of each glass: 5.4 x
    // 25 = 135 and 5.4 x 40 = 216.
    const QString text = PdfText(pdf);
    // Popescu's units: 4 x 0.6 + 2 x 0.4 + 1 x 2.2 = 5.4 m2 of each glass, at 25 and 40 a
    // square metre, with the decimal comma of a Romanian desktop.
    for (const char* line : {"Comanda 1_Popescu", "Float 4", "Low-E 4", "5,400", "135,00", "216,00"})
        EXPECT_TRUE(text.contains(line)) << line << "\n" << text.toStdString();
}

namespace {

// A dBase table as written: its field names and its records' texts, trimmed.
struct TTabelDbf {
    // In the order of the columns in the file; position i here belongs to position i in each
    // record below.
    QStringList Campuri;
    QList<QStringList> Randuri;
};

// Reads just enough of the format for the checks: names, widths and texts, with no regard to field
// types or deletion marks. A file that cannot be opened or is shorter than the fixed header gives
// an empty table, which the caller notices by its row count.
TTabelDbf CitesteDbf(const QString& path)
{
    TTabelDbf tabel;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return tabel;
    const QByteArray bytes = file.readAll();
    // Reads a number stored with its lowest byte first, so the loop starts at the last byte: the
    // bytes 0x21 0x01 become 0x0121 = 289. The cast to quint8 matters because char may be signed,
    // and a byte of 0x80 or more would otherwise spread ones over the upper bits.
    const auto numar = [&bytes](int at, int size) {
        quint32 value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = value << 8 | static_cast<quint8>(bytes.at(at + i));
        return static_cast<int>(value);
    };
    if (bytes.size() < 32)
        return tabel;
    // From the fixed 32-byte header: the number of records, the length of the whole header, where
    // the data begins, and the length of one record including its deletion mark.
    const int inregistrari = numar(4, 4), antet = numar(8, 2), lungime = numar(10, 2);
    QList<int> latimi;
    // One descriptor of 32 bytes per field follows the fixed header, closed by a carriage return.
    // With three fields the header is 32 + 3 x 32 + 1 = 129 bytes: descriptors are read at 32, 64
    // and 96, and at 128 the loop ends.
    for (int at = 32; at + 32 <= antet && bytes.at(at) != '\r'; at += 32) {
        // The name fills up to 11 bytes padded with zeros. Passing it on as a plain C string cuts
        // it at the first zero, which keeps the padding out of the name.
        tabel.Campuri << QString::fromLatin1(bytes.mid(at, 11).constData());
        latimi << static_cast<quint8>(bytes.at(at + 16));
    }
    // Bounded by the record count and by the file's size, so a file cut short gives fewer rows and
    // no read beyond its end.
    for (int r = 0; r < inregistrari && antet + (r + 1) * lungime <= bytes.size(); ++r) {
        int at = antet + r * lungime + 1; // after the deletion mark
        QStringList valori;
        for (int latime : latimi) {
            // Values have a fixed width and are padded with blanks, so they are trimmed to be
            // comparable with the codes.
            valori << QString::fromLatin1(bytes.mid(at, latime)).trimmed();
            at += latime;
        }
        tabel.Randuri << valori;
    }
    return tabel;
}

} // namespace

// The consumption of the current executed order exported: the file the
// program hands to lentrix, turned into a dBase table by the real lentrix.
void ShopDay::ConsumptionExport()
{
    // The shell keeps its calls from the whole day, so the new one is recognised by the count
    // growing by exactly one.
    const size_t calls = FShell.Calls().size();
    FromMenu("Export1", "Exportaconsumulcomenziiselectate1", "day-16-export-menu");
    ASSERT_EQ(FShell.Calls().size(), calls + 1);
    const ScriptedShell::Call lentrix = FShell.Calls().back();
    EXPECT_EQ(lentrix.kind, ScriptedShell::Kind::StartDetached);
    EXPECT_EQ(QFileInfo(lentrix.program).fileName(), "lentrix");
    ASSERT_EQ(lentrix.arguments.size(), 1);
    const QString cds = lentrix.arguments.front();
    EXPECT_EQ(QFileInfo(cds).absolutePath() + "/", ConsumptionFolder());
    ASSERT_TRUE(QFileInfo::exists(cds));
    TMemDataSet exportat;
    exportat.LoadFromFile(cds);
    // The records are counted from the data set in memory, which stays usable after lentrix has
    // deleted the file it was loaded from.
    const int randuri = exportat.RecordCount();
    EXPECT_GT(randuri, 0);

    QProcess program;
    // The scripted shell has only recorded the call, so the converter is started here with the
    // very arguments the program gave it. That tests the two sides against each other, and not
    // just the command line.
    program.start(VITRALO_BINARY_DIR "/bin/lentrix", lentrix.arguments);
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(program.readAllStandardOutput(), QByteArray()) << "no error line";
    const QString dbf = QFileInfo(cds).path() + "/" + QFileInfo(cds).completeBaseName() + ".dbf";
    ASSERT_TRUE(QFileInfo::exists(dbf));
    EXPECT_FALSE(QFileInfo::exists(cds)) << "lentrix deletes what it converted";
    const TTabelDbf tabel = CitesteDbf(dbf);
    EXPECT_EQ(tabel.Randuri.size(), randuri);
    // Fatal, because the search below matches columns by name and would mean little if fields had
    // been lost or added in the conversion.
    ASSERT_EQ(tabel.Campuri.size(), exportat.FieldCount());
    // The glass code's column, under the name the settings give it.
    int cod = -1;
    // Field names in a dBase table have at most 10 characters and may change case, so the name
    // from the data set is cut to 10 and compared without regard to case.
    for (int i = 0; i < tabel.Campuri.size(); ++i)
        if (tabel.Campuri[i].compare(exportat.Fields(1).FieldName().left(10), Qt::CaseInsensitive) == 0)
            cod = i;
    ASSERT_GE(cod, 0) << tabel.Campuri.join(',').toStdString();
    QStringList coduri;
    // value() gives an empty text for a record with too few columns, so a damaged row shows up in
    // the failed check below and does not stop the test.
    for (const QStringList& rand : tabel.Randuri)
        coduri << rand.value(cod);
    EXPECT_TRUE(coduri.contains("G4")) << coduri.join(',').toStdString();
    EXPECT_TRUE(coduri.contains("G4L")) << coduri.join(',').toStdString();
}

// Backs up, changes the data, restores and starts again, then checks that the changes are gone and
// the day's results are still there. It comes last because it replaces the database and the
// running program.
void ShopDay::BackupAndRestore()
{
    // Sheets and offcuts together, taken before the backup; the restored database has to give the
    // same sum.
    const int coli = Count("SELECT SUM(NrBuc) FROM StocGeam");
    // The name is given without an extension, and the archive is then expected as "copie.VL5": the
    // program adds the ending itself.
    FPrompt.AnswerFile(Shop() + "copie");
    FromMenu("Optiuni1", "Arhiveazabazadedate1", "day-17-backup-menu");
    const QString arhiva = Shop() + "copie.VL5";
    ASSERT_TRUE(QFileInfo::exists(arhiva));

    // Work after the backup, which the restore takes back.
    WhenModal<TFormCreareComanda>([](TFormCreareComanda& form) {
        QTest::keyClicks(form.edtNume3, "Dupa arhiva");
        QTest::mouseClick(form.btnOK, Qt::LeftButton);
    });
    Command("ComandaNoua");
    QTest::mouseClick(Orders().PanelComenziNoi->btnInchide, Qt::LeftButton);
    // A second change of another kind: the new order tests that added rows disappear, this one
    // that altered values in existing rows go back.
    Db().ExecSQL("UPDATE StocGeam SET NrBuc = NrBuc + 100");
    ASSERT_GT(OrderId("Dupa arhiva"), 0);

    // The answers are queued in the order in which the restore asks: a confirmation, the archive's
    // file, and a confirmation again. They must be there before the menu item is clicked.
    FPrompt.Answer(TMsgResult::OK).AnswerFile(arhiva).Answer(TMsgResult::OK);
    const size_t calls = FShell.Calls().size();
    FromMenu("Optiuni1", "Incarcadatedinarhiva1");
    ASSERT_EQ(FShell.Calls().size(), calls + 1);
    // The restart is recorded by the scripted shell and not carried out, so the test stops and
    // starts the program itself just below. Until then the old instance is still the one running.
    EXPECT_EQ(FShell.Calls().back().kind, ScriptedShell::Kind::RestartProgram);
    EXPECT_TRUE(FPrompt.Messages().contains("Programul va reporni cu noile date."));

    // The instance the restart starts, on the restored data.
    Stop();
    Start();
    ASSERT_FALSE(HasFatalFailure());
    // OrderId gives 0 for a name it does not find, so this shows that the order made after the
    // backup is gone.
    EXPECT_EQ(OrderId("Dupa arhiva"), 0);
    EXPECT_EQ(Count("SELECT SUM(NrBuc) FROM StocGeam"), coli);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ComExec"), 3);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Optimizari"), 2);
    ShowExecutedMonth();
    Screenshot(*Main(), "day-18-restored");
}

TEST_F(ShopDay, OnTheEmbeddedDatabase)
{
    // The order of the steps is part of the test: each works on what earlier ones left in the
    // database, the files and the windows. Stock needs the fillings, Optimise needs the stock and
    // the three orders, and the reports need the orders marked by ExecutedOrders.
    for (auto step : {&ShopDay::FirstStart, &ShopDay::Settings, &ShopDay::Fillings, &ShopDay::UnitTypes,
             &ShopDay::Stock, &ShopDay::NewOrder, &ShopDay::PlanexaOrder, &ShopDay::PickedOrder, &ShopDay::Optimise,
             &ShopDay::ExecutedOrders, &ShopDay::Labels, &ShopDay::ConsumptionReport, &ShopDay::ConsumptionExport,
             &ShopDay::BackupAndRestore}) {
        (this->*step)();
        // A fatal assertion leaves only the step it stands in, so the loop has to look for
        // failures itself. HasFailure also counts the failed EXPECT checks, which stops the day at
        // the first step that went wrong and spares the later ones misleading errors.
        if (HasFailure())
            return;
    }
}

} // namespace vitralo::testing
