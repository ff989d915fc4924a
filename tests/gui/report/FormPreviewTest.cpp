// The preview window offscreen with a three-page report: the page label and
// navigation, zoom, the mail export, PDF naming, mail program, placement and
// zoom kept between shows, Esc.
#include "platform/report/preview/FormPreview.h"
#include "platform/ini/MemIniFile.h"
#include "platform/report/preview/HelpFile.h"
#include "platform/ui/Shell.h"
#include "platform/widgets/DialogPrompt.h"
#include "support/ReportTestSupport.h"
#include "support/Screenshots.h"
#include "support/ScriptedUi.h"
#include "support/WriteFile.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

namespace vitralo {
namespace {

// The members are destroyed in reverse order: the window first, then the rows its report was made
// from, and the temporary folder last. Keep that order when adding members, or the window could
// outlive the folder where it keeps its files.
class FormPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Ninety rows are what fill the three pages the tests count on. Changing the number shifts
        // the page labels, the names of the mail pictures and the PDF page counts expected below.
        Rows = testing::ConsumptionRows(90);
        Root = Dir.path() + QStringLiteral("/");
        Form = std::make_unique<TFormPreview>(Root);
        // The tests create no file at this path and look at what is done with its name: the editor
        // is given the whole path, and the save dialog proposes "ConsumExemplu.pdf" from its last
        // part.
        Form->SetReport(testing::ConsumptionReport(*Rows)->Prepare(), QStringLiteral("/x/ConsumExemplu.fr3"));
    }
    // Shows the window active, no longer maximised, 900 x 500; the pages'
    // scroll area.
    QScrollArea& ShowSmall()
    {
        Form->show();
        // An EXPECT is used because gtest's ASSERT macros return without a value, which a function
        // returning a reference cannot do.
        EXPECT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        // With no stored placement the window opens maximised, so that state has to be left before
        // the resize can give it a fixed size.
        Form->setWindowState(Qt::WindowNoState);
        Form->resize(900, 500);
        // The layout and the scroll bar ranges follow the new size once the pending events have
        // run, so callers can measure straight away.
        QApplication::processEvents();
        return *Form->findChild<QScrollArea*>(QStringLiteral("frxPreview1"));
    }
    QTemporaryDir Dir;
    QString Root;
    std::unique_ptr<TMemDataSet> Rows;
    std::unique_ptr<TFormPreview> Form;
};

TEST_F(FormPreviewTest, PageLabelAndNavigation)
{
    TFormPreview& form = *Form;
    // The rest of the test has fixed page numbers in it, so it stops here if the report does not
    // come out at three pages.
    ASSERT_EQ(form.PageCount(), 3);
    EXPECT_EQ(form.PageLabel()->text(), "Pag. 1 / 3");
    EXPECT_FALSE(form.FirstAction()->isEnabled());
    EXPECT_FALSE(form.PriorAction()->isEnabled());
    EXPECT_TRUE(form.NextAction()->isEnabled());
    EXPECT_TRUE(form.LastAction()->isEnabled());
    form.NextAction()->trigger();
    EXPECT_EQ(form.PageLabel()->text(), "Pag. 2 / 3");
    EXPECT_TRUE(form.PriorAction()->isEnabled() && form.NextAction()->isEnabled());
    form.LastAction()->trigger();
    EXPECT_EQ(form.PageLabel()->text(), "Pag. 3 / 3");
    EXPECT_FALSE(form.NextAction()->isEnabled());
    EXPECT_FALSE(form.LastAction()->isEnabled());
    // A number past the end is held to the last page: 9 becomes 3 in a report of three pages.
    form.SetPageNo(9);
    EXPECT_EQ(form.PageNo(), 3);
    form.FirstAction()->trigger();
    EXPECT_EQ(form.PageNo(), 1);
}

TEST_F(FormPreviewTest, ZoomFollowsTheSliderAndTheWheel)
{
    TFormPreview& form = *Form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto* view = form.findChild<QScrollArea*>(QStringLiteral("frxPreview1"))->widget();
    // The width at 100 % is taken as the base that the width at 150 % is compared with.
    form.ZoomSlider()->setValue(100);
    const int width100 = view->width();
    form.ZoomSlider()->setValue(150);
    EXPECT_DOUBLE_EQ(form.Zoom(), 1.5);
    // The margin of 16 pixels does not grow with the zoom, so it is taken off both widths before
    // they are compared. A view 816 wide at 100 % has 800 of page, which makes 1200 at 150 % and a
    // view of about 1216; two pixels are left for rounding.
    EXPECT_NEAR(view->width() - 16, (width100 - 16) * 1.5, 2);
    form.ZoomToPage();
    const QSize area = form.findChild<QScrollArea*>(QStringLiteral("frxPreview1"))->viewport()->size();
    EXPECT_LE(view->height(), area.height() + 1);
    // Fitting a page may need a zoom outside the slider's range of 50 to 150, and the slider then
    // rests at its nearer end. A zoom of 0.42 gives 42, which the slider shows as 50, while 0.876
    // gives 88.
    EXPECT_EQ(form.ZoomSlider()->value(), std::clamp(static_cast<int>(std::nearbyint(form.Zoom() * 100)), 50, 150));
    // Fitting the page left an arbitrary zoom, so it is put back to 1.0 to make the result of one
    // notch exact.
    form.SetZoom(1.0);
    // An angle of 120 is one notch of an ordinary wheel, and Ctrl makes it zoom instead of scroll.
    // One notch adds a tenth: 1.0 becomes 1.1.
    QWheelEvent wheel(QPointF(20, 20), QPointF(20, 20), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
        Qt::NoScrollPhase, false);
    // The event goes to the viewport, the widget under the mouse in real use. sendEvent returns
    // after the event is handled, so the zoom can be read on the next line.
    QApplication::sendEvent(form.findChild<QScrollArea*>(QStringLiteral("frxPreview1"))->viewport(), &wheel);
    EXPECT_DOUBLE_EQ(form.Zoom(), 1.1);
    EXPECT_EQ(form.ZoomSlider()->value(), 110);
    form.hide();
}

// A turn of the wheel without Ctrl over the pages: negative is downwards.
void Roteste(TFormPreview& form, int delta)
{
    // One notch is 120, and positive values turn the wheel upwards. With no modifier held the
    // window takes it as scrolling or turning pages, not as zooming.
    QWheelEvent wheel(QPointF(20, 20), QPointF(20, 20), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(form.findChild<QScrollArea*>(QStringLiteral("frxPreview1"))->viewport(), &wheel);
}

TEST_F(FormPreviewTest, ZoomToPageShowsTheWholePagesThatFitAndTheWheelTurnsThem)
{
    TFormPreview& form = *Form;
    QScrollArea* scroll = &ShowSmall();
    QWidget* view = scroll->widget();

    form.ZoomToPage();
    EXPECT_EQ(form.PagesShown(), 2) << "two whole pages stand side by side in a wide view";
    EXPECT_LE(view->width(), scroll->viewport()->width());
    EXPECT_LE(view->height(), scroll->viewport()->height());
    EXPECT_EQ(form.PageLabel()->text(), "Pag. 1 / 3");
    // Pages 1 and 2 are on view, so the turn goes two pages on, to 3. Nothing follows it, which is
    // why a single page is shown then.
    Roteste(form, -120);
    EXPECT_EQ(form.PageNo(), 3) << "the wheel turns to the pages after those shown";
    EXPECT_EQ(form.PagesShown(), 1);
    Roteste(form, -120);
    EXPECT_EQ(form.PageNo(), 3) << "past the last page nothing turns";
    // Going back from page 3 lands on page 2, not on page 1 where the first pair began.
    Roteste(form, 120);
    EXPECT_EQ(form.PageNo(), 2);

    // A page taller than the view scrolls first and turns at its end.
    form.SetZoom(1.5);
    // The wheel left the window on page 2, so the scrolling part starts again from a known page.
    form.SetPageNo(1);
    EXPECT_EQ(form.PagesShown(), 1);
    QScrollBar* bar = scroll->verticalScrollBar();
    // Without something to scroll, the top and the bottom would be the same value and the checks
    // below would prove nothing.
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->minimum());
    // From the top, one notch down has page left to move over, so the page number must stay.
    Roteste(form, -120);
    EXPECT_EQ(form.PageNo(), 1);
    // The bar is put at its end by hand, so that the very next notch is the one that has to turn
    // the page.
    bar->setValue(bar->maximum());
    Roteste(form, -120);
    EXPECT_EQ(form.PageNo(), 2);
    EXPECT_EQ(bar->value(), bar->minimum()) << "the next page shows from its top";
    Roteste(form, 120);
    EXPECT_EQ(form.PageNo(), 1);
    EXPECT_EQ(bar->value(), bar->maximum()) << "and the one before from its bottom";

    form.ZoomToPage();
    // The window takes its new layout before it is grabbed, otherwise the picture could show the
    // earlier zoom.
    QApplication::processEvents();
    testing::SaveScreenshot(form.grab().toImage(), QStringLiteral("preview-whole-pages"));
    form.hide();
}

// A key typed where the keyboard is, as a person types it: the window's
// events run before the next one.
void Tasteaza(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The key goes to whichever widget has the focus, not to one the test names, so the window's
    // own key handling decides what happens, as in real use.
    QWidget* target = QApplication::focusWidget();
    // A failed ASSERT leaves just this helper. The calling test goes on, and its own checks then
    // fail as well.
    ASSERT_NE(target, nullptr) << "nothing has the keyboard";
    QTest::keyClick(target, key, modifiers);
    QApplication::processEvents();
}

TEST_F(FormPreviewTest, TheKeysTurnThePagesAsAReportViewersDo)
{
    TFormPreview& form = *Form;
    QScrollArea* scroll = &ShowSmall();
    form.SetZoom(1.0);
    // A widget has the keyboard only in an active window, which is why ShowSmall waits for
    // activation and not just for the window to be exposed.
    ASSERT_EQ(QApplication::focusWidget(), scroll) << "the pages have the keyboard";
    ASSERT_EQ(form.PagesShown(), 1);
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "a page taller than the view";

    // PageDown scrolls down the page, then goes on to the next from its top.
    int presses = 0;
    // How many presses a page takes depends on its height, so they are counted instead of fixed.
    // The limit of 20 ends the loop when the key does not work, and the label check after it
    // reports the failure.
    while (form.PageNo() == 1 && presses < 20) {
        Tasteaza(Qt::Key_PageDown);
        ++presses;
    }
    EXPECT_EQ(form.PageLabel()->text(), "Pag. 2 / 3");
    // A single press would mean the key turned the page at once and skipped the part below the
    // view.
    EXPECT_GT(presses, 1) << "the first page is scrolled through first";
    EXPECT_EQ(bar->value(), bar->minimum());
    Tasteaza(Qt::Key_PageUp);
    EXPECT_EQ(form.PageLabel()->text(), "Pag. 1 / 3");
    EXPECT_EQ(bar->value(), bar->maximum()) << "the page before from its bottom";

    // Home and End stay on the page.
    Tasteaza(Qt::Key_Home);
    EXPECT_EQ(bar->value(), bar->minimum());
    Tasteaza(Qt::Key_End);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(form.PageLabel()->text(), "Pag. 1 / 3");

    // Ctrl+End and Ctrl+Home: the report's end and beginning, from wherever
    // the keyboard is in the window.
    Tasteaza(Qt::Key_Home);
    // Home has just put the view at the top, so finding it at the bottom afterwards shows that
    // Ctrl+End scrolled there, and not that the view was already down.
    Tasteaza(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(form.PageLabel()->text(), "Pag. 3 / 3");
    EXPECT_EQ(bar->value(), bar->maximum());
    Tasteaza(Qt::Key_PageDown);
    EXPECT_EQ(form.PageLabel()->text(), "Pag. 3 / 3") << "past the last page nothing turns";
    // The focus is moved to a toolbar button to show that the report-wide keys do not depend on
    // the pages having it.
    form.findChild<QToolButton*>(QStringLiteral("ToolButtonPDF"))->setFocus();
    Tasteaza(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(form.PageLabel()->text(), "Pag. 1 / 3");
    EXPECT_EQ(bar->value(), bar->minimum());
    // The test does not give the focus back to the pages, and PageDown must still scroll them
    // after Ctrl+Home.
    Tasteaza(Qt::Key_PageDown);
    EXPECT_GT(bar->value(), bar->minimum());
    form.hide();
}

TEST_F(FormPreviewTest, PagesForMailReplaceTheEarlierOnes)
{
    const QString folder = Form->MailFolder();
    // The folder is made here because files are put in it before the first export has had a chance
    // to create it.
    QDir().mkpath(folder);
    // One file for each case: "Pg5.jpg" is a page picture left by a longer report and has to go,
    // "Pg.pdf" belongs to the other kind of export, and "Altceva.jpg" is a picture whose name is
    // not that of a page.
    for (const char* old : {"Pg5.jpg", "Pg.pdf", "Altceva.jpg"}) {
        QFile file(folder + old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The names come back in page order, numbered from 1. With three pages a stale "Pg5.jpg" would
    // not be overwritten, so it has to be deleted.
    const QStringList jpegs = Form->ExportPagesForMail(TMailExportKind::Jpeg);
    EXPECT_EQ(jpegs, QStringList({folder + "Pg1.jpg", folder + "Pg2.jpg", folder + "Pg3.jpg"}));
    EXPECT_FALSE(QFile::exists(folder + "Pg5.jpg"));
    EXPECT_TRUE(QFile::exists(folder + "Altceva.jpg"));
    EXPECT_TRUE(QFile::exists(folder + "Pg.pdf")); // another kind is left alone
    // The PDF export makes one file for the whole report, not one per page, and leaves the
    // pictures of the earlier export in place.
    const QStringList pdf = Form->ExportPagesForMail(TMailExportKind::Pdf);
    EXPECT_EQ(pdf, QStringList({folder + "Pg.pdf"}));
    EXPECT_EQ(testing::PdfPageCount(folder + "Pg.pdf"), 3);
    EXPECT_TRUE(QFile::exists(folder + "Pg1.jpg"));

    // The default mail program gets the PDF attached.
    ScriptedShell shell;
    Form->SendByMail();
    // The scripted shell is not handed to the form: it stands in for the real one by existing, so
    // it has to be created before the command runs.
    ASSERT_EQ(shell.Calls().size(), 1u);
    EXPECT_EQ(shell.Calls()[0].program, "xdg-email");
    EXPECT_EQ(shell.Calls()[0].arguments, QStringList({"--attach", folder + "Pg.pdf"}));
}

TEST_F(FormPreviewTest, AFailedMailExportOpensNoMessage)
{
    // The mail folder's place is taken by a file: nothing can be written.
    QFile blocker(Form->MailFolder().chopped(1));
    // chopped(1) takes off the slash that ends the folder's path, which leaves a name a file can
    // have. Opening for writing creates that file, and it stays on disk after close.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_TRUE(Form->ExportPagesForMail(TMailExportKind::Jpeg).isEmpty());
    ScriptedShell shell;
    Form->SendByMail();
    // With nothing exported there is nothing to attach, and the mail program must not be started
    // for an empty message.
    EXPECT_TRUE(shell.Calls().empty());
}

TEST_F(FormPreviewTest, PdfFromTheButtonKeepsTheFolderAndTheNamingRule)
{
    const QString folder = Dir.path() + QStringLiteral("/pdf");
    QDir().mkpath(folder);
    ScriptedUserPrompt prompt;
    // The answers are used up in order, one per dialog: a name without an ending, a name with an
    // ending in capitals, and a cancelled dialog.
    prompt.AnswerFile(folder + "/raport").AnswerFile(folder + "/X.PDF").CancelInput();
    Form->ExportPdfFromButton();
    // The ending is added when it is missing, so "raport" is saved as "raport.pdf".
    EXPECT_TRUE(QFile::exists(folder + "/raport.pdf"));
    EXPECT_EQ(testing::PdfPageCount(folder + "/raport.pdf"), 3);
    EXPECT_EQ(testing::PdfInfo(folder + "/raport.pdf", "Title"), folder + "/raport.pdf");
    // A new ini object reads the file from disk, so this proves that the folder was written out
    // and not just kept in memory.
    EXPECT_EQ(TMemIniFile(Form->PreviewIniName()).ReadString("Setari", "CalePDF", ""), folder);
    Form->ExportPdfFromButton();
    EXPECT_TRUE(QFile::exists(folder + "/X.PDF"));
    // The ending is compared without regard to case: "X.PDF" already has it and does not get a
    // second one.
    EXPECT_FALSE(QFile::exists(folder + "/X.PDF.pdf"));
    ASSERT_EQ(prompt.Calls().size(), 2u);
    EXPECT_EQ(prompt.Calls()[1].folder, folder); // the second dialog opens where the first saved
    EXPECT_EQ(prompt.Calls()[1].initial.toString(), "ConsumExemplu.pdf"); // the report's own name
    Form->ExportPdfFromButton(); // cancelled: nothing more
    // The two files are "raport.pdf" and "X.PDF" from the first two exports.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
}

// What the real save dialog shows when it opens: its folder and the name in
// its name box. The dialog is cancelled, so nothing is written.
struct TShownSaveDialog {
    QString folder;
    QString name;
};

// The command passed in blocks in the modal loop of its dialog, so a timer started beforehand does
// the looking from inside that loop. It notes the folder and the name, then rejects the dialog,
// which lets the command return. If no file dialog comes up, both texts come back empty.
TShownSaveDialog ShowSaveDialog(const std::function<void()>& open)
{
    TShownSaveDialog shown;
    QTimer looker;
    QObject::connect(&looker, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Until the dialog is up a tick finds nothing and leaves; the next one, 10 ms later, tries
        // again.
        if (dialog == nullptr)
            return;
        shown.folder = dialog->directory().absolutePath();
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            shown.name = edit->text();
        dialog->reject();
    });
    looker.start(10);
    // SetUserPrompt hands back the prompt it replaces. It is kept and put back after the command,
    // so the real dialogs do not stay in force for the tests that follow.
    IUserPrompt* scripted = SetUserPrompt(nullptr);
    UseDialogPrompts();
    open();
    SetUserPrompt(scripted);
    return shown;
}

TEST_F(FormPreviewTest, TheRealSaveDialogProposesTheReportsNameWhereTheLastPdfWent)
{
    // The report is set without a template path here, so the proposed name has to come from its
    // own name and subject.
    TPreparedReport report = testing::ConsumptionReport(*Rows)->Prepare();
    report.name = QStringLiteral("ConsumPeComanda");
    report.subject = QStringLiteral("12/2026 Pop: \"usa\"");
    Form->SetReport(report);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The expected start folder follows the machine: the documents folder where there is one,
    // otherwise the home folder.
    const QString start = QDir(documents).exists() ? documents : QDir::homePath();

    // A first PDF: the user's documents, named after the order and the report.
    TShownSaveDialog shown = ShowSaveDialog([this] { Form->ExportPdfFromButton(); });
    EXPECT_EQ(shown.folder, QDir(start).absolutePath());
    // Subject and name are joined by " - ", and the characters a file name may not hold on some
    // systems become underscores: the slash, the colon and both quotes. So 12/2026 turns into
    // 12_2026, and "usa" in quotes into _usa_.
    EXPECT_EQ(shown.name, "12_2026 Pop_ _usa_ - ConsumPeComanda.pdf");

    // Once one was saved, both commands open where it went.
    const QString folder = Dir.path() + QStringLiteral("/pdf");
    QDir().mkpath(folder);
    TMemIniFile ini(Form->PreviewIniName());
    // The folder is written to the ini file by hand, because these dialogs are cancelled and so no
    // export stores it. UpdateFile puts it on disk, where the form can read it.
    ini.WriteString("Setari", "CalePDF", folder);
    ini.UpdateFile();
    report.subject.clear(); // a report over several orders
    Form->SetReport(report);
    // The button's command and the menu's are called through member pointers, so the same
    // expectations hold for both.
    for (const auto& command : {&TFormPreview::ExportPdfFromButton, &TFormPreview::ExportPdfFromMenu}) {
        shown = ShowSaveDialog([&] { (Form.get()->*command)(); });
        EXPECT_EQ(shown.folder, folder);
        EXPECT_EQ(shown.name, "ConsumPeComanda.pdf");
    }
    EXPECT_TRUE(QDir(folder).isEmpty()) << "cancelled: nothing written";
}

TEST_F(FormPreviewTest, PlacementAndZoomAreKeptBetweenShows)
{
    TFormPreview& form = *Form;
    // The first half is about a new installation, so no placement file may exist yet.
    ASSERT_FALSE(QFile::exists(form.PreviewIniName()));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized); // first show on a new installation
    EXPECT_EQ(form.ZoomSlider()->value(), 100);
    form.ZoomSlider()->setValue(120);
    QTest::keyClick(&form, Qt::Key_Escape);
    // Esc in a plain QDialog gives Rejected; this window closes itself as accepted.
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.PageCount(), 0); // hiding clears the pages
    EXPECT_EQ(TMemIniFile(form.ZoomIniName()).ReadInteger("Setari", "TrackBar1", 0), 120);
    const TMemIniFile placement(form.PreviewIniName());
    // The default of -1 tells a missing entry from a stored state.
    EXPECT_EQ(placement.ReadInteger("FormPreview", "FormPreviewWindowState", -1), 2);
    EXPECT_TRUE(placement.ValueExists("FormPreview", "FormPreviewWidth"));

    // The second window is given the same root and no report. What it shares with the first is the
    // ini files, so the zoom of 1.2 must come from there.
    TFormPreview again(Root);
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    EXPECT_EQ(again.ZoomSlider()->value(), 120);
    EXPECT_DOUBLE_EQ(again.Zoom(), 1.2);
    again.hide();
}

TEST_F(FormPreviewTest, EditOpensTheTemplateInTheDesktopsEditor)
{
    ScriptedShell shell;
    auto* edit = Form->findChild<QToolButton*>(QStringLiteral("tbEdit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isEnabled());
    edit->click();
    ASSERT_EQ(shell.Calls().size(), 1u);
    EXPECT_EQ(shell.Calls()[0].kind, ScriptedShell::Kind::OpenDocument);
    EXPECT_EQ(shell.Calls()[0].program, "/x/ConsumExemplu.fr3");
    // An empty report carries no template path, so there is nothing to edit and the button goes
    // grey.
    Form->SetReport({});
    EXPECT_FALSE(edit->isEnabled());
}

TEST_F(FormPreviewTest, EditSaysSoWhenNoProgramOpensTheTemplate)
{
    ScriptedShell shell;
    // The shell notes the call but reports that the start failed, which is the case where the user
    // must be told which template did not open.
    shell.startsSucceed = false;
    ScriptedUserPrompt prompt;
    Form->findChild<QToolButton*>(QStringLiteral("tbEdit"))->click();
    ASSERT_EQ(shell.Calls().size(), 1u);
    ASSERT_EQ(prompt.Messages().size(), 1);
    EXPECT_TRUE(prompt.Messages()[0].contains("/x/ConsumExemplu.fr3")) << prompt.Messages()[0].toStdString();
}

// The real shell: the desktop's launcher starts, then finds no program.
TEST_F(FormPreviewTest, EditSaysSoWhenTheLauncherFindsNoProgram)
{
    StandInLauncher launcher("exit 3");
    ScriptedUserPrompt prompt;
    Form->findChild<QToolButton*>(QStringLiteral("tbEdit"))->click();
    // The launcher itself starts without trouble, and its failure is known only from its exit
    // status. The messages are therefore read after it has ended.
    ASSERT_TRUE(launcher.AllEnded(1));
    EXPECT_EQ(prompt.Messages(),
        QStringList({"Sablonul \"/x/ConsumExemplu.fr3\" nu poate fi deschis: niciun program nu il deschide."}));
}

TEST_F(FormPreviewTest, F1WithoutAHelpFileDoesNothing)
{
    ScriptedShell shell;
    QTest::keyClick(Form.get(), Qt::Key_F1);
    // Whether a help page lies beside the test program depends on how it was built, so both
    // outcomes are accepted, each with its own check.
    if (!QFile::exists(QCoreApplication::applicationDirPath() + "/help/index.html")) {
        EXPECT_TRUE(shell.Calls().empty());
    } else {
        ASSERT_EQ(shell.Calls().size(), 1u);
        EXPECT_TRUE(shell.Calls()[0].program.endsWith("#context-10155"));
    }
}

// What the desktop's launcher is handed: F1's address whole, with the topic
// it opens at; a plain file as its path.
TEST_F(FormPreviewTest, TheLauncherGetsTheHelpTopicAndAFilesPath)
{
    // The space in the name shows that the path arrives as one argument: split at the space, the
    // first argument would end in "Sablon".
    const QString file = Dir.filePath(QStringLiteral("Sablon nou.fr3"));
    testing::Write(file, "<report/>");
    // "opened" is what the program asks for and "handed" is what the launcher has to receive as
    // its first argument.
    const struct {
        const char* name;
        QString opened;
        QString handed;
    } cases[] = {
        {"F1", HelpAddress(10155),
            "file://" + QCoreApplication::applicationDirPath() + "/help/index.html#context-10155"},
        {"a file", file, file},
        {"a file's address", QUrl::fromLocalFile(file).toString(), file},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandInLauncher launcher("printf '%s' \"$1\" > \"$0.argument\"");
        EXPECT_TRUE(Shell().OpenDocument(c.opened));
        // The argument file is complete once the script has ended, so it is not opened before
        // that.
        ASSERT_TRUE(launcher.AllEnded(1));
        QFile handed(launcher.Folder() + QStringLiteral("/xdg-open.argument"));
        ASSERT_TRUE(handed.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromLocal8Bit(handed.readAll()), c.handed);
    }
}

} // namespace
} // namespace vitralo
