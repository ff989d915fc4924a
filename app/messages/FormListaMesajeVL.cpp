#include "app/messages/FormListaMesajeVL.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vitralo {

namespace {

void AddItems(QTreeWidgetItem* parent, QTreeWidget* view, const std::vector<std::unique_ptr<TMessageNode>>& nodes)
{
    for (const auto& node : nodes) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(view);
        item->setText(0, node->Text);
        AddItems(item, view, node->Children);
    }
}

} // namespace

TFormListaMesajeVL::TFormListaMesajeVL(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormListaMesajeVL"));
    setWindowTitle(QStringLiteral("Mesaje"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setSizeGripEnabled(true);
    FTreeView = new QTreeWidget(this);
    FTreeView->setObjectName(QStringLiteral("Tree"));
    FTreeView->setHeaderHidden(true);
    FTreeView->setIndentation(19);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FTreeView);
    resize(535, 301);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FPrevious = SetFormListaMesajeVL(this);
}

TFormListaMesajeVL::~TFormListaMesajeVL()
{
    if (&FormListaMesajeVL() == this)
        SetFormListaMesajeVL(FPrevious);
}

void TFormListaMesajeVL::ShowWithoutWaiting()
{
    show();
    raise();
    FormActivate();
}

void TFormListaMesajeVL::FormActivate()
{
    FLines.SortAndRemoveRepeats();
    FillView();
}

void TFormListaMesajeVL::FillView()
{
    FTreeView->clear();
    AddItems(nullptr, FTreeView, FLines.TopNodes());
    FTreeView->expandAll();
}

bool TFormListaMesajeVL::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}

void TFormListaMesajeVL::showEvent(QShowEvent* event)
{
    FormActivate();
    QDialog::showEvent(event);
}

void TFormListaMesajeVL::hideEvent(QHideEvent* event)
{
    if (FToolButton)
        FToolButton->setDown(false);
    if (FMenuItem)
        FMenuItem->setChecked(false);
    QDialog::hideEvent(event);
}

} // namespace vitralo
