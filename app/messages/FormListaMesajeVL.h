#pragma once

#include "datamodel/messages/MessageTree.h"

#include <QAction>
#include <QDialog>
#include <QPointer>
#include <QToolButton>

class QTreeWidget;

namespace vitralo {

// The message window: a tree of the lines batch operations collect. Each time
// it becomes active the tree is sorted and repeated child lines removed, and
// the view shows the tidied tree. Made, it becomes the process-wide window
// (FormListaMesajeVL); destroyed, it puts the previous one back.
class TFormListaMesajeVL : public QDialog, public IMessageWindow {
    Q_OBJECT
public:
    explicit TFormListaMesajeVL(QWidget* parent = nullptr);
    ~TFormListaMesajeVL() override;

    TMessageTree& Tree() override { return FLines; }
    void ShowWithoutWaiting() override;
    // Tidies the lines and shows them in the view.
    void FormActivate();
    QTreeWidget* TreeView() const { return FTreeView; }

    // Optional controls that mirror the window's visibility; none by default.
    void SetToolButton(QToolButton* button) { FToolButton = button; }
    void SetMenuItem(QAction* item) { FMenuItem = item; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FillView();

    TMessageTree FLines;
    QTreeWidget* FTreeView = nullptr;
    QPointer<QToolButton> FToolButton;
    QPointer<QAction> FMenuItem;
    IMessageWindow* FPrevious = nullptr;
};

} // namespace vitralo
