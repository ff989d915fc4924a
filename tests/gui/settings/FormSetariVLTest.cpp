/*
 * Works the settings window and the connection dialog through their controls, then checks what
 * reached the INI files and the database. Each fixture test starts from an emptied data folder and
 * a few seeded rows, and opens the window with Deschide only after writing the files it should
 * find. OK carries the controls' values to Setari.ini and posts pending rows, while currency moves
 * and font choices are stored at once. Questions go to the scripted Prompt, so an answer must be
 * queued before the click that raises one. The connection dialog's test has no fixture and clears
 * the folder itself.
 */
#include "app/settings/FormSetariVL.h"
#include "app/settings/FormSetariConectare.h"
#include "app/settings/PaginaConectare.h"
#include "app/settings/PaginaConsum.h"
#include "app/settings/PaginaOptimizare.h"
#include "app/settings/PaginaPlanexa.h"
#include "datamodel/sql/DateGeamSQL.h"
#include "optimisation/model/OptiGeamBaza.h"
#include "platform/ini/MemIniFile.h"
#include "shared/controls/grid/DBGridFilter.h"
#include "shared/product/CaleSetariIni.h"
#include "shared/product/DataFolders.h"
#include "support/ConsumptionTestSupport.h"
#include "support/ScriptedUi.h"
#include "support/TypedKeys.h"
#include "support/Screenshots.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vitralo::testing {
namespace {

// The window keeps working with Sql, Opti and Prompt, so Form is declared last and is destroyed
// before them.
class FormSetariVLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A run that stopped midway can leave files behind, and the tests count on default
        // settings, so the folder is emptied before connecting.
        QDir(DataRoot5()).removeRecursively();
        Sql = std::make_unique<TDateGeamSQL>();
        ASSERT_TRUE(Sql->Conecteaza());
        // Ordine 1, 2, 3 gives the starting order RON, EUR, USD that the currency test rearranges.
        for (const auto& [nume, ordine] : {std::pair {"RON", 1}, {"EUR", 2}, {"USD", 3}})
            Sql->ucVL.ExecSQL(QStringLiteral("INSERT INTO Valuta (Denumire, Valoare, Ordine) VALUES (?, 1, ?)"),
                {QString::fromLatin1(nume), ordine});
        // This row's Cod is the one AFailedPostKeepsTheWindowOpen repeats to provoke a key
        // violation.
        Sql->ucVL.ExecSQL(QStringLiteral("INSERT INTO SetariOptiGeam (Cod, Denumire, GrosimeDisc) VALUES (?, ?, ?)"),
            {QStringLiteral("F4"), QStringLiteral("Float 4 mm"), 0.0});
    }
    void TearDown() override
    {
        // The window goes before the database object it was built on, and both go before their
        // folder is deleted.
        Form.reset();
        Sql.reset();
        QDir(DataRoot5()).removeRecursively();
    }
    // Kept apart from SetUp so that a test can write Local.INI before the window reads it.
    void Deschide()
    {
        Form = std::make_unique<TFormSetariVL>(*Sql, Opti, Prompt);
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }
    // Reports a missing control by name but still returns null, so a caller that dereferences the
    // result stops there.
    template <class T> T* Control(const char* name) const
    {
        T* control = Form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    // Runs its own query instead of reading uqValuta, so it shows the stored order and leaves the
    // window's cursor where it is.
    QString Valute() { return QueryRows(Sql->ucVL, "SELECT Denumire FROM Valuta ORDER BY Ordine").join(','); }

    ScriptedUserPrompt Prompt;
    TOptiGeamBaza Opti;
    std::unique_ptr<TDateGeamSQL> Sql;
    std::unique_ptr<TFormSetariVL> Form;
};

TEST_F(FormSetariVLTest, OpensWithTheDefaultsAndNamesTheSettingsFile)
{
    Deschide();
    EXPECT_EQ(Form->windowTitle(), "Setari");
    EXPECT_EQ(CaleSetariIni, DataDir5() + "Setari.ini");
    EXPECT_EQ(FormSetariVL, Form.get());
    QStringList pagini;
    for (int i = 0; i < Form->Pagini()->count(); ++i)
        pagini << Form->Pagini()->tabText(i);
    // The order matters to the keyboard tests below, which count on which page follows which.
    EXPECT_EQ(pagini,
        QStringList({"Legatura cu Planexa", "Optimizare", "Setari Optimizare", "Export Consum", "Consum",
            "Conectare la date"}));
    EXPECT_EQ(Control<QLineEdit>("edtNivelMax")->text(), "100");
    EXPECT_EQ(Control<QLineEdit>("edtNrUltimeiOpti")->text(), "1");
    EXPECT_EQ(Control<QLineEdit>("edtExportPositionName")->text(), "Position");
    QListWidget* formate = Control<QListWidget>("clbxFormatDebitareCNC");
    QStringList bifate;
    for (int i = 0; i < formate->count(); ++i)
        if (formate->item(i)->checkState() == Qt::Checked)
            bifate << formate->item(i)->text();
    // Exactly one format is ticked by default, and it is not the first in the list.
    EXPECT_EQ(bifate, QStringList {"Bottero"});
    EXPECT_EQ(formate->item(0)->text(), "Bavelloni CUT");
    // The grid's data is open as soon as the window is, before its page has been turned to.
    EXPECT_TRUE(Form->dbgfSetariOptiGeam()->Active());
}

TEST_F(FormSetariVLTest, ServerGroupIsShownOnlyForAServer)
{
    Deschide();
    TPaginaConectare* pagina = Form->PaginaConectare();
    // The page has to be current before isVisible can be true for its controls, because that call
    // also depends on their parents. isHidden looks only at the widget's own state.
    Form->Pagini()->setCurrentWidget(pagina);
    EXPECT_TRUE(pagina->rbtnDateLocaleLocal->isChecked());
    EXPECT_TRUE(pagina->gboxDateLocale->isHidden());
    pagina->rbtnDateLocaleServerPostgreSQL->click();
    EXPECT_FALSE(pagina->gboxDateLocale->isHidden());
    EXPECT_TRUE(pagina->edtPortDL->isVisible());
    pagina->rbtnDateLocaleLocal->click();
    EXPECT_TRUE(pagina->gboxDateLocale->isHidden());

    // Hiding and showing the same window makes it read the files again, so a server type written
    // in between appears without a new window.
    Form->hide();
    TMemIniFile ini(DataRoot5() + "Local.INI");
    ini.WriteString(LocalIniSection, "ServerType", "MySQL");
    ini.UpdateFile();
    Form->show();
    EXPECT_TRUE(pagina->rbtnDateLocaleServerMySQL->isChecked());
    EXPECT_FALSE(pagina->gboxDateLocale->isHidden());
}

TEST_F(FormSetariVLTest, OKSavesAndCancelReadsTheFilesAgain)
{
    Deschide();
    QLineEdit* nivel = Control<QLineEdit>("edtNivelMax");
    nivel->setText("6");
    // Typed without a closing slash; saving adds one, both in the file and in the memo.
    Form->PaginaPlanexa()->memoCaleImport->setPlainText("/srv/planexa");
    QTest::mouseClick(Form->Button1(), Qt::LeftButton);
    EXPECT_FALSE(Form->isVisible());
    EXPECT_EQ(Form->Setari().NivelMax(), 6);
    // A new TMemIniFile reads what is on disk, not what the window holds. The folder on the memo's
    // first line is stored under the key ending in 0.
    EXPECT_EQ(TMemIniFile(DataDir5() + "Setari.ini").ReadString("Import", "memoCaleImport0", ""), "/srv/planexa/");
    EXPECT_EQ(Form->PaginaPlanexa()->memoCaleImport->toPlainText(), "/srv/planexa/");

    Form->show();
    // Not a number, yet Cancel closes the window all the same and puts back the saved 6.
    nivel->setText("abc");
    Control<QLineEdit>("edtExportNameName")->setText("Nume");
    QTest::mouseClick(Form->Button4(), Qt::LeftButton);
    EXPECT_FALSE(Form->isVisible());
    EXPECT_EQ(nivel->text(), "6");
    // This field was never changed before the first save, so it returns to its default.
    EXPECT_EQ(Control<QLineEdit>("edtExportNameName")->text(), "Name");
    EXPECT_EQ(Form->Setari().NivelMax(), 6);
}

TEST_F(FormSetariVLTest, CurrencyMovesStopAtTheFirstAndLastRow)
{
    Deschide();
    TPaginaConsum* pagina = Form->PaginaConsum();
    Form->Pagini()->setCurrentWidget(pagina);
    TSqlQuery& valuta = Sql->uqValuta;
    valuta.First();
    // RON is already first, so moving up changes nothing.
    QTest::mouseClick(pagina->btnSus, Qt::LeftButton);
    EXPECT_EQ(Valute(), "RON,EUR,USD");
    // RON changes places with EUR, and the cursor stays on RON, so a further click would go on
    // moving the same currency.
    QTest::mouseClick(pagina->btnJos, Qt::LeftButton);
    EXPECT_EQ(Valute(), "EUR,RON,USD");
    EXPECT_EQ(valuta.FieldByName("Denumire").AsString(), "RON");

    // USD is last: down does nothing, then up swaps it with RON, turning EUR,RON,USD into
    // EUR,USD,RON.
    valuta.Last();
    QTest::mouseClick(pagina->btnJos, Qt::LeftButton);
    EXPECT_EQ(Valute(), "EUR,RON,USD");
    QTest::mouseClick(pagina->btnSus, Qt::LeftButton);
    EXPECT_EQ(Valute(), "EUR,USD,RON");
    EXPECT_EQ(valuta.FieldByName("Denumire").AsString(), "USD");
    // Reaching either end is silent, with no message to answer.
    EXPECT_TRUE(Prompt.Calls().empty());
}

TEST_F(FormSetariVLTest, AFailedPostKeepsTheWindowOpen)
{
    Deschide();
    TSqlQuery& setari = Sql->uqSetariOptiGeam;
    // The new row is left unposted on purpose. OK has to post it, and its Cod repeats the F4 row
    // from SetUp.
    setari.Append();
    setari.FieldByName("Cod").SetValue("F4");
    Prompt.Answer(TMsgResult::OK);
    QTest::mouseClick(Form->Button1(), Qt::LeftButton);
    EXPECT_TRUE(Form->isVisible());
    ASSERT_EQ(Prompt.Messages().size(), 1);
    EXPECT_EQ(Prompt.Messages()[0], "Key violation.");

    // The refused row is still being edited, so correcting its Cod is enough for the next OK to
    // post it.
    setari.FieldByName("Cod").SetValue("F6");
    QTest::mouseClick(Form->Button1(), Qt::LeftButton);
    EXPECT_FALSE(Form->isVisible());
    EXPECT_EQ(QueryRows(Sql->ucVL, "SELECT Cod FROM SetariOptiGeam ORDER BY Cod").join(','), "F4,F6");
}

// A consumption-export folder that does not exist is met when the settings
// are saved, not at the first export: created on Yes, kept open on Cancel.
TEST_F(FormSetariVLTest, AMissingExportFolderIsOfferedForCreationOnOK)
{
    QTemporaryDir shop;
    // Two levels are missing and the name contains a space, so creating it takes more than a
    // single mkdir.
    const QString folder = shop.path() + "/consum/anul 2026";
    const QString file = shop.path() + "/fisier";
    {
        QFile plain(file);
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    Deschide();
    QLineEdit* cale = Control<QLineEdit>("edtExportPath");
    const auto ok = [this] { QTest::mouseClick(Form->Button1(), Qt::LeftButton); };
    // Opens the file anew on each call, so it sees the latest save, and gives an empty string
    // while the key is absent.
    const auto saved = [] {
        return TMemIniFile(DataDir5() + "Setari.ini").ReadString("FormatExportConsum", "edtExportPath", "");
    };

    cale->setText(folder);
    // Cancel stops the whole save: the window stays open on the export page, no folder is made and
    // the key is not written.
    Prompt.Answer(TMsgResult::Cancel);
    ok();
    EXPECT_TRUE(Form->isVisible()) << "Cancel goes back to the folder";
    EXPECT_EQ(Form->Pagini()->currentWidget()->objectName(), "tsExportConsum");
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(saved(), "");
    ASSERT_EQ(Prompt.Messages().size(), 1);
    EXPECT_EQ(Prompt.Messages()[0], "Folderul pentru export \"" + folder + "\" nu exista. Il creez?");
    EXPECT_EQ(Prompt.Calls()[0].buttons, TMsgButtons::YesNoCancel);

    cale->setText(file);
    // A path that names a file cannot become a folder, so a plain message is shown instead of the
    // offer to create it.
    Prompt.Answer(TMsgResult::OK);
    ok();
    EXPECT_TRUE(Form->isVisible()) << "a file is no folder";
    ASSERT_EQ(Prompt.Messages().size(), 2);
    EXPECT_TRUE(Prompt.Messages()[1].contains("nu este un folder")) << Prompt.Messages()[1].toStdString();

    // The slash is already typed here, and the saved path still ends in only one.
    cale->setText(folder + "/");
    Prompt.Answer(TMsgResult::Yes);
    ok();
    EXPECT_FALSE(Form->isVisible());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(saved(), folder + "/");

    // An existing folder and an empty one ask nothing.
    for (const QString& text : {folder, QString()}) {
        // Showing the window reloads its fields, so the text is set afterwards.
        Form->show();
        Control<QLineEdit>("edtExportPath")->setText(text);
        ok();
        EXPECT_FALSE(Form->isVisible()) << text.toStdString();
    }
    // One message each for Cancel, the file and Yes; the two rounds in the loop added none.
    EXPECT_EQ(Prompt.Messages().size(), 3);
}

// A shop whose export folder is on a network share that is offline now keeps
// the folder as typed and still saves its other settings; the export checks
// the folder again when it runs.
TEST_F(FormSetariVLTest, NoKeepsAMissingExportFolderAsTypedAndSaves)
{
    QTemporaryDir shop;
    const QString folder = shop.path() + "/server/consum";
    Deschide();
    Control<QLineEdit>("edtExportPath")->setText(folder);
    Control<QLineEdit>("edtNivelMax")->setText("6");
    // No refuses the folder's creation, not the save, unlike Cancel in the test above.
    Prompt.Answer(TMsgResult::No);
    QTest::mouseClick(Form->Button1(), Qt::LeftButton);

    EXPECT_FALSE(Form->isVisible());
    ASSERT_EQ(Prompt.Calls().size(), 1u);
    EXPECT_EQ(Prompt.Calls()[0].text, "Folderul pentru export \"" + folder + "\" nu exista. Il creez?");
    EXPECT_FALSE(QFileInfo::exists(folder)) << "nothing created";
    const TMemIniFile ini(DataDir5() + "Setari.ini");
    // The closing slash is added even though the folder does not exist.
    EXPECT_EQ(ini.ReadString("FormatExportConsum", "edtExportPath", ""), folder + "/");
    EXPECT_EQ(ini.ReadString("Optimizare", "edtNivelMax", ""), "6");
}

TEST_F(FormSetariVLTest, FontButtonsWriteTheChoiceAtOnce)
{
    Deschide();
    // Replaces the font chooser, which gets the current font and returns the chosen one, so no
    // dialog has to be worked. The default passed in is Arial.
    Form->PaginaOptimizare()->AlegeFont = [](const TFontDesen& font) {
        EXPECT_EQ(font.Name, "Arial");
        return std::optional<TFontDesen>(TFontDesen {"DejaVu Serif", 12});
    };
    QTest::mouseClick(Form->PaginaOptimizare()->btnFontDesc, Qt::LeftButton);
    // OK has not been clicked, so these values can only have come from the font button itself.
    const TMemIniFile ini(DataDir5() + "Setari.ini");
    EXPECT_EQ(ini.ReadString("ListOpti", "FontDesc_Name", ""), "DejaVu Serif");
    EXPECT_EQ(ini.ReadInteger("ListOpti", "FontDesc_Size", 0), 12);
    // Only the font whose button was used is written; the other has no key yet.
    EXPECT_FALSE(ini.ValueExists("ListOpti", "FontDim_Name"));
}

TEST_F(FormSetariVLTest, AddPathTakesTheMarkerFileInAnyLetterCase)
{
    Deschide();
    // The first name differs from ExportVitralo.sgn only in letter case and its folder is added.
    // The second is another file, so its folder is left out and the list keeps one line.
    Prompt.AnswerFile("/srv/px/exportVITRALO.sgn").AnswerFile("/srv/altul/Comenzi.sgn");
    QTest::mouseClick(Form->PaginaPlanexa()->Button2, Qt::LeftButton);
    QTest::mouseClick(Form->PaginaPlanexa()->Button2, Qt::LeftButton);
    EXPECT_EQ(Form->PaginaPlanexa()->memoCaleImport->toPlainText(), "/srv/px/");
    EXPECT_EQ(Prompt.Calls()[0].filter, "ExportVitralo.sgn|ExportVitralo.sgn");
}

// The folder list is typed into by keys only too: Tab leaves it for the
// buttons under it instead of writing a tab into a folder's name.
TEST_F(FormSetariVLTest, TabLeavesTheImportFolderList)
{
    Deschide();
    QPlainTextEdit* memo = Form->PaginaPlanexa()->memoCaleImport;
    // Keyboard focus is given only in an active window, so this comes before setFocus.
    Form->activateWindow();
    memo->setFocus();
    QTest::keyClicks(memo, "/srv/px/");
    QTest::keyClick(memo, Qt::Key_Tab);
    EXPECT_EQ(memo->toPlainText(), "/srv/px/");
    EXPECT_EQ(QApplication::focusWidget(), Form->PaginaPlanexa()->btnCautaPlanexa);
}

TEST_F(FormSetariVLTest, ScreenshotsOfEveryPage)
{
    // Written after SetUp has connected but before the window opens, so the connection page is
    // pictured with its server fields filled in.
    TMemIniFile ini(DataRoot5() + "Local.INI");
    ini.WriteString(LocalIniSection, "ServerType", "PostgreSQL");
    ini.WriteString(LocalIniSection, "HostName", "server.atelier");
    ini.UpdateFile();
    Deschide();
    Form->PaginaPlanexa()->memoCaleImport->setPlainText("/home/atelier/Planexa3/ExportVitralo/");
    for (int i = 0; i < Form->Pagini()->count(); ++i) {
        Form->Pagini()->setCurrentIndex(i);
        // Gives the newly turned page time to be laid out and painted before it is grabbed.
        QTest::qWait(50);
        const QImage imagine = Form->grab().toImage();
        EXPECT_FALSE(imagine.isNull());
        EXPECT_TRUE(SaveScreenshot(imagine, QStringLiteral("settings-%1").arg(i + 1)));
    }
}

// The guide's keys for the settings: the window opens on the page titles,
// and a page turned by Ctrl+Tab, from the titles too, takes the keyboard to
// its first control.
TEST_F(FormSetariVLTest, CtrlTabTakesTheKeyboardToThePagesFirstControl)
{
    QTemporaryDir shop;
    Deschide();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    QTest::qWait(50);
    const auto page = [this] { return Form->Pagini()->currentWidget()->objectName().toStdString(); };
    // Presses Tab until the named control has the focus. The limit of 20 turns a control that
    // cannot be reached into a failed check instead of an endless loop.
    const auto tabUntil = [](const char* control) {
        for (int i = 0; i < 20; ++i)
            if (TypeKey(Qt::Key_Tab) == control)
                return true;
        return false;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const std::string titles = Form->Pagini()->tabBar()->objectName().toStdString();
    // The steps below are counted from the page titles, so the test stops here if the focus starts
    // elsewhere.
    ASSERT_EQ(QApplication::focusWidget(), Form->Pagini()->tabBar());
    EXPECT_EQ(TypeKey(Qt::Key_Tab, ctrl), "edtNrUltimeiOpti") << "from the page titles";
    EXPECT_EQ(TypeKey(Qt::Key_Backtab, Qt::ShiftModifier), titles);
    EXPECT_EQ(TypeKey(Qt::Key_Backtab, ctrl | Qt::ShiftModifier), "memoCaleImport") << "from the page titles";
    EXPECT_EQ(page(), "tsPlanexa");
    EXPECT_EQ(TypeKey(Qt::Key_Backtab, Qt::ShiftModifier), titles);

    // "Legatura cu Planexa": Tab three times from the titles to "Adauga cale".
    for (const char* control : {"memoCaleImport", "btnCautaPlanexa", "Button2"})
        EXPECT_EQ(TypeKey(Qt::Key_Tab), control);
    // Queued first, because Space on the focused Button2 asks for the file at once.
    Prompt.AnswerFile(shop.path() + "/planexa/ExportVitralo.sgn");
    TypeKey(Qt::Key_Space);
    EXPECT_EQ(Form->PaginaPlanexa()->memoCaleImport->toPlainText(), shop.path() + "/planexa/");

    // "Optimizare": Tab until "Exporta optimizarea catre masina", Space, Tab into "Format".
    EXPECT_EQ(TypeKey(Qt::Key_Tab, ctrl), "edtNrUltimeiOpti");
    EXPECT_TRUE(tabUntil("cbxExportaOpti"));
    TypeKey(Qt::Key_Space);
    EXPECT_EQ(TypeKey(Qt::Key_Tab), "clbxFormatDebitareCNC");

    // "Export Consum", two pages on: the cursor is in "Locatia pentru export".
    TypeKey(Qt::Key_Tab, ctrl);
    // Inside the grid it is an inner widget that holds the focus, so the check is for an ancestor
    // and not for a control name.
    EXPECT_TRUE(Form->dbgfSetariOptiGeam()->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(TypeKey(Qt::Key_Tab, ctrl), "edtExportPath");
    EXPECT_EQ(page(), "tsExportConsum");
    // This folder exists, so saving it raises no question and needs no queued answer.
    QTest::keyClicks(QApplication::focusWidget(), shop.path());
    EXPECT_EQ(TypeKey(Qt::Key_Tab), "cbxFormatExport");
    TypeKey(Qt::Key_Return);
    EXPECT_FALSE(Form->isVisible()) << "Enter saves (OK)";
    const TMemIniFile ini(DataDir5() + "Setari.ini");
    EXPECT_EQ(ini.ReadString("FormatExportConsum", "edtExportPath", ""), shop.path() + "/");
    // The fallback is false, so true shows that the Space pressed on the earlier page was saved.
    EXPECT_TRUE(ini.ReadBool("Optimizare", "cbxExportaOpti", false));
}

// Ctrl+Tab and Ctrl+Shift+Tab turn the page from every control of every page
// but a grid, which they leave instead.
TEST_F(FormSetariVLTest, CtrlTabTurnsThePageFromEveryControl)
{
    Deschide();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    QTabWidget& pages = *Form->Pagini();
    const int count = pages.count();
    // Counts the controls tried, so that a page search that finds nothing cannot pass as success.
    size_t tried = 0;
    for (int index = 0; index < count; ++index) {
        pages.setCurrentIndex(index);
        QTest::qWait(20);
        std::vector<QWidget*> controls;
        // Takes only controls that Tab can reach now. One with a focus proxy hands the focus on
        // and would fail the focus check below, and item views are left out because these keys
        // leave a grid instead of turning the page.
        for (QWidget* w : pages.widget(index)->findChildren<QWidget*>())
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && !w->focusProxy() &&
                qobject_cast<QAbstractItemView*>(w) == nullptr)
                controls.push_back(w);
        tried += controls.size();
        for (QWidget* control : controls) {
            // Both directions wrap round. With six pages, forward from index 5 gives (5 + 1) % 6 =
            // 0, and back from index 0 gives (0 + 6 - 1) % 6 = 5.
            for (const auto& [key, modifiers, to] :
                {std::tuple(Qt::Key_Tab, Qt::KeyboardModifiers(Qt::ControlModifier), (index + 1) % count),
                    std::tuple(
                        Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, (index + count - 1) % count)}) {
                // The previous key turned the page away, so page and focus are set again before
                // each one.
                pages.setCurrentIndex(index);
                control->setFocus(Qt::TabFocusReason);
                QTest::qWait(20);
                ASSERT_EQ(QApplication::focusWidget(), control) << control->objectName().toStdString();
                TypeKey(key, modifiers);
                EXPECT_EQ(pages.currentIndex(), to)
                    << control->metaObject()->className() << " " << control->objectName().toStdString();
            }
        }
    }
    EXPECT_GE(tried, 20U) << "the pages' controls were found";
}

TEST(FormSetariConectareTest, OKWritesTheConnectionAndCancelWritesNothing)
{
    QDir(DataRoot5()).removeRecursively();
    ScriptedUserPrompt prompt;
    {
        // Each dialog has its own block, so it is destroyed before the files are checked.
        TFormSetariConectare dialog(prompt);
        dialog.show();
        dialog.Pagina()->rbtnDateLocaleServerMySQL->click();
        dialog.Pagina()->edtNumeServerDL->setText("db");
        QTest::mouseClick(dialog.Button4(), Qt::LeftButton);
    }
    // The folder was emptied at the start, so a file here could only come from the cancelled
    // dialog.
    EXPECT_FALSE(QFile::exists(DataRoot5() + "Local.INI"));
    {
        TFormSetariConectare dialog(prompt);
        dialog.show();
        dialog.Pagina()->rbtnDateLocaleServerMySQL->click();
        dialog.Pagina()->edtNumeServerDL->setText("db");
        dialog.Pagina()->edtParolaDL->setText("s3cret");
        QTest::mouseClick(dialog.Button1(), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // A separate model reads the connection back from disk, so the values compared have been
    // through the file and not merely kept in the dialog.
    TSetariModel setari(TCaiSetari::Program());
    setari.CitesteConexiune();
    EXPECT_EQ(setari.Conexiune.TipServer, TTipServer::MySQL);
    EXPECT_EQ(setari.Conexiune.HostName, "db");
    EXPECT_EQ(setari.Conexiune.Parola, "s3cret");
    // Removes the server settings just written, so that a later test does not start with them.
    QDir(DataRoot5()).removeRecursively();
}

} // namespace
} // namespace vitralo::testing
