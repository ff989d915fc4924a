/*
 * Puts a row of filter controls above a data grid and turns what is typed there into filter texts
 * for the attached dataset. SetCDS attaches the dataset and SetActive opens it, syncs column
 * visibility, builds the editors and, on a first opening, filters through SeteazaCDS. The same
 * SeteazaCDS runs on the filter button, which code paths such as instant filtering and cancelling
 * press through ClickFilterButton. Editors, buttons and the field-to-column map share the grid's
 * column index, while screen order comes from the grid's DisplayOrder. Geometry changes mostly go
 * through SchedulePlacement, which defers PlaceFilterEditors to the next event-loop pass. The
 * column chooser edits FColumnsVisible, and SyncColumnsVisible carries that map over to the grid.
 */
#include "shared/controls/grid/DBGridFilter.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetControlsOff.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/dataset/MemDataSet.h"
#include "platform/widgets/DateBox.h"
#include "shared/controls/combo/KVCheckListBox.h"
#include "shared/controls/filter/FilterConditions.h"
#include "shared/controls/filter/LocalFilter.h"
#include "shared/controls/grid/ControlRoutines.h"
#include "shared/controls/grid/DBGrid.h"
#include "shared/controls/grid/FieldCaptionHook.h"
#include "shared/controls/grid/IndicatorColumn.h"
#include "shared/data/DataSetUtils.h"
#include "shared/utils/NlsText.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>
#include <utility>

namespace vitralo {
namespace {

// The upper editor covers y 0 to 16 and the lower one starts at 16, so they share one pixel line.
// Together they end at 16 + 17 = 33, which is FreeLineTop - 2, the height of the plain row;
// changing one of these numbers means changing the others.
constexpr int EditorHeight = 17;
constexpr int LowerEditorTop = 16;
constexpr int FreeLineTop = 35;
// A minimum: LayoutChildren widens the button when its caption needs more.
constexpr int FilterButtonWidth = 50;
// A condition button reaches this far past its column's right edge.
constexpr int ConditionButtonOverhang = 2;

// These types take two values in full mode, one in each editor. Other types leave the upper slot
// empty or give it to the condition button; in simple mode the upper editor is shown whatever the
// type.
bool ShowsUpperEditor(TFieldType type)
{
    return type == ftInteger || type == ftBCD || type == ftDate || type == ftDateTime || type == ftTimeStamp;
}

// For these types the upper slot holds the condition button, and the lower editor appears when the
// chosen condition needs a value.
bool HasConditionButton(TFieldType type) { return type == ftString || type == ftMemo || type == ftWideString; }

// Tells MakeEditor whether an editor from an earlier opening can be kept, with its content, for
// the column's present type. A date box made for plain dates does not fit a date-time column, nor
// the other way round.
bool FitsType(const QWidget* editor, TFieldType type)
{
    const auto* date = qobject_cast<const TDateBox*>(editor);
    if (type == ftDate)
        return date && !date->WithNow();
    if (type == ftDateTime || type == ftTimeStamp)
        return date && date->WithNow();
    // A date box is a line edit too, so it has to be excluded here, or it would be kept for a
    // number or text column.
    return !date && qobject_cast<const QLineEdit*>(editor) != nullptr;
}

// Title clicks on columns of these types are ignored unless OnOrderDataSet is set, because
// SetIndexFieldNames leaves their sorting to that handler.
bool IsSortBlob(TFieldType type) { return type == ftBlob || type == ftMemo || type == ftWideMemo || type == ftBytes; }

// Empty pieces are dropped, so "A; ;B;" gives A and B, and an empty text gives an empty list.
QStringList SplitTrimmed(const QString& text, QChar separator)
{
    QStringList parts;
    for (const QString& part : text.split(separator)) {
        const QString t = part.trimmed();
        if (!t.isEmpty())
            parts << t;
    }
    return parts;
}

// A condition button narrower than its caption (a column the user made
// narrow) shows the caption's start with an ellipsis, and the whole caption
// as its tooltip, rather than a middle cut at both ends.
class TConditionButton : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    // Just the style option gets the shortened text. text() must stay whole, since
    // CycleConditionType, PlaceFilterEditors and SeteazaCDS read the condition from it.
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        constexpr int Margins = 6;
        option.text = fontMetrics().elidedText(text(), Qt::ElideRight, width() - Margins);
        painter.drawComplexControl(QStyle::CC_ToolButton, option);
    }

    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
            // Reporting the event as handled keeps QToolButton from showing its own tooltip in
            // place of this one.
            return true;
        }
        return QToolButton::event(event);
    }
};

// Puts `control` right after `previous` in the window's Tab order, with the
// parts of it the order holds (children that hand their focus to it); gives
// the last of them.
QWidget* PutAfterInTabOrder(QWidget& previous, QWidget& control)
{
    QWidget::setTabOrder(&previous, &control);
    QWidget* last = &control;
    for (QWidget* part : control.findChildren<QWidget*>()) {
        if (part->focusProxy() != &control)
            continue;
        // Parts are chained one behind the other, giving previous, control, part 1, part 2. The
        // caller continues from the returned widget, so the next control does not land between a
        // control and its parts.
        QWidget::setTabOrder(last, part);
        last = part;
    }
    return last;
}

} // namespace

// The row, the grid and the column chooser must exist before UpdateFilterPanelHeight at the end,
// because the LayoutChildren it calls places all three. The per-column editors come later, in
// BuildEditors, when the columns are known.
TDBGridFilter::TDBGridFilter(QWidget* parent) : QWidget(parent), FButtonFilterText(QStringLiteral("Filtrează"))
{
    // Focusing the panel focuses the grid; Tab passes the panel by, to the
    // filter row's editors before the grid.
    setFocusPolicy(Qt::ClickFocus);
    BuildFilterRow();
    FDBGrid = new TKVDBGrid(this);
    FDBGrid->setObjectName(QStringLiteral("DBGrid"));
    ShowIndicatorColumn(*FDBGrid);
    // The inner grid is named after the panel: its layout keys follow the panel's name.
    connect(this, &QObject::objectNameChanged, this,
        [this](const QString& name) { FDBGrid->setObjectName(name + QStringLiteral("DBGrid")); });
    FDBGrid->AlwaysShowSelection = true;
    FDBGrid->SetReadOnly(true);
    FDBGrid->OnResetFilterPositions = [this] { SchedulePlacement(); };
    FDBGrid->MinimumContentWidth = [this](int column) { return FilterEditorsWidth(column); };
    FDBGrid->OnKVDrawTitleCell = [this](QPainter& painter, const QRect& rect, int column) {
        DrawTitleCell(painter, rect, column);
    };
    FDBGrid->OnColumnMoved = [this](int column, int from, int to) {
        // The release that ends a drag is no title click.
        FColumnJustMoved = true;
        // The flag is cleared from the event loop, after the current mouse release has been
        // handled, so a sectionClicked sent during that release still finds it set and
        // GridTitleClick ignores it.
        QTimer::singleShot(0, this, [this] { FColumnJustMoved = false; });
        // Tab follows the columns as they stand on screen, so a moved column needs the chain
        // rebuilt.
        OrderEditorsForTab();
        if (ExtDBGridColumnMoved)
            ExtDBGridColumnMoved(column, from, to);
    };
    FDBGrid->OnDrawColumnCell = [this](QPainter& painter, const QRect& rect, int column, int row) {
        // One-character flags ("X") get a blue strip at the cell's right edge.
        const TField* field = FDBGrid->ColumnField(column);
        if (!field || !Fcds || !Fcds->Active())
            return;
        // Just fields of size 1 with a non-empty value get the strip. It is 5 pixels wide: in a
        // cell whose right edge is x = 99 it covers 95 to 99.
        if ((field->DataType() == ftString || field->DataType() == ftWideString) && field->Size() == 1 &&
            !Fcds->RecordValue(row, field->Index()).toString().isEmpty())
            painter.fillRect(QRect(rect.right() - 4, rect.top(), 5, rect.height()), QColor(0, 0, 255));
    };
    QHeaderView* header = FDBGrid->horizontalHeader();
    // The filter on the header viewport records the Ctrl state from mouse events and notices
    // resizes.
    header->viewport()->installEventFilter(this);
    // sectionClicked carries no keyboard modifiers, so the click uses swCtrl as eventFilter last
    // stored it.
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) { GridTitleClick(column, swCtrl); });
    connect(header, &QHeaderView::sectionResized, this, [this] { SchedulePlacement(); });
    connect(header, &QHeaderView::geometriesChanged, this, [this] { SchedulePlacement(); });
    // The editors move with their columns at once: one with the keyboard is scrolled into sight.
    connect(FDBGrid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { PlaceFilterEditors(); });
    connect(FDBGrid, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (ExtDBGridCellClick)
            ExtDBGridCellClick(index.column(), index.row());
    });
    connect(FDBGrid, &QAbstractItemView::doubleClicked, this, [this] {
        if (ExtDBGridDblClick)
            ExtDBGridDblClick();
    });
    // Lets eventFilter follow Ctrl while the grid has the keyboard.
    FDBGrid->installEventFilter(this);
    BuildColumnChooser();
    UpdateFilterPanelHeight();
}

// The grid is a child widget, so QWidget's destructor deletes it after this class's members are
// gone. Its callbacks and the header and scroll bar connections capture this panel and are
// therefore cut first; detaching the dataset comes last, so whatever that sets off in the grid
// finds no callback to call.
TDBGridFilter::~TDBGridFilter()
{
    FDBGrid->OnResetFilterPositions = nullptr;
    FDBGrid->MinimumContentWidth = nullptr;
    FDBGrid->OnKVDrawTitleCell = nullptr;
    FDBGrid->OnColumnMoved = nullptr;
    FDBGrid->OnDrawColumnCell = nullptr;
    disconnect(FDBGrid->horizontalHeader(), nullptr, this, nullptr);
    disconnect(FDBGrid->horizontalScrollBar(), nullptr, this, nullptr);
    FDBGrid->SetDataSet(nullptr);
}

// Creates the controls that do not depend on columns. Qt's parent ownership deletes them with the
// panel, so the destructor does not mention them.
void TDBGridFilter::BuildFilterRow()
{
    FPanelFiltru = new QWidget(this);
    FPanelFiltru->setObjectName(QStringLiteral("PanelFiltru"));
    FButtonMenu = new QToolButton(FPanelFiltru);
    FButtonMenu->setText(QStringLiteral("-\n-\n-"));
    QFont small(QStringLiteral("Arial"));
    small.setPointSize(6);
    FButtonMenu->setFont(small);
    FPopupMenu = new QMenu(this);
    FPopupMenu->addAction(QStringLiteral("Anulează filtrul"), this, [this] { AnuleazaFiltru(); });
    FPopupMenu->addAction(QStringLiteral("Coloane"), this, [this] { ShowColumnChooser(); });
    FPopupMenu->addSeparator();
    FPopupMenu->addAction(
        QStringLiteral("Caută urmatoarea dublură în sortarea curentă"), this, [this] { FindNextDuplicate(); });
    connect(FButtonMenu, &QToolButton::clicked, this,
        [this] { FPopupMenu->popup(FButtonMenu->mapToGlobal(QPoint(0, FButtonMenu->height()))); });

    FButtonMenu->setObjectName(QStringLiteral("ButtonMenu"));

    // The editors stand in the room between the row's buttons: what lies
    // beyond it is cut off, not drawn under a button, and an editor out of
    // sight stays in the Tab order.
    FEditorsRoom = new QWidget(FPanelFiltru);
    FEditorsRoom->setObjectName(QStringLiteral("EditorsRoom"));

    FButtonFiltreaza = new QPushButton(FButtonFilterText, FPanelFiltru);
    FButtonFiltreaza->setObjectName(QStringLiteral("ButtonFiltreaza"));
    // The one link from the button to the filter. Code that wants to filter presses the button
    // through ClickFilterButton and so takes the same path as the user.
    connect(FButtonFiltreaza, &QPushButton::clicked, this, [this] { AplicaFiltru(); });

    FEditFiltruAvansat = new QLineEdit(FPanelFiltru);
    // Enter and Escape in the free line are handled in eventFilter.
    FEditFiltruAvansat->installEventFilter(this);

    FArticoleMaxPanel = new QWidget(FPanelFiltru);
    // A plain child widget does not paint its Window colour by itself; without this the red would
    // not show behind the label.
    FArticoleMaxPanel->setAutoFillBackground(true);
    QPalette red = FArticoleMaxPanel->palette();
    red.setColor(QPalette::Window, QColor(255, 0, 0));
    // Window colours the panel and Base the line edit inside it, which inherits this palette.
    red.setColor(QPalette::Base, QColor(255, 0, 0));
    red.setColor(QPalette::WindowText, Qt::white);
    red.setColor(QPalette::Text, Qt::white);
    FArticoleMaxPanel->setPalette(red);
    FArticoleMaxLabel = new QLabel(QStringLiteral("Max."), FArticoleMaxPanel);
    FArticoleMaxLabel->setGeometry(0, 1, 30, 16);
    // Zero means no limit: VerificaArticoleMax needs a positive number before it shows the
    // warning.
    FArticoleMax = new QLineEdit(QStringLiteral("0"), FArticoleMaxPanel);
    FArticoleMax->setFrame(false);
    QFont limitFont = FArticoleMax->font();
    limitFont.setPointSize(10);
    FArticoleMax->setFont(limitFont);
    FArticoleMax->setGeometry(30, 1, 40, 16);
    FArticoleMax->installEventFilter(this);
    FArticoleMaxPanel->hide();
}

// The chooser is a hidden panel that covers the whole control while open. Its list is filled on
// showing, from FColumnsVisible, and ticks are written back to that map as they are made.
void TDBGridFilter::BuildColumnChooser()
{
    FFLPanel = new QWidget(this);
    FFLPanel->setAutoFillBackground(true);
    FFLPanel->hide();
    auto* bar = new QWidget(FFLPanel);
    bar->setGeometry(0, 0, 400, 30);
    FFLButtonOK = new QPushButton(QStringLiteral("OK"), bar);
    FFLButtonOK->setGeometry(2, 2, 78, 26);
    FFLButtonCancel = new QPushButton(ApplyFieldCaptionHook(QStringLiteral("Anulează")), bar);
    FFLButtonCancel->setGeometry(88, 2, 78, 26);
    FFLCheckBoxAll = new QCheckBox(ApplyFieldCaptionHook(QStringLiteral("Toate")), bar);
    FFLCheckBoxAll->move(174, 5);
    FFLFilter = new QLineEdit(FFLPanel);
    FFLFilter->installEventFilter(this);
    FFLList = new TKVCheckListBox(FFLPanel);
    FFLList->setFlow(QListView::TopToBottom);
    FFLList->setWrapping(true);
    FFLList->setResizeMode(QListView::Adjust);
    connect(FFLButtonOK, &QPushButton::clicked, this, [this] { ColumnChooserOK(); });
    connect(FFLButtonCancel, &QPushButton::clicked, this, [this] { ColumnChooserCancel(); });
    connect(FFLCheckBoxAll, &QCheckBox::clicked, this, [this](bool checked) {
        // Without the flag each SetChecked could run ChooserItemChanged through itemChanged.
        // Suppressing that leaves one write-back at the end. The loop touches the listed items, so
        // columns hidden by the search text keep their state.
        FFillingChooser = true;
        for (int i = 0; i < FFLList->count(); ++i)
            FFLList->SetChecked(i, checked);
        FFillingChooser = false;
        ChooserItemChanged();
    });
    // itemChanged also comes while code fills or ticks the list; the flag lets just the user's own
    // changes through.
    connect(FFLList, &QListWidget::itemChanged, this, [this] {
        if (!FFillingChooser)
            ChooserItemChanged();
    });
    // textEdited is sent for typing and not for clear() or setText(), so code that clears the box
    // has to refill the list itself, as ShowColumnChooser and the Escape key do.
    connect(FFLFilter, &QLineEdit::textEdited, this, [this] { FillColumnChooserList(); });
}

// Positions everything but the per-column editors. It reads the row's height from FPanelFiltru, so
// UpdateFilterPanelHeight must have resized the panel before it gets here.
void TDBGridFilter::LayoutChildren()
{
    const int rowHeight = FFilterVisible ? FPanelFiltru->height() : 0;
    FPanelFiltru->setGeometry(0, 0, width(), FPanelFiltru->height());
    FPanelFiltru->setVisible(FFilterVisible);
    FDBGrid->setGeometry(0, rowHeight, width(), std::max(0, height() - rowHeight));
    const int rowWidth = width();
    // Simple mode shows one line of editors, so the buttons are 35 - 16 = 19 pixels high there and
    // 33 in full mode.
    const int buttonHeight = FOnlySimpleFilter ? FreeLineTop - 16 : FreeLineTop - 2;
    FButtonMenu->setGeometry(0, 0, 14, buttonHeight);
    // Never narrower than its caption needs in the current font.
    const int buttonWidth = std::max(FilterButtonWidth, FButtonFiltreaza->sizeHint().width());
    FButtonFiltreaza->setGeometry(rowWidth - buttonWidth, 0, buttonWidth, buttonHeight);
    FEditFiltruAvansat->setGeometry(0, FreeLineTop, rowWidth, FEditFiltruAvansat->sizeHint().height());
    // The 70 pixels are the label's 30 plus the edit's 40; the panel stands directly left of the
    // filter button.
    FArticoleMaxPanel->setGeometry(rowWidth - buttonWidth - 70, 0, 70, 18);
    // An open chooser follows the size of the whole control. While closed it keeps a nominal place
    // and gets its real size in ShowColumnChooser.
    FFLPanel->setGeometry(FFLPanel->isVisible() ? rect() : QRect(0, rowHeight, 100, height() - rowHeight));
    const int barHeight = 30;
    const int filterHeight = FFLFilter->sizeHint().height();
    FFLFilter->setGeometry(0, barHeight, FFLPanel->width(), filterHeight);
    FFLList->setGeometry(
        0, barHeight + filterHeight, FFLPanel->width(), std::max(0, FFLPanel->height() - barHeight - filterHeight));
    SchedulePlacement();
}

void TDBGridFilter::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A box with the keyboard stays in sight in the room the new width leaves.
    FKeepFocusInSight = true;
    // FKeepFocusInSight has to be set before this call, which schedules the placement that uses it
    // up.
    LayoutChildren();
}

void TDBGridFilter::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The panel itself has nothing to type into, so a click on its empty area hands the keyboard
    // to the grid.
    FDBGrid->setFocus();
}

void TDBGridFilter::UpdateFilterPanelHeight()
{
    int height = FreeLineTop - 2;
    if (FOnlySimpleFilter)
        height = FreeLineTop - 16;
    else if (FFiltruAvansat)
        height = FreeLineTop + FEditFiltruAvansat->sizeHint().height() + 2;
    // Below the row's edge the free line is out of sight, and out of Tab's way too.
    FEditFiltruAvansat->setVisible(FFiltruAvansat && !FOnlySimpleFilter);
    // Must come before LayoutChildren, which places the grid below the height set here.
    FPanelFiltru->resize(FPanelFiltru->width(), height);
    LayoutChildren();
}

void TDBGridFilter::SetOnlySimpleFilter(bool value)
{
    FOnlySimpleFilter = value;
    FButtonMenu->setVisible(!value);
    // The button needs both simple mode and instant filtering to be off; SetInstantFilter applies
    // the same rule, so the two setters can be called in either order.
    FButtonFiltreaza->setVisible(!value && !FInstantFilter);
    UpdateFilterPanelHeight();
}

void TDBGridFilter::SetFiltruAvansat(bool value)
{
    FFiltruAvansat = value;
    UpdateFilterPanelHeight();
}

void TDBGridFilter::SetFilterVisible(bool visible)
{
    // Returning on an unchanged value ends the round trip with a button bound in
    // BindFilterVisibleButton, where each side's change signal sets the other.
    if (visible == FFilterVisible)
        return;
    ShowFilterRow(visible);
    emit FilterVisibleChanged(visible);
}

// Changes visibility without the signal. SetActive uses it to hide the row for the length of a
// rebuild without toggling the bound buttons.
void TDBGridFilter::ShowFilterRow(bool visible)
{
    FFilterVisible = visible;
    LayoutChildren();
}

void TDBGridFilter::BindFilterVisibleButton(QAbstractButton& button)
{
    button.setCheckable(true);
    // Set before the connections are made, so taking over the current state does not call back
    // into SetFilterVisible.
    button.setChecked(FFilterVisible);
    connect(&button, &QAbstractButton::toggled, this, &TDBGridFilter::SetFilterVisible);
    connect(this, &TDBGridFilter::FilterVisibleChanged, &button, &QAbstractButton::setChecked);
}

void TDBGridFilter::SetInstantFilter(bool value)
{
    FInstantFilter = value;
    FButtonFiltreaza->setVisible(!value && !FOnlySimpleFilter);
}

QString TDBGridFilter::ButtonFilterText() const { return FButtonFilterText; }

void TDBGridFilter::SetButtonFilterText(const QString& text)
{
    FButtonFilterText = text;
    FButtonFiltreaza->setText(text);
}

QString TDBGridFilter::ArticoleMaxText() const { return FArticoleMaxLabel->text(); }

void TDBGridFilter::SetArticoleMaxText(const QString& text) { FArticoleMaxLabel->setText(text); }

// Surrounding blanks are ignored, and text that is no whole number, an empty box included, counts
// as 100.
int TDBGridFilter::NrArticoleMax() const
{
    bool ok = false;
    const int value = FArticoleMax->text().trimmed().toInt(&ok);
    return ok ? value : 100;
}

void TDBGridFilter::SetNrArticoleMax(int value) { FArticoleMax->setText(QString::number(value)); }

void TDBGridFilter::VerificaArticoleMax()
{
    // The comparison includes the limit itself: with a limit of 100 the warning shows at 100
    // records and stays away at 99. A limit of 0 or less turns it off.
    const bool show = Fcds && Fcds->Active() && NrArticoleMax() > 0 && Fcds->RecordCount() >= NrArticoleMax();
    FArticoleMaxPanel->setVisible(show);
    if (show)
        FArticoleMaxPanel->raise();
}

// Attaches the dataset without opening it or building editors; SetActive does that. The panel does
// not own the dataset, and its destructor merely detaches the grid from it.
void TDBGridFilter::SetCDS(TDataSet* dataSet)
{
    Fcds = dataSet;
    FDBGrid->SetDataSet(dataSet);
}

// While the grid shows this dataset, the dataset's own state is the answer, so opening or closing
// it elsewhere is noticed. FActive counts just when the two differ or no dataset is set.
bool TDBGridFilter::Active() const
{
    if (Fcds && FDBGrid->DataSet() == Fcds)
        return Fcds->Active();
    return FActive;
}

// The flag holds for one opening: SetActive clears it, and setting it on a closed grid stores
// false.
bool TDBGridFilter::SetariRefacute() const { return FSetariRefacute && Active(); }

void TDBGridFilter::SetSetariRefacute(bool value) { FSetariRefacute = value && Active(); }

void TDBGridFilter::Open2(bool withColumnsRebuild)
{
    // The choice stays in force for later SetActive calls, not just for this one.
    OpenWithColumnsRebuild = withColumnsRebuild;
    SetActive(true);
}

// Opens or closes the dataset and rebuilds the row. Opening an already active grid again keeps the
// editors' content and the chosen conditions and runs no new filter; a first opening clears them
// and filters.
void TDBGridFilter::SetActive(bool active)
{
    // Emptied here and refilled in BuildEditors, so lookups by field name do not reach columns of
    // an earlier opening.
    FFieldNCond.clear();
    FSetariRefacute = false;
    // Has to be worked out before FActive is overwritten on the next line.
    const bool keep = FActive && active;
    FActive = active;
    if (!Fcds) {
        FActive = false;
    } else {
        // A dataset that is about to be opened starts without the index name left from its last
        // use.
        if (!Fcds->Active())
            SetIndexName(QString());
        Fcds->SetActive(FActive);
    }
    if (!FActive)
        return;
    const bool filterVisible = FFilterVisible;
    // The row is hidden while its editors are deleted, made and moved, and shown again as it was
    // before.
    ShowFilterRow(false);
    try {
        if (OpenWithColumnsRebuild)
            FDBGrid->ResetColumnOrder();
        // A blank instead of an empty label gives the title a text of its own that shows nothing.
        if (DeleteColumnNames)
            for (int i = 0; i < FDBGrid->ColumnCount(); ++i)
                if (TField* field = FDBGrid->ColumnField(i))
                    field->SetDisplayLabel(QStringLiteral(" "));
        SyncColumnsVisible();
        // Must precede SeteazaCDS, which takes just the columns that BuildEditors has entered in
        // FFieldNCond.
        BuildEditors(keep);
        if (!keep)
            SeteazaCDS();
        OrderEditorsForTab();
        ShowFilterRow(filterVisible);
        FButtonFiltreaza->raise();
    } catch (...) {
        // The grid still shows the data; the filter row stays hidden until the next opening.
    }
    PlaceFilterEditors();
}

// Brings the editor lists in line with the grid's columns. Afterwards FedtCondS and FedtCondJ hold
// exactly one entry per column, while FtipCond may stay longer: its buttons are reused by index
// and PlaceFilterEditors hides the surplus.
void TDBGridFilter::BuildEditors(bool keep)
{
    const int n = FDBGrid->ColumnCount();
    // The editors of columns the dataset no longer has go with them.
    for (auto* editors : {&FedtCondS, &FedtCondJ})
        for (size_t i = static_cast<size_t>(n); i < editors->size(); ++i)
            delete (*editors)[i].data();
    FedtCondS.resize(static_cast<size_t>(n));
    FedtCondJ.resize(static_cast<size_t>(n));
    if (!keep) {
        for (QToolButton* button : FtipCond)
            button->setText(CondAvandInclus);
        ClearEditors();
    }
    for (int i = 0; i < n; ++i) {
        const TField* field = FDBGrid->ColumnField(i);
        const TFieldType type = field ? field->DataType() : ftUnknown;
        FedtCondS[static_cast<size_t>(i)] = MakeEditor(i, true, type, FedtCondS[static_cast<size_t>(i)]);
        FedtCondJ[static_cast<size_t>(i)] = MakeEditor(i, false, type, FedtCondJ[static_cast<size_t>(i)]);
        // Columns are visited in order, so at column i the list already holds at least i buttons
        // and one more is enough. A button's "column" property therefore stays right when it is
        // reused.
        if (static_cast<int>(FtipCond.size()) < i + 1) {
            auto* button = new TConditionButton(FEditorsRoom);
            button->hide();
            button->installEventFilter(this);
            button->setText(CondAvandInclus);
            button->setProperty("column", i);
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            connect(button, &QToolButton::clicked, this, [this, button] { CycleConditionType(button); });
            FtipCond.push_back(button);
        }
        if (field) {
            // Field names are stored in upper case; the lookups in this file convert the same way,
            // which makes them independent of case.
            FFieldNCond[field->FieldName().toUpper()] = i;
            // Named after their column, for whoever reads which control has the keyboard.
            FedtCondS[static_cast<size_t>(i)]->setObjectName(QStringLiteral("edtCondS") + field->FieldName());
            FedtCondJ[static_cast<size_t>(i)]->setObjectName(QStringLiteral("edtCondJ") + field->FieldName());
            FtipCond[static_cast<size_t>(i)]->setObjectName(QStringLiteral("tipCond") + field->FieldName());
        }
    }
}

// Returns an editor fitting the type: the existing one with its content, or a new, hidden one in
// place of it. A column without a field arrives as ftUnknown and gets a plain line edit.
QWidget* TDBGridFilter::MakeEditor(int column, bool upper, TFieldType type, QWidget* existing)
{
    if (existing && FitsType(existing, type)) {
        existing->setProperty("column", column);
        return existing;
    }
    // Reached when there is no editor or the old one has the wrong kind; deleting null does
    // nothing.
    delete existing;
    QWidget* editor = nullptr;
    // The row's boxes are 17 pixels high: a thin line for a frame leaves the text room.
    const auto thinFrame = [](QLineEdit& edit) {
        edit.setFrame(false);
        edit.setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid palette(mid); }"));
    };
    if (type == ftDate || type == ftDateTime || type == ftTimeStamp) {
        auto* date = new TDateBox(type != ftDate, FEditorsRoom);
        thinFrame(*date);
        // The mode is tested when the value changes, so switching instant filtering on or off
        // needs no new connections.
        connect(date, &TDateBox::ValueChanged, this, [this] {
            if (FInstantFilter)
                ClickFilterButton();
        });
        editor = date;
    } else {
        auto* edit = new QLineEdit(FEditorsRoom);
        thinFrame(*edit);
        connect(edit, &QLineEdit::textChanged, this, [this] {
            if (FInstantFilter)
                ClickFilterButton();
        });
        editor = edit;
    }
    editor->setProperty("column", column);
    editor->setProperty("upper", upper);
    // Routes the editor's Enter, Escape and arrow keys, and its taking of the focus, through
    // eventFilter.
    editor->installEventFilter(this);
    // It has no place yet; PlaceFilterEditors positions it and decides whether it is shown.
    editor->hide();
    editor->resize(editor->width(), EditorHeight);
    return editor;
}

// Gives the width a column needs for its filter controls, or 0 when they make no demand. A date
// box with a size hint of 90 asks for 94; a condition caption 40 pixels wide asks for 40 + 12 + 4
// = 56.
int TDBGridFilter::FilterEditorsWidth(int column) const
{
    const TField* field = FDBGrid->ColumnField(column);
    if (!field)
        return 0;
    const TFieldType type = field->DataType();
    // The editors stand 2-3 pixels inside the column (PlaceFilterEditors).
    constexpr int Inset = 4;
    if (type == ftDate || type == ftDateTime || type == ftTimeStamp) {
        const QWidget* editor = UpperEditor(column);
        return editor ? editor->sizeHint().width() + Inset : 0;
    }
    if (FOnlySimpleFilter || !HasConditionButton(type))
        return 0;
    // Before the first opening there may be no button yet, so the row's font stands in for its
    // font.
    const QToolButton* button = ConditionButton(column);
    const QFontMetrics metrics(button ? button->font() : FPanelFiltru->font());
    constexpr int ButtonMargins = 12;
    return metrics.horizontalAdvance(CondAvandInclus) + ButtonMargins + Inset;
}

void TDBGridFilter::ClearEditors()
{
    for (auto* list : {&FedtCondS, &FedtCondJ})
        for (const QPointer<QWidget>& editor : *list) {
            // The date box is tried first because it would also pass as a line edit. The condition
            // buttons are left as they are.
            if (auto* date = qobject_cast<TDateBox*>(editor.data()))
                date->Clear();
            else if (auto* edit = qobject_cast<QLineEdit*>(editor.data()))
                edit->clear();
        }
}

// Gives null for an index outside the list, as well as for an editor that has been deleted, so
// callers test the result.
QWidget* TDBGridFilter::UpperEditor(int column) const
{
    return column >= 0 && column < static_cast<int>(FedtCondS.size()) ? FedtCondS[static_cast<size_t>(column)].data()
                                                                      : nullptr;
}

QWidget* TDBGridFilter::LowerEditor(int column) const
{
    return column >= 0 && column < static_cast<int>(FedtCondJ.size()) ? FedtCondJ[static_cast<size_t>(column)].data()
                                                                      : nullptr;
}

QToolButton* TDBGridFilter::ConditionButton(int column) const
{
    return column >= 0 && column < static_cast<int>(FtipCond.size()) ? FtipCond[static_cast<size_t>(column)] : nullptr;
}

// Reconciles the grid with FColumnsVisible. A choice already in the map overrides the grid, and a
// column new to the map is entered with the visibility the grid gives it now.
void TDBGridFilter::SyncColumnsVisible()
{
    for (int i = 0; i < FDBGrid->ColumnCount(); ++i) {
        const QString name = FDBGrid->ColumnFieldName(i);
        if (name.isEmpty())
            continue;
        // A column hidden by the program stays hidden and is offered to nobody.
        if (FHidenColumns.contains(name, Qt::CaseInsensitive)) {
            FDBGrid->setColumnHidden(i, true);
            continue;
        }
        // The map is keyed by the hooked caption, not the field name; GetUserHidenColumns converts
        // back.
        const QString key = ApplyFieldCaptionHook(name);
        if (FColumnsVisible.contains(key))
            FDBGrid->setColumnHidden(i, !FColumnsVisible.value(key));
        else
            FColumnsVisible.insert(key, !FDBGrid->isColumnHidden(i));
    }
}

// Runs after editors are built and after a column is moved, since Qt puts new widgets at the end
// of the Tab chain. Hidden controls are chained too; Tab skips them until they are shown.
void TDBGridFilter::OrderEditorsForTab()
{
    // The row's controls left to right: the menu (which alone gives
    // "Coloane" to the keyboard), the editors, the filter button.
    std::vector<QWidget*> controls {FButtonMenu};
    for (int column : FDBGrid->DisplayOrder())
        for (QWidget* control :
            {static_cast<QWidget*>(ConditionButton(column)), UpperEditor(column), LowerEditor(column)})
            if (control)
                controls.push_back(control);
    controls.push_back(FEditFiltruAvansat);
    controls.push_back(FArticoleMax);
    controls.push_back(FButtonFiltreaza);
    controls.push_back(FDBGrid);
    // The chain starts at the panel itself and ends with the grid, so tabbing goes through the
    // filter row before the data.
    QWidget* previous = this;
    for (QWidget* control : controls)
        previous = PutAfterInTabOrder(*previous, *control);
}

// Merges a burst of layout signals into one placement. While a placement is pending further calls
// do nothing, and passing this panel as the timer's context cancels it if the panel is destroyed.
void TDBGridFilter::SchedulePlacement()
{
    if (FPlacementPending)
        return;
    FPlacementPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the placement, so a layout change caused by the placement itself can
        // schedule another one.
        FPlacementPending = false;
        PlaceFilterEditors();
    });
}

void TDBGridFilter::PlaceEditorsRoom()
{
    // From the row's menu button, or from where the titles begin, to where
    // "Filtreaza" (or the record-limit warning) begins, or the titles end.
    const QWidget& titles = *FDBGrid->horizontalHeader()->viewport();
    const int titlesLeft = titles.mapTo(this, QPoint(0, 0)).x() - FPanelFiltru->x();
    const int titlesRight = titlesLeft + titles.width();
    // isHidden() tells whether a control was switched off, even before the window is shown, when
    // isVisible() would still be false. Example: titles from 20 to 620, menu button ending at 14
    // and filter button starting at 570 give a room from 20 to 570.
    const int left = std::max(titlesLeft, FButtonMenu->isHidden() ? 0 : FButtonMenu->geometry().right() + 1);
    int right = std::min(titlesRight, FButtonFiltreaza->isHidden() ? FPanelFiltru->width() : FButtonFiltreaza->x());
    if (!FArticoleMaxPanel->isHidden())
        right = std::min(right, FArticoleMaxPanel->x());
    FEditorsRoom->setGeometry(left, 0, std::max(0, right - left), LowerEditorTop + EditorHeight);
    // The last columns' editors can be scrolled out from under the buttons, whole.
    const bool covered = FFilterVisible && right < titlesRight;
    // Reports how much of the titles' right end lies under the buttons. With titles ending at 620
    // and the room at 570 this is 50 + 2 = 52; a hidden row covers nothing.
    FDBGrid->SetCoveredRight(covered ? titlesRight - right + ConditionButtonOverhang : 0);
}

// Puts the editors under their titles and decides which are shown. The room must be placed first,
// because the editors' coordinates are counted from its left edge.
void TDBGridFilter::PlaceFilterEditors()
{
    PlaceEditorsRoom();
    if (!Fcds || !Fcds->Active())
        return;
    // The grid's columns and the editor lists can differ in number between a change of columns and
    // the next BuildEditors, so just the common part is placed.
    const int n = std::min<int>(FDBGrid->ColumnCount(), static_cast<int>(FedtCondS.size()));
    const QHeaderView& header = *FDBGrid->horizontalHeader();
    // Where the titles begin, in the room: an editor stands under its title, in sight or not.
    const int origin = header.viewport()->mapTo(this, QPoint(0, 0)).x() - FPanelFiltru->x() - FEditorsRoom->x();
    for (int i = 0; i < n; ++i) {
        QWidget* upper = UpperEditor(i);
        QWidget* lower = LowerEditor(i);
        QToolButton* button = ConditionButton(i);
        const TField* field = FDBGrid->ColumnField(i);
        // Editors of hidden columns are hidden, and out of the Tab order.
        if (!field || header.isSectionHidden(i) || !upper || !lower) {
            for (QWidget* w : {upper, lower, static_cast<QWidget*>(button)})
                if (w)
                    w->hide();
            continue;
        }
        // Includes the grid's horizontal scroll, so it can be negative. If titles start at 0 and
        // the room at 14, origin is -14 and an unscrolled first column lies partly beyond the
        // room's left edge.
        const int left = origin + header.sectionViewportPosition(i);
        const int width = header.sectionSize(i);
        const TFieldType type = field->DataType();
        // In simple mode the upper editor alone is shown. In full mode an integer column shows
        // both editors, and a string column shows the button plus the lower editor if its
        // condition needs a value.
        const bool showUpper = FOnlySimpleFilter || ShowsUpperEditor(type);
        const bool showButton = !FOnlySimpleFilter && HasConditionButton(type);
        const bool showLower = !FOnlySimpleFilter && (!showButton || ConditionNeedsValue(button->text()));
        // For a column at 100 with width 80, ending at 179, the editor covers 103 to 180 and the
        // button 102 to 181. That is the overhang of 2 pixels named in ConditionButtonOverhang.
        upper->setGeometry(left + 3, 0, width - 2, EditorHeight);
        upper->setVisible(showUpper);
        lower->setGeometry(left + 3, LowerEditorTop, width - 2, EditorHeight);
        lower->setVisible(showLower);
        if (button) {
            button->setGeometry(left + 2, 0, width, EditorHeight);
            button->setVisible(showButton);
        }
    }
    // Buttons are kept when the number of columns shrinks, so those without a column are hidden
    // here.
    for (int i = n; i < static_cast<int>(FtipCond.size()); ++i)
        FtipCond[static_cast<size_t>(i)]->hide();
    // Taken and reset in one step, so just the placement after a resize pulls the focused box into
    // sight. Without that, scrolling by hand would be undone, as it places the editors too.
    if (std::exchange(FKeepFocusInSight, false))
        if (const QWidget* focus = QApplication::focusWidget(); focus && focus->parentWidget() == FEditorsRoom)
            BringIntoSight(*focus);
    FButtonFiltreaza->raise();
    FButtonMenu->raise();
    if (FArticoleMaxPanel->isVisible())
        FArticoleMaxPanel->raise();
}

void TDBGridFilter::BringIntoSight(const QWidget& control)
{
    // Scrolled so that it lies wholly in the room, its left end when it is wider.
    const int left = control.mapTo(FEditorsRoom, QPoint(0, 0)).x();
    // The span is in the room's coordinates and starts below 0 for a control scrolled out to the
    // left. A change of the scroll bar runs PlaceFilterEditors at once, which moves the control
    // along.
    FDBGrid->ScrollSpanInto(left, left + control.width(), FEditorsRoom->width());
}

// Marks a sorted column with the sort picture and its place in the sort: under "A;B" the title of
// B gets 2. Without a picture in ImageListOrd nothing is drawn, number included.
void TDBGridFilter::DrawTitleCell(QPainter& painter, const QRect& rect, int column)
{
    const TField* field = FDBGrid->ColumnField(column);
    if (!field || ImageListOrd.isNull())
        return;
    const QStringList order = SplitTrimmed(IndexFieldNames(), QLatin1Char(';'));
    for (int k = 0; k < order.size(); ++k) {
        if (order[k].compare(field->FieldName(), Qt::CaseInsensitive) != 0)
            continue;
        const QString t = QStringLiteral(" ") + QString::number(k + 1);
        // The picture takes the last 16 pixels: with a right edge of 99 it starts at 84, and the
        // number ends just before it.
        const int x = rect.right() + 1 - 16;
        const QFontMetrics metrics(painter.font());
        const QRect textRect(
            x - metrics.horizontalAdvance(t), rect.top() + 2, metrics.horizontalAdvance(t), metrics.height());
        painter.fillRect(textRect, Qt::white);
        painter.setPen(Qt::black);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop, t);
        painter.drawPixmap(x, rect.top(), ImageListOrd);
        // A field named twice in the sort shows its first place.
        break;
    }
}

void TDBGridFilter::CycleConditionType(QToolButton* button)
{
    button->setText(NextCondition(button->text()));
    // The value editor comes and goes with the condition, where there is room for it.
    PlaceFilterEditors();
    QWidget* lower = LowerEditor(button->property("column").toInt());
    // Relies on the placement above having updated the lower editor's visibility. The focus moves
    // just when a value can be typed.
    if (lower && ConditionNeedsValue(button->text()) && !lower->isHidden())
        lower->setFocus();
    if (FInstantFilter)
        ClickFilterButton();
}

// click() also works on a hidden button, which instant filtering and simple mode depend on, since
// both hide it.
void TDBGridFilter::ClickFilterButton() { FButtonFiltreaza->click(); }

QString TDBGridFilter::IndexFieldNames() const { return Fcds ? Fcds->IndexFieldNames() : QString(); }

// Sorts by a semicolon-separated list of fields. If OnOrderDataSet is set and one of the fields is
// of a blob type, the handler gets the whole list, not just that field; otherwise the dataset
// sorts by the list itself.
void TDBGridFilter::SetIndexFieldNames(const QString& names)
{
    if (!Fcds)
        return;
    if (OnOrderDataSet) {
        for (const QString& name : SplitTrimmed(names, QLatin1Char(';'))) {
            const TField* field = Fcds->FindField(name);
            if (field && IsSortBlob(field->DataType())) {
                // The handler orders the data itself.
                OnOrderDataSet(*this, *Fcds, names);
                // The dataset's own sort list is emptied after the handler has run, so it does not
                // keep an earlier sort beside the handler's order.
                Fcds->SetIndexFieldNames(QString());
                return;
            }
        }
    }
    Fcds->SetIndexFieldNames(names);
}

// Just TMemDataSet is asked for a named index; for another dataset, or none, the name is empty and
// SetIndexName does nothing.
QString TDBGridFilter::IndexName() const
{
    const auto* table = dynamic_cast<const TMemDataSet*>(Fcds);
    return table ? table->IndexName() : QString();
}

void TDBGridFilter::SetIndexName(const QString& name)
{
    if (auto* table = dynamic_cast<TMemDataSet*>(Fcds))
        table->SetIndexName(name);
}

void TDBGridFilter::OrderBy(const QString& colName)
{
    if (FDBGrid->DataSet())
        SetIndexFieldNames(colName);
}

// With the sort at "A", a click on B gives "B", a Ctrl click on B gives "A;B" and a click on A
// removes the sort. The comparison is with the whole list, so under "A;B" a plain click on A gives
// "A".
void TDBGridFilter::GridTitleClick(int column, bool ctrl)
{
    if (FColumnJustMoved || !Fcds || !Fcds->Active() || Fcds->IsEmpty())
        return;
    const TField* field = FDBGrid->ColumnField(column);
    if (!field || (IsSortBlob(field->DataType()) && !OnOrderDataSet))
        return;
    const QString s = IndexFieldNames();
    const QString name = field->FieldName();
    if (ctrl && !s.isEmpty())
        SetIndexFieldNames(s + QLatin1Char(';') + name);
    else if (s.compare(name, Qt::CaseInsensitive) != 0)
        SetIndexFieldNames(name);
    else
        SetIndexFieldNames(QString());
    // The sort numbers are painted in the titles, so a changed sort needs them redrawn.
    FDBGrid->horizontalHeader()->viewport()->update();
}

QVariant TDBGridFilter::EditorValue(const QWidget* editor) const
{
    // The date box comes first so that it yields a date value and not its text as a line edit. A
    // missing editor ends in an invalid QVariant.
    if (const auto* date = qobject_cast<const TDateBox*>(editor))
        return date->Value();
    if (const auto* edit = qobject_cast<const QLineEdit*>(editor))
        return edit->text();
    return {};
}

void TDBGridFilter::AplicaFiltru() { SeteazaCDS(); }

// Turns the row into a filter: refuse a bad date, post the record, collect the columns, build the
// texts, ask InainteDeFiltrare, filter locally or not, and tell DupaFiltrare. An early return
// leaves the stored texts and the dataset's filter as they were.
void TDBGridFilter::SeteazaCDS()
{
    if (!Fcds || !Fcds->Active())
        return;
    // A date box whose text is no date filters nothing: it shows so, comes
    // into sight and takes the keyboard, and the filter in force stays.
    if (TDateBox* refused = RefusedDateBox()) {
        refused->CheckDate();
        BringIntoSight(*refused);
        return;
    }
    PostWithKeyViolationText(*Fcds);
    const bool clientDataSet = dynamic_cast<TMemDataSet*>(Fcds) != nullptr;
    std::vector<TFilterColumn> columns;
    const int n = std::min<int>(FDBGrid->ColumnCount(), static_cast<int>(FedtCondS.size()));
    // Collected in screen order, so the columns reach BuildFilterTexts as the user sees them, not
    // in index order.
    for (int column : FDBGrid->DisplayOrder()) {
        if (column >= n)
            continue;
        const TField* field = FDBGrid->ColumnField(column);
        if (!field || !FFieldNCond.contains(field->FieldName().toUpper()))
            continue;
        TFilterColumn c;
        c.FieldName = field->FieldName();
        c.DataType = field->DataType();
        // Both values are read whether or not their editors are visible; the type, the condition
        // and the options go along to BuildFilterTexts.
        c.V1 = EditorValue(UpperEditor(column));
        c.V2 = EditorValue(LowerEditor(column));
        const QToolButton* button = ConditionButton(column);
        c.Condition = button ? button->text() : CondAvandInclus;
        c.NoLowerCase = clientDataSet && (c.DataType == ftMemo || c.DataType == ftWideMemo);
        columns.push_back(c);
    }
    TFilterOptions options;
    options.FiltrareLocalaPeCDS = FiltrareLocalaPeCDS;
    options.FiltrareFormatSQL = FiltrareFormatSQL;
    options.TableSQLAlias = TableSQLAlias;
    options.OnlySimpleFilter = FOnlySimpleFilter;
    options.Cancelling = FswSeAnuleazaFiltrul;
    const TFilterTexts texts = BuildFilterTexts(columns, options);
    // Stored before the handlers run, and kept afterwards so that ApplyLocalFilterText can join
    // FFiltruLoc with new extra filters without reading the editors again.
    FFiltruLoc = texts.Local;
    FFiltruLocCuParam = texts.WithParams;
    FParamFiltruLoc = texts.Params;

    bool swFiltreazaCDS = true;
    if (InainteDeFiltrare) {
        FDBGrid->clearSelection();
        InainteDeFiltrare(*this, PrefixUnicodeLiterals(FFiltruLoc, ServerKindOf(TipServerSQL)), FFiltruLocCuParam,
            FParamFiltruLoc, swFiltreazaCDS);
    }
    // Local filtering needs both the handler's consent and FiltrareLocalaPeCDS. Otherwise the
    // dataset's filter is switched off, so an older local filter does not go on hiding records.
    if (swFiltreazaCDS && FiltrareLocalaPeCDS)
        ApplyLocalFilterText();
    else
        Fcds->SetFiltered(false);
    if (DupaFiltrare)
        DupaFiltrare(
            *this, PrefixUnicodeLiterals(FFiltruLoc, ServerKindOf(TipServerSQL)), FFiltruLocCuParam, FParamFiltruLoc);
}

TDateBox* TDBGridFilter::RefusedDateBox() const
{
    // The box with the keyboard keeps it; otherwise the first, as the row is read.
    const auto refuses = [](QWidget* editor) {
        auto* date = qobject_cast<TDateBox*>(editor);
        // Plain line edits fail the cast and are passed over, so a refusal can come just from a
        // date box.
        return date && date->IsNotADate() ? date : nullptr;
    };
    int kind = 0;
    if (QWidget* focus = QApplication::focusWidget(); focus && ColumnIndexOfEditor(focus, kind) >= 0)
        if (TDateBox* date = refuses(focus))
            return date;
    for (int column : FDBGrid->DisplayOrder())
        for (QWidget* editor : {UpperEditor(column), LowerEditor(column)})
            if (TDateBox* date = refuses(editor))
                return date;
    return nullptr;
}

// Combines the row's filter with the two extra ones and applies the result. It does nothing
// without local filtering, so the extra filters are then just stored.
void TDBGridFilter::ApplyLocalFilterText()
{
    if (!Fcds || !FiltrareLocalaPeCDS)
        return;
    ApplyLocalFilter(*Fcds, JoinExtraFilters(FFiltruLoc, FFiltruSuplimentar, FFiltruSuplimentar2));
    // Shows the filter the dataset now holds, which replaces whatever was typed in the free line.
    FEditFiltruAvansat->setText(Fcds->Filter());
    FDBGrid->clearSelection();
}

void TDBGridFilter::SetFiltruSuplimentar(const QString& filter)
{
    FFiltruSuplimentar = filter;
    ApplyLocalFilterText();
}

void TDBGridFilter::SetFiltruSuplimentar2(const QString& filter)
{
    FFiltruSuplimentar2 = filter;
    ApplyLocalFilterText();
}

// Sets both texts before applying, which filters once where the two separate setters would filter
// twice.
void TDBGridFilter::SeteazaFiltreSuplimentare(const QString& filtru1, const QString& filtru2)
{
    FFiltruSuplimentar = filtru1;
    FFiltruSuplimentar2 = filtru2;
    ApplyLocalFilterText();
}

// Empties the editors and filters again with the cancelling flag, which SeteazaCDS passes on in
// its options. The chosen conditions and the extra filters stay in force.
void TDBGridFilter::AnuleazaFiltru()
{
    ClearEditors();
    FswSeAnuleazaFiltrul = true;
    try {
        ClickFilterButton();
    } catch (...) {
        // The flag must not outlive the call even when filtering throws, or the next ordinary
        // filter would count as a cancellation.
        FswSeAnuleazaFiltrul = false;
        throw;
    }
    FswSeAnuleazaFiltrul = false;
}

// Finds a field's pair of date boxes. It gives false with the dataset closed, the field unknown,
// or a column whose editors are not date boxes, so callers may use the pointers only after true.
bool TDBGridFilter::DateEditors(const QString& fieldName, TDateBox*& upper, TDateBox*& lower) const
{
    if (!Fcds || !Fcds->Active() || !Fcds->FindField(fieldName) || !FFieldNCond.contains(fieldName.toUpper()))
        return false;
    const int column = FFieldNCond.value(fieldName.toUpper());
    upper = qobject_cast<TDateBox*>(UpperEditor(column));
    lower = qobject_cast<TDateBox*>(LowerEditor(column));
    return upper && lower;
}

void TDBGridFilter::SeteazaData(int luna, int an, const QString& fieldName)
{
    TDateBox* upper = nullptr;
    TDateBox* lower = nullptr;
    if (!DateEditors(fieldName, upper, lower))
        return;
    // Both bounds come from one call and go to their boxes before the button is pressed, so that
    // press filters on the complete month.
    const TDateBounds bounds = MonthFilterBounds(luna, an);
    upper->SetValue(bounds.Upper);
    lower->SetValue(bounds.Lower);
    ClickFilterButton();
}

void TDBGridFilter::DeseteazaData(const QString& fieldName)
{
    TDateBox* upper = nullptr;
    TDateBox* lower = nullptr;
    if (!DateEditors(fieldName, upper, lower))
        return;
    upper->Clear();
    lower->Clear();
    ClickFilterButton();
}

bool TDBGridFilter::FocusPePrimaCasuteDeFiltru()
{
    if (!Fcds || !Fcds->Active() || FDBGrid->ColumnCount() == 0)
        return false;
    // A plain edit: a date box is a line edit too, but no first filter box.
    auto* edit = qobject_cast<QLineEdit*>(LowerEditor(0));
    if (!edit || qobject_cast<TDateBox*>(edit) || !edit->isVisible())
        return false;
    FocusIfVisible(edit);
    return true;
}

void TDBGridFilter::Focus_edtCondJ(const QString& fieldName)
{
    if (!Fcds || !Fcds->Active() || !Fcds->FindField(fieldName) || !FFieldNCond.contains(fieldName.toUpper()))
        return;
    FocusIfVisible(LowerEditor(FFieldNCond.value(fieldName.toUpper())));
}

void TDBGridFilter::EnableEditing()
{
    FDBGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    FDBGrid->setShowGrid(true);
    FDBGrid->SetReadOnly(false);
}

void TDBGridFilter::DisableEditing(bool showRowSelection)
{
    FDBGrid->SetReadOnly(true);
    // Without this option just the editing stops, and the selection style set by EnableEditing
    // stays.
    if (showRowSelection) {
        FDBGrid->setShowGrid(true);
        FDBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
        FDBGrid->AlwaysShowSelection = true;
    }
}

void TDBGridFilter::DisableEditingWithInstantFilter(bool allowCopy)
{
    // Comes first because it sets row selection and grid lines, which the copy option then
    // overrides.
    DisableEditing(true);
    if (allowCopy) {
        // Read-only, but a single cell can be selected and its text copied.
        FDBGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
        FDBGrid->setShowGrid(false);
    }
    SetInstantFilter(true);
}

void TDBGridFilter::HideColumn(const QString& colName)
{
    // The name is kept even if no such column exists now, so SyncColumnsVisible hides it when a
    // later opening brings it.
    FHidenColumns << colName;
    const int column = FDBGrid->ColumnByFieldName(colName);
    if (column >= 0) {
        FDBGrid->setColumnHidden(column, true);
        // Taken out of the map, so the chooser does not offer the column and GetUserHidenColumns
        // does not count it as the user's choice.
        FColumnsVisible.remove(ApplyFieldCaptionHook(FDBGrid->ColumnFieldName(column)));
    }
    SyncColumnsVisible();
}

// Lists field names, converted back from captions, in the comma-separated form that
// SetUserHidenColumns accepts.
QString TDBGridFilter::GetUserHidenColumns() const
{
    QStringList hidden;
    for (auto it = FColumnsVisible.cbegin(); it != FColumnsVisible.cend(); ++it)
        if (!it.value())
            hidden << ApplyFieldCaptionHookReverse(it.key());
    return hidden.join(QLatin1Char(','));
}

void TDBGridFilter::SetUserHidenColumns(const QString& list)
{
    // The list replaces the earlier choice instead of adding to it, so the known columns are made
    // visible before the named ones are hidden. Names not in the map are ignored.
    for (auto it = FColumnsVisible.begin(); it != FColumnsVisible.end(); ++it)
        it.value() = true;
    for (const QString& item : list.split(QLatin1Char(','))) {
        const QString key = ApplyFieldCaptionHook(item);
        if (FColumnsVisible.contains(key))
            FColumnsVisible[key] = false;
    }
    SyncColumnsVisible();
}

// Compares neighbouring records in the sort fields, so equal values are found because the sort
// puts them side by side. From the first of 1, 2, 2, 3 it stops on the second 2. Without sort
// fields nothing can differ, and it moves on by one record.
void TDBGridFilter::FindNextDuplicate()
{
    if (!Fcds || !Fcds->Active())
        return;
    std::vector<const TField*> fields;
    for (const QString& name : SplitTrimmed(IndexFieldNames(), QLatin1Char(';')))
        if (const TField* field = Fcds->FindField(name))
            fields.push_back(field);
    {
        // Lives for this block alone, so the controls are back before the grid's current cell is
        // set below.
        TDataSetControlsOff controlsOff(*Fcds);
        while (!Fcds->Eof()) {
            // Copies are needed because the field objects give the current record's values, which
            // Next() changes.
            std::vector<QVariant> values;
            for (const TField* field : fields)
                values.push_back(field->Value());
            Fcds->Next();
            if (Fcds->Eof())
                break;
            bool same = true;
            for (size_t i = 0; i < fields.size() && same; ++i)
                same = fields[i]->Value() == values[i];
            if (same)
                break;
        }
    }
    const int row = Fcds->CurrentRow();
    // The column falls back to 0 when the grid has no current cell, whose column would be -1.
    if (row >= 0 && FDBGrid->model())
        FDBGrid->setCurrentIndex(FDBGrid->model()->index(row, std::max(0, FDBGrid->currentIndex().column())));
}

void TDBGridFilter::ShowColumnChooser()
{
    FFLFilter->clear();
    FillColumnChooserList();
    FFLPanel->setGeometry(rect());
    // Must be visible before LayoutChildren, which gives the chooser the full size just while it
    // is visible.
    FFLPanel->show();
    FFLPanel->raise();
    LayoutChildren();
    const int itemWidth = std::max(1, FFLList->MaxNecessaryCompWidth());
    // sizeHintForRow gives -1 for an empty list, so 18 pixels stand in for the row height.
    FFLList->setGridSize(QSize(itemWidth, FFLList->sizeHintForRow(0) > 0 ? FFLList->sizeHintForRow(0) : 18));
    FocusIfVisible(FFLFilter);
}

// Rebuilds the list from FColumnsVisible, so ticks made before a change of the search text are
// kept. Search text and captions go through the same conversion, which makes the match independent
// of case.
void TDBGridFilter::FillColumnChooserList()
{
    FFillingChooser = true;
    FFLList->clear();
    const QString search = RemoveDiacritics(FFLFilter->text()).toUpper();
    for (auto it = FColumnsVisible.cbegin(); it != FColumnsVisible.cend(); ++it)
        if (search.isEmpty() || RemoveDiacritics(it.key()).toUpper().contains(search))
            FFLList->AddItem(it.key(), it.value());
    FFLList->sortItems();
    FFillingChooser = false;
}

// Writes the listed ticks straight into FColumnsVisible. Columns the search text has left out of
// the list keep their entries, and the grid itself does not change until the chooser is confirmed.
void TDBGridFilter::ChooserItemChanged()
{
    for (int i = 0; i < FFLList->count(); ++i)
        FColumnsVisible[FFLList->item(i)->data(Qt::UserRole + 1).toString()] = FFLList->Checked(i);
    // Returns the keyboard to the search box, so the user can type the next name after a tick.
    FFLFilter->setFocus();
}

void TDBGridFilter::ColumnChooserOK()
{
    // Reopening clears the flag in SetActive, so it is read before and put back after.
    const bool restored = SetariRefacute();
    FFLPanel->hide();
    // Reopening applies the new visibility through SyncColumnsVisible. The grid is normally active
    // by now, so the editors keep their content, and false keeps the column order.
    Open2(false);
    SetSetariRefacute(restored);
}

void TDBGridFilter::ColumnChooserCancel()
{
    // The ticks have already changed the map, so it is thrown away. SyncColumnsVisible then
    // refills it from the grid, which still has the visibility from before the chooser was opened.
    FColumnsVisible.clear();
    FFLPanel->hide();
    SyncColumnsVisible();
    Open2(false);
}

void TDBGridFilter::FreeLineEnter()
{
    // Saved because AnuleazaFiltru can rewrite the free line with the dataset's filter; it is put
    // back below and then applied by itself, without the row's conditions or the extra filters.
    const QString text = FEditFiltruAvansat->text();
    AnuleazaFiltru();
    FEditFiltruAvansat->setText(text);
    if (!Fcds)
        return;
    // A bad expression leaves the cancelled filter in force and says why once.
    ApplyLocalFilter(*Fcds, text);
}

// Sets kind to 0 for an upper and 1 for a lower editor. Other objects, condition buttons included,
// give -1 and leave kind untouched.
int TDBGridFilter::ColumnIndexOfEditor(const QObject* editor, int& kind) const
{
    for (int i = 0; i < static_cast<int>(FedtCondS.size()); ++i) {
        if (FedtCondS[static_cast<size_t>(i)] == editor) {
            kind = 0;
            return i;
        }
        if (FedtCondJ[static_cast<size_t>(i)] == editor) {
            kind = 1;
            return i;
        }
    }
    return -1;
}

// Handles the mouse and focus first, then key presses by the control they reach. Returning true
// consumes a key, so a surrounding dialog does not also take Enter or Escape as its own; returning
// false lets the control handle it.
bool TDBGridFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FDBGrid->horizontalHeader()->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        // Read on press and release alike, so it is current when the header reports the click. The
        // event goes on to the header, which needs it for clicks and drags.
        swCtrl = static_cast<QMouseEvent*>(event)->modifiers() & Qt::ControlModifier;
        return false;
    }
    if (watched == FDBGrid->horizontalHeader()->viewport() && event->type() == QEvent::Resize) {
        SchedulePlacement();
        return false;
    }
    // An editor or condition button that takes the keyboard comes into sight.
    if (event->type() == QEvent::FocusIn && watched->parent() == FEditorsRoom) {
        BringIntoSight(*static_cast<QWidget*>(watched));
        return false;
    }
    // A Ctrl release is not seen here once the grid has lost the keyboard, so losing the focus
    // resets the flag.
    if (watched == FDBGrid) {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            swCtrl = static_cast<QKeyEvent*>(event)->modifiers() & Qt::ControlModifier;
        else if (event->type() == QEvent::FocusOut)
            swCtrl = false;
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == FEditFiltruAvansat) {
        if (enter)
            FreeLineEnter();
        else if (key == Qt::Key_Escape)
            AnuleazaFiltru();
        return enter || key == Qt::Key_Escape;
    }
    if (watched == FArticoleMax) {
        if (!enter)
            return false;
        bool ok = false;
        const int value = FArticoleMax->text().trimmed().toInt(&ok);
        // Writes the number back tidied: " 50 " becomes 50, and text that is no number becomes 1.
        // The handler therefore finds a valid limit in the box.
        SetNrArticoleMax(ok ? value : 1);
        if (DupaSchimbareArticoleMax)
            DupaSchimbareArticoleMax();
        return true;
    }
    if (watched == FFLFilter) {
        if (key == Qt::Key_Escape) {
            FFLFilter->clear();
            // clear() does not send textEdited, so the list is refilled here.
            FillColumnChooserList();
            return true;
        }
        return false;
    }
    int kind = 0;
    const int column = ColumnIndexOfEditor(watched, kind);
    if (column < 0)
        return QWidget::eventFilter(watched, event);
    if (key == Qt::Key_Escape) {
        AnuleazaFiltru();
        return true;
    }
    // Alt+Down is a date editor's key for its calendar.
    const bool down = key == Qt::Key_Down && !(static_cast<QKeyEvent*>(event)->modifiers() & Qt::AltModifier);
    // Enter or Down in an upper editor leads to the lower one, and Enter there filters, so a range
    // is entered and applied with two presses of Enter. Up leads back.
    if (kind == 0 && (enter || down)) {
        // A "from" date that is no date keeps the keyboard, marked, on Enter.
        if (auto* date = qobject_cast<TDateBox*>(watched); enter && date && !date->CheckDate())
            return true;
        FocusIfVisible(LowerEditor(column));
        return true;
    }
    if (kind == 1 && enter) {
        ClickFilterButton();
        return true;
    }
    if (kind == 1 && key == Qt::Key_Up) {
        FocusIfVisible(UpperEditor(column));
        return true;
    }
    return false;
}

} // namespace vitralo
