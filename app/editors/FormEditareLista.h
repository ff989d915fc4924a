#pragma once

#include <QDialog>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QHBoxLayout;
class QMenu;
class QPushButton;
class QToolButton;

namespace vitralo {

class IUserPrompt;
class TDataSet;
class TDBGridFilter;
class TSqlQuery;

// Posts a pending edit of an editor's dataset; on a failure (a key violation
// among them) says why and returns false, so the editor stays open with the
// typed values.
bool PosteazaEditareaSauSpune(TDataSet& dataSet, IUserPrompt& prompt, const QString& caption);

// A flat button of a dataset navigator.
QToolButton* NavigatorButton(QWidget* parent, const QString& name, const QString& text, const QString& hint);

// What distinguishes one list editor from another.
struct TListaEditata {
    QString ObjectName; // the window's name, also its settings section
    QString Caption;
    QString GridName;
    QString Order; // the list's order while the editor is open
    QString KeyFields; // the fields a spreadsheet row is matched on
    QString CloseCaption = QStringLiteral("OK");
    bool Refresh = false; // the navigator offers refresh
    std::function<void()> ImportaDinPlanexa; // empty: no "Importă din Planexa"
    // The columns a new row is typed in, in typing order, shown first while
    // no layout is stored; empty: the key fields.
    QStringList ColoaneDeTastat = {};
    // The window's size while no placement is stored: its typed columns in view.
    QSize Marime = {760, 480};
};

// A modal editor of one table of the data module: a filter grid with a
// navigator (insert, delete and, for some, refresh), a close button and a
// context menu with the spreadsheet export and import. Closing posts the
// pending edit and stays open when the post fails; destruction saves the
// window's and the grid's settings and leaves the query unfiltered.
class TFormEditareLista : public QDialog {
    Q_OBJECT
public:
    TFormEditareLista(TSqlQuery& query, TListaEditata lista, IUserPrompt& prompt, QWidget* parent = nullptr);
    ~TFormEditareLista() override;

    TDBGridFilter* Grid() const { return FGrid; }
    TSqlQuery& Query() const { return FQuery; }
    QMenu* ContextMenu() const { return FMenu; }
    // The row beside the grid's bottom where an editor adds its own controls.
    QHBoxLayout* Body() const { return FBody; }
    QPushButton* CloseButton() const { return FClose; }
    QToolButton* InsertButton() const { return FInsert; }
    QToolButton* DeleteButton() const { return FDelete; }

    IUserPrompt& Prompt() const { return FPrompt; }

    // Posts a pending edit; on a failure says why and returns false.
    bool PosteazaEditarea();

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void StergeRandul();
    void ImportaDinPlanexa();

    TSqlQuery& FQuery;
    TListaEditata FLista;
    IUserPrompt& FPrompt;
    TDBGridFilter* FGrid = nullptr;
    QMenu* FMenu = nullptr;
    QHBoxLayout* FBody = nullptr;
    QPushButton* FClose = nullptr;
    QToolButton* FInsert = nullptr;
    QToolButton* FDelete = nullptr;
};

} // namespace vitralo
