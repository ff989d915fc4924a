/*
 * Supplies Romanian for the texts Qt itself shows. UseRomanianQtTexts installs a TTraducatorQt on
 * the application object; Qt then asks its translate for a text, and translate hands the context
 * and source text to RomanianQtText, which looks the pair up in a constant table. A pair found
 * comes back decoded from UTF-8. A pair not found comes back as a null string, on which Qt asks
 * the translators installed earlier and at last shows the source text. The application object has
 * to exist before the translator can be installed.
 */
#include "platform/widgets/TexteQtRomanesti.h"

#include <QCoreApplication>
#include <QTranslator>

#include <map>
#include <string_view>
#include <utility>

namespace vitralo {

namespace {

// Qt's texts by their context and source text. The distribution ships no
// Romanian catalogue of Qt, so the ones a user of this program meets live here.
using TCheie = std::pair<std::string_view, std::string_view>;

// A key matches byte for byte, so capitals, dots, ampersands and line breaks must be copied
// exactly from Qt: "All Files (*)" and "All files (*)" need an entry each, and a key off by one
// character is simply not found. The context keeps equal words apart: "Open" is "Deschide" under
// QPlatformTheme and "Deschidere" under QFileDialog.
const std::map<TCheie, const char*>& Texte()
{
    // Built on the first lookup and only read after that. The keys are views of string literals,
    // which live as long as the program, so no characters are copied. A value has to keep the
    // marks of its source: %1 is filled in later, and an ampersand sets the Alt key, which may
    // move to another letter, as "&Yes" with Alt+Y becomes "&Da" with Alt+D. Of two entries with
    // the same key the map keeps one and drops the other without a word.
    static const std::map<TCheie, const char*> texte {
        // Standard buttons of message boxes and dialogs.
        {{"QPlatformTheme", "OK"}, "OK"},
        {{"QPlatformTheme", "Save"}, "Salvează"},
        {{"QPlatformTheme", "Save All"}, "Salvează tot"},
        {{"QPlatformTheme", "Open"}, "Deschide"},
        {{"QPlatformTheme", "&Yes"}, "&Da"},
        {{"QPlatformTheme", "Yes to &All"}, "Da la &toate"},
        {{"QPlatformTheme", "&No"}, "&Nu"},
        {{"QPlatformTheme", "N&o to All"}, "N&u la toate"},
        {{"QPlatformTheme", "Abort"}, "Abandon"},
        {{"QPlatformTheme", "Retry"}, "Reîncearcă"},
        {{"QPlatformTheme", "Ignore"}, "Ignoră"},
        {{"QPlatformTheme", "Close"}, "Închide"},
        {{"QPlatformTheme", "Cancel"}, "Anulare"},
        {{"QPlatformTheme", "Discard"}, "Renunță"},
        {{"QPlatformTheme", "Help"}, "Ajutor"},
        {{"QPlatformTheme", "Apply"}, "Aplică"},
        {{"QPlatformTheme", "Reset"}, "Resetează"},
        {{"QPlatformTheme", "Restore Defaults"}, "Valori implicite"},
        {{"QMessageBox", "Show Details..."}, "Detalii..."},
        {{"QMessageBox", "Hide Details..."}, "Ascunde detaliile..."},
        // The file dialog.
        {{"QFileDialog", "Look in:"}, "Caută în:"},
        {{"QFileDialog", "Back"}, "Înapoi"},
        {{"QFileDialog", "Go back"}, "Înapoi"},
        {{"QFileDialog", "Alt+Left"}, "Alt+Left"},
        {{"QFileDialog", "Forward"}, "Înainte"},
        {{"QFileDialog", "Go forward"}, "Înainte"},
        {{"QFileDialog", "Parent Directory"}, "Folderul părinte"},
        {{"QFileDialog", "Go to the parent directory"}, "Folderul părinte"},
        {{"QFileDialog", "Create New Folder"}, "Folder nou"},
        {{"QFileDialog", "Create a New Folder"}, "Folder nou"},
        {{"QFileDialog", "List View"}, "Listă"},
        {{"QFileDialog", "Change to list view mode"}, "Listă"},
        {{"QFileDialog", "Detail View"}, "Detalii"},
        {{"QFileDialog", "Change to detail view mode"}, "Detalii"},
        {{"QFileDialog", "Sidebar"}, "Locuri"},
        {{"QFileDialog", "List of places and bookmarks"}, "Locuri"},
        {{"QFileDialog", "Files"}, "Fișiere"},
        {{"QFileDialog", "File &name:"}, "&Nume fișier:"},
        {{"QFileDialog", "File name"}, "Nume fișier"},
        {{"QFileDialog", "Files of type:"}, "Tip fișiere:"},
        {{"QFileDialog", "Directory:"}, "Folder:"},
        {{"QFileDialog", "&Open"}, "&Deschide"},
        {{"QFileDialog", "&Save"}, "&Salvează"},
        {{"QFileDialog", "&Choose"}, "&Alege"},
        {{"QFileDialog", "Open"}, "Deschidere"},
        {{"QFileDialog", "Save As"}, "Salvare ca"},
        {{"QFileDialog", "Find Directory"}, "Alegere folder"},
        {{"QFileDialog", "All Files (*)"}, "Toate fișierele (*)"},
        {{"QFileDialog", "All files (*)"}, "Toate fișierele (*)"},
        {{"QFileDialog", "Directories"}, "Foldere"},
        {{"QFileDialog", "Recent Places"}, "Locuri recente"},
        {{"QFileDialog", "My Computer"}, "Computerul meu"},
        {{"QFileDialog", "Computer"}, "Computer"},
        {{"QFileDialog", "&Rename"}, "&Redenumește"},
        {{"QFileDialog", "&Delete"}, "Șt&erge"},
        {{"QFileDialog", "Show &hidden files"}, "Arată fișierele &ascunse"},
        {{"QFileDialog", "&New Folder"}, "Folder &nou"},
        {{"QFileDialog", "New Folder"}, "Folder nou"},
        {{"QFileDialog", "Delete"}, "Ștergere"},
        {{"QFileDialog", "Are you sure you want to delete '%1'?"}, "Ștergeți „%1”?"},
        {{"QFileDialog", "%1 already exists.\nDo you want to replace it?"}, "%1 există deja.\nÎl înlocuiți?"},
        {{"QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given."},
            "%1\nFișierul nu există.\nVerificați numele fișierului."},
        {{"QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given."},
            "%1\nFolderul nu există.\nVerificați numele folderului."},
        {{"QFileDialog", "'%1' is write protected.\nDo you want to delete it anyway?"},
            "„%1” este protejat la scriere.\nÎl ștergeți totuși?"},
        {{"QFileDialog", "Could not delete directory."}, "Folderul nu poate fi șters."},
        // The titles of a file list.
        {{"QFileSystemModel", "Name"}, "Nume"},
        {{"QFileSystemModel", "Size"}, "Mărime"},
        {{"QFileSystemModel", "Type"}, "Tip"},
        {{"QFileSystemModel", "Kind"}, "Tip"},
        {{"QFileSystemModel", "Date Modified"}, "Data modificării"},
        {{"QFileSystemModel", "My Computer"}, "Computerul meu"},
        {{"QFileSystemModel", "Computer"}, "Computer"},
        {{"QFileSystemModel", "%1 TB"}, "%1 TB"},
        {{"QFileSystemModel", "%1 GB"}, "%1 GB"},
        {{"QFileSystemModel", "%1 MB"}, "%1 MB"},
        {{"QFileSystemModel", "%1 KB"}, "%1 KB"},
        {{"QFileSystemModel", "%1 bytes"}, "%1 octeți"},
        {{"QFileSystemModel", "Invalid filename"}, "Nume de fișier nevalid"},
        {{"QAbstractFileIconProvider", "Folder"}, "Folder"},
        {{"QAbstractFileIconProvider", "Drive"}, "Unitate"},
        {{"QAbstractFileIconProvider", "File"}, "Fișier"},
        {{"QAbstractFileIconProvider", "File Folder"}, "Folder"},
        {{"QAbstractFileIconProvider", "Unknown"}, "Necunoscut"},
        {{"QAbstractFileIconProvider", "%1 File"}, "Fișier %1"},
        // The edit menu of text boxes.
        {{"QLineEdit", "&Undo"}, "&Anulează"},
        {{"QLineEdit", "&Redo"}, "&Refă"},
        {{"QLineEdit", "Cu&t"}, "&Decupează"},
        {{"QLineEdit", "&Copy"}, "&Copiază"},
        {{"QLineEdit", "&Paste"}, "&Lipește"},
        {{"QLineEdit", "Delete"}, "Șterge"},
        {{"QLineEdit", "Select All"}, "Selectează tot"},
        {{"QWidgetTextControl", "&Undo"}, "&Anulează"},
        {{"QWidgetTextControl", "&Redo"}, "&Refă"},
        {{"QWidgetTextControl", "Cu&t"}, "&Decupează"},
        {{"QWidgetTextControl", "&Copy"}, "&Copiază"},
        {{"QWidgetTextControl", "Copy &Link Location"}, "Copiază &legătura"},
        {{"QWidgetTextControl", "&Paste"}, "&Lipește"},
        {{"QWidgetTextControl", "Delete"}, "Șterge"},
        {{"QWidgetTextControl", "Select All"}, "Selectează tot"},
        // The font dialog of the settings.
        {{"QFontDialog", "Select Font"}, "Alegere font"},
        {{"QFontDialog", "&Font"}, "&Font"},
        {{"QFontDialog", "Font st&yle"}, "&Stil"},
        {{"QFontDialog", "&Size"}, "&Mărime"},
        {{"QFontDialog", "Effects"}, "Efecte"},
        {{"QFontDialog", "Stri&keout"}, "&Tăiat"},
        {{"QFontDialog", "&Underline"}, "S&ubliniat"},
        {{"QFontDialog", "Sample"}, "Exemplu"},
        {{"QFontDialog", "Wr&iting System"}, "Sistem de &scriere"},
        {{"QFontDatabase", "Normal"}, "Normal"},
        {{"QFontDatabase", "Bold"}, "Aldin"},
        {{"QFontDatabase", "Italic"}, "Cursiv"},
        {{"QFontDatabase", "Bold Italic"}, "Aldin cursiv"},
        {{"QFontDatabase", "Any"}, "Oricare"},
        {{"QFontDatabase", "Latin"}, "Latin"},
        // The print dialog of the preview.
        {{"QPrintDialog", "Print"}, "Tipărire"},
        {{"QPrintDialog", "&Print"}, "&Tipărește"},
        {{"QPrintDialog", "&Options >>"}, "&Opțiuni >>"},
        {{"QPrintDialog", "&Options <<"}, "&Opțiuni <<"},
        {{"QPrintDialog", "Print to File (PDF)"}, "Tipărire în fișier (PDF)"},
        {{"QPrintDialog", "Local file"}, "Fișier local"},
        {{"QPrintDialog", "Write PDF file"}, "Scrie fișier PDF"},
        {{"QPrintDialog", "Print To File ..."}, "Tipărire în fișier..."},
        {{"QPrintWidget", "Printer"}, "Imprimantă"},
        {{"QPrintWidget", "&Name:"}, "&Nume:"},
        {{"QPrintWidget", "P&roperties"}, "P&roprietăți"},
        {{"QPrintWidget", "Location:"}, "Locație:"},
        {{"QPrintWidget", "Preview"}, "Previzualizare"},
        {{"QPrintWidget", "Type:"}, "Tip:"},
        {{"QPrintWidget", "Output &file:"}, "&Fișier:"},
        {{"QPrintSettingsOutput", "Copies"}, "Copii"},
        {{"QPrintSettingsOutput", "Print range"}, "Pagini"},
        {{"QPrintSettingsOutput", "Print all"}, "Toate"},
        {{"QPrintSettingsOutput", "Pages from"}, "Paginile de la"},
        {{"QPrintSettingsOutput", "to"}, "la"},
        {{"QPrintSettingsOutput", "Pages"}, "Paginile"},
        {{"QPrintSettingsOutput", "Current Page"}, "Pagina curentă"},
        {{"QPrintSettingsOutput", "Selection"}, "Selecția"},
        {{"QPrintSettingsOutput", "Output Settings"}, "Ieșire"},
        {{"QPrintSettingsOutput", "Copies:"}, "Copii:"},
        {{"QPrintSettingsOutput", "Collate"}, "Asamblare"},
        {{"QPrintSettingsOutput", "Reverse"}, "Ordine inversă"},
        {{"QPrintSettingsOutput", "Options"}, "Opțiuni"},
        {{"QPrintSettingsOutput", "Color Mode"}, "Culori"},
        {{"QPrintSettingsOutput", "Color"}, "Color"},
        {{"QPrintSettingsOutput", "Grayscale"}, "Tonuri de gri"},
        {{"QPrintSettingsOutput", "Duplex Printing"}, "Față-verso"},
        {{"QPrintSettingsOutput", "None"}, "Nu"},
        {{"QPrintSettingsOutput", "Long side"}, "Latura lungă"},
        {{"QPrintSettingsOutput", "Short side"}, "Latura scurtă"},
        {{"QPrintSettingsOutput", "Page Set"}, "Set de pagini"},
        {{"QPrintSettingsOutput", "All Pages"}, "Toate paginile"},
        {{"QPrintSettingsOutput", "Odd Pages"}, "Paginile impare"},
        {{"QPrintSettingsOutput", "Even Pages"}, "Paginile pare"},
        // The calendar of the date boxes.
        {{"QCalendarWidget", "Previous Month"}, "Luna anterioară"},
        {{"QCalendarWidget", "Next Month"}, "Luna următoare"},
        {{"QCalendarWidget", "Today"}, "Azi"},
        {{"QCalendarWidget", "Week"}, "Săpt."},
        // The small menus of list views and tool bars.
        {{"QToolBar", "Show more items"}, "Mai multe"},
        {{"QToolBarExtension", "Show more items"}, "Mai multe"},
        {{"QMainWindow", "Toolbar"}, "Bara de unelte"},
        {{"QDockWidget", "Float"}, "Detașează"},
        {{"QDockWidget", "Close"}, "Închide"},
    };
    return texte;
}

// A translator with no catalogue file loaded: its answers come from the table above. The inherited
// constructor takes the parent, which UseRomanianQtTexts makes the application.
class TTraducatorQt : public QTranslator {
public:
    using QTranslator::QTranslator;

    // The disambiguation and the count are left out of the lookup, so the table has no plural
    // forms, and texts that differ by disambiguation alone share one entry.
    QString translate(
        const char* context, const char* sourceText, const char* /*disambiguation*/, int /*n*/) const override
    {
        // Declared in the header and defined after this namespace. A null result is passed on as
        // it is, since that is what sends Qt to the next translator.
        return RomanianQtText(context, sourceText);
    }
    // A QTranslator with no file loaded calls itself empty, and installTranslator then skips the
    // LanguageChange event that lets widgets already built fetch their texts again.
    bool isEmpty() const override { return false; }
};

} // namespace

// Null and empty are different answers to Qt: a null QString means no translation, while an empty
// one that is not null would be shown as it stands, a blank label. The ways out without a text
// therefore give a default-built QString, which is null.
QString RomanianQtText(const char* context, const char* sourceText)
{
    // Making a string_view from a null pointer is undefined behaviour, so this check has to come
    // before the lookup.
    if (context == nullptr || sourceText == nullptr)
        return {};
    // The views point at the caller's characters and serve only for this comparison, which goes by
    // content and not by address. "QLineEdit" with "Cu&t" finds "&Decupează"; "QLineEdit" with
    // "Cut" finds nothing.
    const auto found = Texte().find({std::string_view(context), std::string_view(sourceText)});
    // The table holds UTF-8, where letters such as ș and ț take two bytes; read as Latin-1, each
    // would come out as two wrong characters.
    return found == Texte().end() ? QString() : QString::fromUtf8(found->second);
}

// Best called before the first window is built: a widget made earlier shows Romanian only if it
// fetches its texts again on LanguageChange.
void UseRomanianQtTexts()
{
    QCoreApplication* application = QCoreApplication::instance();
    // With no application object the call does nothing and is not made up for later, so it has to
    // be made again once one exists.
    if (application == nullptr || application->findChild<TTraducatorQt*>() != nullptr)
        return;
    // The application, as parent, owns the translator and deletes it at its own end; being its
    // child is also how the check above finds it. Qt asks a new translator before those installed
    // earlier, so these texts win over theirs, and texts missing here can still come from them.
    QCoreApplication::installTranslator(new TTraducatorQt(application));
}

} // namespace vitralo
