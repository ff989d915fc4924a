// Qt's own dialogs speak the program's language: no English word in the
// buttons, labels, tips and titles a user meets in a message box or a file dialog.
#include "platform/widgets/TexteQtRomanesti.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace vitralo {
namespace {

// Every text the window shows: labels, buttons with their tips, list titles.
QStringList TextsOf(const QWidget& window)
{
    // The title goes first, so a dialog whose only English is in its title bar is caught as well.
    QStringList texts {window.windowTitle()};
    // findChildren searches the whole tree below the window, so labels nested in inner panels and
    // splitters are read as well as direct children.
    for (const QLabel* label : window.findChildren<QLabel*>())
        texts << label->text();
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        texts << button->text() << button->toolTip();
    // A header view without a model has no column titles, and asking it for them would go through
    // a null pointer, hence the check inside the loop.
    for (const QHeaderView* header : window.findChildren<QHeaderView*>())
        if (header->model() != nullptr)
            for (int i = 0; i < header->model()->columnCount(); ++i)
                texts << header->model()->headerData(i, Qt::Horizontal).toString();
    // In Qt a null string equals an empty one, so this drops both kinds and leaves just the texts
    // a user can see.
    texts.removeAll(QString());
    return texts;
}

// Lists the texts that contain one of the English words, once per word found, so the failure
// message shows the offending texts themselves. The match is by substring and case: "File name:"
// is found through "File name", but not through "Name".
QStringList EnglishIn(const QStringList& texts)
{
    static const QStringList english = {"Cancel", "Save", "Open", "Look in", "File name", "Files of type", "Name",
        "Size", "Type", "Date Modified", "Back", "Forward", "Parent Directory", "Create New Folder", "Detail View",
        "List View", "Yes", "No", "Abort", "Retry", "Ignore", "Close", "Sidebar"};
    QStringList found;
    // The ampersand that marks a keyboard shortcut is taken out of a copy before the search, so
    // "&Cancel" or "Ca&ncel" is still recognised while the list reports the text as it stands.
    for (const QString& text : texts)
        for (const QString& word : english)
            if (QString(text).remove(u'&').contains(word))
                found << text;
    return found;
}

TEST(RomanianQtTexts, MessageBoxesAndFileDialogsSpeakRomanian)
{
    UseRomanianQtTexts();
    UseRomanianQtTexts(); // a second call changes nothing

    QMessageBox box(QMessageBox::Question, "Restaurare", "Continuati?",
        QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No | QMessageBox::Retry);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), "Anulare");
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), "OK");
    EXPECT_TRUE(EnglishIn(TextsOf(box)).isEmpty()) << EnglishIn(TextsOf(box)).join(" | ").toStdString();

    QTemporaryDir folder;
    // Both modes are tried because the accept button and the labels differ between opening and
    // saving.
    for (const QFileDialog::AcceptMode mode : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
        QFileDialog dialog(nullptr, QString(), folder.path(), "Fisiere PDF (*.pdf)");
        // A native dialog belongs to the desktop and has no child widgets to read, so Qt's own is
        // forced before the window is shown.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(mode);
        dialog.setViewMode(QFileDialog::Detail);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const QStringList english = EnglishIn(TextsOf(dialog));
        EXPECT_TRUE(english.isEmpty()) << english.join(" | ").toStdString();
        dialog.close();
    }
}

} // namespace
} // namespace vitralo
