/*
 * Drives the glass optimisation settings dialog and checks the row it appends to an in-memory
 * table. ShowAndAppend blocks while the dialog is open, so each dialog test first queues its
 * clicks with LaDialog, then makes the call, and looks at the table once it has returned. Message
 * boxes are answered from a ScriptedUserPrompt, whose answers are queued before the step that
 * needs them. The last test leaves the dialog out and appends through TSetariGeamNou directly.
 */
#include "app/optimisation/FormSetariOptiGeam.h"
#include "platform/dataset/MemDataSet.h"
#include "platform/numerics/ProgramFormat.h"
#include "support/ScriptedUi.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace vitralo::testing {
namespace {

// Fields and index are declared before CreateDataSet builds the table from them. The unique index
// on Cod is what makes the second append fail in AFailedPostLeavesNoRowBehind.
std::unique_ptr<TMemDataSet> TabelSetari()
{
    auto tabel = std::make_unique<TMemDataSet>(QStringLiteral("uqSetariOptiGeam"));
    tabel->FieldDefs().Add("Cod", ftWideString, 30);
    tabel->FieldDefs().Add("Denumire", ftWideString, 70);
    for (const char* camp : {"AruncaXsauY", "AruncaXsiY", "LatMinTaiere", "DirPrimaTaietura", "RefolosireResturi"})
        tabel->FieldDefs().Add(camp, ftInteger);
    tabel->FieldDefs().Add("GrosimeDisc", ftFloat);
    tabel->FieldDefs().Add("Rotire", ftString, 1);
    tabel->FieldDefs().Add("SlefuireLowE", ftString, 1);
    tabel->AddIndex("ixCod", "Cod", ixUnique);
    tabel->CreateDataSet();
    return tabel;
}

// Runs the steps on the dialog once it is shown modally.
void LaDialog(std::function<void(TFormSetariOptiGeam&)> pasi)
{
    // The zero timer fires only once an event loop runs, which here is the dialog's own. LaDialog
    // has returned by then, so the steps are moved into the lambda, and what they capture by
    // reference must outlive ShowAndAppend. The steps must end by closing the dialog, or that call
    // does not return.
    QTimer::singleShot(0, [pasi = std::move(pasi)] {
        auto* dialog = qobject_cast<TFormSetariOptiGeam*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        pasi(*dialog);
    });
}

// Looks the control up by object name and type. The result is null when nothing matches, and
// callers use it unchecked, so a renamed control has to be renamed here too.
template <class T> T* Control(QWidget& dialog, const char* name) { return dialog.findChild<T*>(name); }

TEST(FormSetariOptiGeamTest, AcceptingUnchangedAppendsTheDefaults)
{
    ScriptedUserPrompt prompt;
    auto tabel = TabelSetari();
    QString cod;
    LaDialog([&](TFormSetariOptiGeam& dialog) {
        cod = Control<QLabel>(dialog, "CodGeam")->text();
        EXPECT_EQ(dialog.windowTitle(), "Setari Optimizare Geam");
        EXPECT_EQ(Control<QSlider>(dialog, "tbrRefolosireResturi")->maximum(), 10);
        EXPECT_TRUE(SaveScreenshot(dialog.grab().toImage(), QStringLiteral("settings-glass")));
        QTest::mouseClick(Control<QPushButton>(dialog, "Button1"), Qt::LeftButton);
    });
    TFormSetariOptiGeam::ShowAndAppend(*tabel, "F4", "Float 4");
    EXPECT_EQ(cod, "F4");
    ASSERT_EQ(tabel->RecordCount(), 1);
    // Back in browse state means the appended row was posted, not left half edited.
    EXPECT_EQ(tabel->State(), dsBrowse);
    EXPECT_EQ(tabel->FieldByName("Cod").AsString(), "F4");
    EXPECT_EQ(tabel->FieldByName("Denumire").AsString(), "Float 4");
    EXPECT_EQ(tabel->FieldByName("RefolosireResturi").Value().toInt(), 8);
    EXPECT_EQ(tabel->FieldByName("AruncaXsauY").Value().toInt(), 400);
    EXPECT_EQ(tabel->FieldByName("AruncaXsiY").Value().toInt(), 400);
    EXPECT_EQ(tabel->FieldByName("LatMinTaiere").Value().toInt(), 10);
    EXPECT_EQ(tabel->FieldByName("GrosimeDisc").Value().toDouble(), 0.0);
    EXPECT_EQ(tabel->FieldByName("Rotire").AsString(), "X");
    EXPECT_EQ(tabel->FieldByName("SlefuireLowE").AsString(), "");
    EXPECT_EQ(tabel->FieldByName("DirPrimaTaietura").Value().toInt(), 0);
    EXPECT_TRUE(prompt.Calls().empty());
}

TEST(FormSetariOptiGeamTest, BladeThicknessFollowsTheDecimalComma)
{
    // The separator is set before the dialog reads its text: with a comma "3,5" gives 3.5, while
    // the next test sets a point and the same text is refused.
    ScopedDecimalSeparator virgula(u',');
    ScriptedUserPrompt prompt;
    auto tabel = TabelSetari();
    LaDialog([](TFormSetariOptiGeam& dialog) {
        Control<QLineEdit>(dialog, "GrosimeDisc")->setText("3,5");
        Control<QRadioButton>(dialog, "rbtnPrimaVert")->click();
        Control<QSlider>(dialog, "tbrRefolosireResturi")->setValue(10);
        dialog.accept();
    });
    TFormSetariOptiGeam::ShowAndAppend(*tabel, "F6", "Float 6");
    EXPECT_DOUBLE_EQ(tabel->FieldByName("GrosimeDisc").Value().toDouble(), 3.5);
    // The vertical radio button stores 2; the untouched dialog in the test above stores 0.
    EXPECT_EQ(tabel->FieldByName("DirPrimaTaietura").Value().toInt(), 2);
    EXPECT_EQ(tabel->FieldByName("RefolosireResturi").Value().toInt(), 10);
}

TEST(FormSetariOptiGeamTest, ItStaysOpenUntilEveryValueReads)
{
    ScopedDecimalSeparator punct(u'.');
    ScriptedUserPrompt prompt;
    // One answer for each of the two refused attempts to close.
    prompt.Answer(TMsgResult::OK).Answer(TMsgResult::OK);
    auto tabel = TabelSetari();
    LaDialog([&](TFormSetariOptiGeam& dialog) {
        // The last character is the letter O, so the text is not a number.
        Control<QLineEdit>(dialog, "edtAruncaXsiY")->setText("40O");
        // Rejecting is held back by an unreadable value just as accepting is, and it uses up the
        // first queued answer.
        dialog.reject();
        EXPECT_TRUE(dialog.isVisible());
        Control<QLineEdit>(dialog, "edtAruncaXsiY")->setText("300");
        Control<QLineEdit>(dialog, "GrosimeDisc")->setText("3,5");
        QTest::mouseClick(Control<QPushButton>(dialog, "Button1"), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        Control<QLineEdit>(dialog, "GrosimeDisc")->setText("3.5");
        QTest::mouseClick(Control<QPushButton>(dialog, "Button1"), Qt::LeftButton);
    });
    TFormSetariOptiGeam::ShowAndAppend(*tabel, "F8", "Float 8");
    ASSERT_EQ(prompt.Messages().size(), 2);
    EXPECT_TRUE(prompt.Messages()[0].contains("40O"));
    EXPECT_TRUE(prompt.Messages()[1].contains("3,5"));
    EXPECT_EQ(tabel->FieldByName("AruncaXsiY").Value().toInt(), 300);
}

TEST(FormSetariOptiGeamTest, AFailedPostLeavesNoRowBehind)
{
    auto tabel = TabelSetari();
    TSetariGeamNou().Adauga(*tabel, "F4", "Float 4");
    // The repeated Cod breaks the unique index. The append has to be undone before the exception
    // leaves Adauga, so that the table is in browse state again and still on the first row.
    EXPECT_ANY_THROW(TSetariGeamNou().Adauga(*tabel, "F4", "Float 4 again"));
    EXPECT_EQ(tabel->State(), dsBrowse);
    EXPECT_EQ(tabel->RecordCount(), 1);
    EXPECT_EQ(tabel->FieldByName("Denumire").AsString(), "Float 4");
}

} // namespace
} // namespace vitralo::testing
