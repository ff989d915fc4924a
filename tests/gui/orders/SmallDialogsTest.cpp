/*
 * Drives the small order dialogs as a user would and checks what each one gives back. The new
 * order dialog is built on an ini file in a temporary folder, so its tests prepare that file
 * first, then build the form, press keys or buttons, and read the file again. The tick list and
 * the value box need no file and are judged by their ticks, text and result. The date and number
 * formats are program-wide, so a test that changes one saves it first and puts it back at the end.
 */
#include "app/orders/DialogRules.h"
#include "app/orders/FormCheckList.h"
#include "app/orders/FormCreareComanda.h"
#include "app/orders/FormReadValue.h"
#include "platform/ini/MemIniFile.h"
#include "platform/numerics/ProgramFormat.h"
#include "platform/widgets/DateBox.h"
#include "support/FakeClock.h"
#include "support/TypedKeys.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace vitralo::testing {
namespace {

// Googletest builds a new fixture for each test, so each one starts with its own empty folder and
// no ini file.
class NewOrderDialog : public ::testing::Test {
protected:
    QString Ini() const { return FFolder.filePath("Vitralo.ini"); }
    // Must run before the form is built, as the form already shows its proposed number once
    // constructed.
    void Store(const QString& number)
    {
        TMemIniFile ini(Ini());
        ini.WriteString("ComandaNoua", "edtNume2", number);
        ini.UpdateFile();
    }
    QTemporaryDir FFolder;
};

TEST_F(NewOrderDialog, ProposesTheNumberAfterTheStoredOne)
{
    struct Case {
        const char* Stored; // nullptr: nothing stored
        const char* Proposed;
    };
    // A whole number goes up by one, spaces around it ignored, even past the 32-bit limit:
    // 2147483647 gives 2147483648. Text, a negative number and the eleven-digit 99999999999 come
    // back as they are, and with nothing stored the count starts at 1.
    for (const Case& c : {Case {"41", "42"}, Case {" 41 ", "42"}, Case {"A1", "A1"}, Case {nullptr, "1"},
             Case {"-1", "-1"}, Case {"2147483647", "2147483648"}, Case {"99999999999", "99999999999"}}) {
        // The cases share one folder. Without this the nullptr case would find the "A1" stored
        // just before it.
        QFile::remove(Ini());
        if (c.Stored)
            Store(QString::fromUtf8(c.Stored));
        TFormCreareComanda form(Ini(), QDate(2026, 12, 13));
        EXPECT_EQ(form.edtNume2->text(), QString::fromUtf8(c.Proposed)) << (c.Stored ? c.Stored : "(none)");
        EXPECT_EQ(form.DataLivrare(), QDate(2026, 12, 13));
    }
}

TEST_F(NewOrderDialog, NamesTheOrderAndRemembersOnlyOnOk)
{
    Store("41");
    {
        TFormCreareComanda form(Ini(), QDate(2026, 12, 13));
        form.show();
        EXPECT_EQ(form.focusWidget(), form.edtNume3);
        form.edtNume1->setText(" C ");
        form.edtNume3->setText("Pop");
        // The full name trims the prefix while the internal code keeps its spaces: " C " with 42
        // gives "C42_Pop" here and " C 42" below.
        EXPECT_EQ(form.NumeComplet(), "C42_Pop");
        EXPECT_EQ(form.CodIntern(), " C 42");
        QTest::keyClick(form.edtNume1, Qt::Key_Down);
        EXPECT_EQ(form.focusWidget(), form.DateTimePicker1) << "Down leaves the prefix for the date";
        form.btnAbandon->click();
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
    EXPECT_EQ(TMemIniFile(Ini()).ReadString("ComandaNoua", "edtNume2", ""), "41") << "nothing written on Cancel";
    EXPECT_FALSE(TMemIniFile(Ini()).ValueExists("ComandaNoua", "edtNume1"));

    {
        TFormCreareComanda form(Ini(), QDate(2026, 12, 13));
        form.edtNume1->setText("C");
        form.btnOK->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    // OK stored the accepted number 42, not the next one; adding one happens on opening, hence 43
    // here.
    TFormCreareComanda next(Ini(), QDate(2026, 12, 13));
    EXPECT_EQ(next.edtNume1->text(), "C");
    EXPECT_EQ(next.edtNume2->text(), "43");

    // The underscore stays even when all three parts are empty.
    EXPECT_EQ(NumeComplet("", "", ""), "_");
}

// "Data Livrare" typed key by key, Enter in the prefix going to it and Enter
// in it pressing OK: the order gets the date typed, whatever the box held and
// whatever today is; OK takes no date that is not one, and writes nothing.
TEST_F(NewOrderDialog, TheDeliveryDateTypedIsTheOneTaken)
{
    const QString savedFormat = ProgramFormat().ShortDateFormat;
    ProgramFormat().ShortDateFormat = QStringLiteral("dd.MM.yyyy");
    FakeClock clock;
    // The first digits may not fit the month of today: 31 is typed while February 2026 is current,
    // and must survive until the month 03 follows. Dates may also come without dots, or with a
    // two-digit year, so 310326 is 31.03.2026.
    const struct {
        QDate today;
        const char* keys;
        QDate taken; // invalid: refused
    } cases[] = {
        {{2026, 12, 14}, "05.01.2027", {2027, 1, 5}},
        {{2026, 12, 14}, "05012027", {2027, 1, 5}},
        {{2026, 2, 10}, "31.03.2026", {2026, 3, 31}},
        {{2026, 2, 10}, "31032026", {2026, 3, 31}},
        {{2026, 2, 10}, "29.01.2026", {2026, 1, 29}},
        {{2025, 11, 15}, "31.12.2025", {2025, 12, 31}},
        {{2025, 11, 15}, "05.12.25", {2025, 12, 5}},
        {{2026, 2, 10}, "31.04.2026", {}},
        {{2026, 2, 10}, "29.02.2027", {}},
        {{2026, 2, 10}, "310326", {2026, 3, 31}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.today.toString("dd.MM.yyyy") + " + " + c.keys).toStdString());
        QFile::remove(Ini());
        // The clock and the date handed to the form are the same day, so the box starts on today.
        clock.SetCurrentDateTime(QDateTime(c.today, QTime(8, 0)));
        TFormCreareComanda form(Ini(), c.today);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.edtNume1->setFocus(Qt::TabFocusReason);
        // Asserted, since the keys below go to whichever widget has the focus.
        ASSERT_EQ(TypeKey(Qt::Key_Return), "DateTimePicker1");
        for (const char key : std::string(c.keys)) {
            QTest::keyClicks(QApplication::focusWidget(), QString(QChar(key)));
            // Lets the event loop run between keys, so that whatever the box does after one key is
            // done before the next arrives.
            QTest::qWait(20);
        }
        TypeKey(Qt::Key_Return);
        if (c.taken.isValid()) {
            EXPECT_EQ(form.result(), QDialog::Accepted);
            EXPECT_EQ(form.DataLivrare().toString(Qt::ISODate), c.taken.toString(Qt::ISODate));
            EXPECT_TRUE(TMemIniFile(Ini()).ValueExists("ComandaNoua", "edtNume2"));
        } else {
            EXPECT_TRUE(form.isVisible()) << "OK refused";
            EXPECT_NE(form.result(), QDialog::Accepted);
            EXPECT_FALSE(form.DataLivrare().isValid());
            EXPECT_TRUE(form.DateTimePicker1->IsMarked()) << "the box shows it is no date";
            EXPECT_EQ(QApplication::focusWidget(), form.DateTimePicker1);
            EXPECT_FALSE(TMemIniFile(Ini()).ValueExists("ComandaNoua", "edtNume2")) << "nothing written";
        }
    }
    ProgramFormat().ShortDateFormat = savedFormat;
}

TEST(CheckListDialog, GroupTitlesPassTheirTickToTheirRows)
{
    TFormCheckList form;
    // A leading space marks a row of the title above it; the last item is empty and belongs to no
    // group.
    for (const char* item : {"Alfa", " a1", " a2", "Beta", " b1", ""})
        form.AddItem(QString::fromUtf8(item), true);
    // One character per item in list order, x for ticked, so a single comparison also catches
    // changes to other items.
    auto ticks = [&form] {
        QString text;
        for (int i = 0; i < form.Count(); ++i)
            text += form.Checked(i) ? 'x' : '.';
        return text;
    };
    // Unticking Alfa takes items 0 to 2 with it and stops at the next title, Beta.
    form.SetChecked(0, false);
    EXPECT_EQ(ticks(), "...xxx");
    form.SetChecked(1, true);
    EXPECT_EQ(ticks(), ".x.xxx") << "a row changes nothing else";
    form.SetChecked(5, false);
    EXPECT_EQ(ticks(), ".x.xx.") << "an empty item changes nothing else";
    form.SetChecked(0, true);
    EXPECT_EQ(ticks(), "xxxxx.");
    form.Button1->click();
    EXPECT_EQ(ticks(), "......");
    form.InsereazaTot();
    EXPECT_EQ(ticks(), "xxxxxx");
    EXPECT_EQ(form.ButtonCancel->text(), "Anulare");
}

// Enter in the list confirms the choice as it stands; it never unticks.
TEST(CheckListDialog, EnterConfirmsTheTicks)
{
    TFormCheckList form;
    form.AddItem("4-16-4", true);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.CheckListBox1->setFocus();
    // The row is current and ticked, so an Enter that toggled it would show in the last check.
    form.CheckListBox1->setCurrentRow(0);
    QTest::keyClick(form.CheckListBox1, Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.Checked(0));
}

TEST(ReadValueDialog, KeepsTheLastTextThatReads)
{
    TFormReadValue form;
    form.SetValueType(TipIntreg);
    form.SetTextToShow("Numar etichete goale:");
    form.show();
    EXPECT_EQ(form.Value(), QVariant(0)) << "the initial text confirmed";
    // QRect::right() is the last pixel inside the label, so 1 is added to reach its edge, then a
    // gap of 7.
    EXPECT_EQ(form.Edit1->x(), form.lblText->geometry().right() + 1 + 7);

    form.Edit1->selectAll();
    QTest::keyClicks(form.Edit1, "12a");
    EXPECT_EQ(form.Edit1->text(), "12");
    EXPECT_EQ(form.Value(), QVariant(12));
    // The first Backspace turns 12 into 1; the second would leave nothing, which is no integer, so
    // 1 comes back.
    QTest::keyClick(form.Edit1, Qt::Key_Backspace);
    QTest::keyClick(form.Edit1, Qt::Key_Backspace);
    EXPECT_EQ(form.Edit1->text(), "1") << "an empty box undoes the deletion";
    EXPECT_EQ(form.Value(), QVariant(1));

    form.reject();
    EXPECT_TRUE(form.isVisible()) << "left only with OK";
    form.OK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);

    const QChar separator = DecimalSeparator();
    SetDecimalSeparator(',');
    struct Case {
        int Type;
        const char* Text;
        QVariant Value; // invalid: refused
        bool Refused;
    };
    // With a comma as separator "2.5" is refused, and 2147483648 is one more than a 32-bit int
    // holds. Type 8 is not refused, yet its value is an invalid QVariant, so being refused and
    // having no value are separate results.
    for (const Case& c :
        {Case {TipReal, "2,5", 2.5, false}, Case {TipReal, "2.5", {}, true}, Case {TipIntreg, "2147483648", {}, true},
            Case {TipIntreg, "-7", -7, false}, Case {8, "oricare", {}, false}}) {
        const std::optional<QVariant> value = ValoareCitita(QString::fromUtf8(c.Text), c.Type);
        EXPECT_EQ(!value, c.Refused) << c.Text;
        if (value)
            EXPECT_EQ(*value, c.Value) << c.Text;
    }
    SetDecimalSeparator(separator);
}

} // namespace
} // namespace vitralo::testing
