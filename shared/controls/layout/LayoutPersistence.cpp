#include "shared/controls/layout/LayoutPersistence.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetControlsOff.h"
#include "platform/ini/MemIniFile.h"
#include "shared/controls/grid/DBGrid.h"
#include "shared/controls/grid/DBGridFilter.h"
#include "shared/controls/grid/FieldCaptionHook.h"
#include "shared/controls/grid/GridCellText.h"
#include "shared/controls/layout/LayoutKeys.h"
#include "shared/utils/FileUtils.h"

#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QRegularExpression>
#include <QScreen>
#include <QTableWidget>

#include <memory>

namespace vitralo {
namespace {

bool HasOpenDataSet(const TDBGrid& grid) { return grid.DataSet() && grid.DataSet()->Active(); }

QString SectionOr(const QString& section, const QWidget& widget)
{
    return section.isEmpty() ? widget.objectName() : section;
}

// The grid's client width; a grid not laid out yet (a window being built)
// takes its window's, not the few pixels it has before it is shown.
int LatimeClient(const TDBGrid& grid)
{
    const int own = grid.viewport()->width();
    return grid.isVisible() ? own : std::max(own, grid.window()->width() - 40);
}

// A window of fixed size keeps only its position.
bool HasDialogBorder(const QWidget& window) { return window.minimumSize() == window.maximumSize(); }

} // namespace

void SalveazaSetariDbGridImplicit(TDBGrid& grid)
{
    SalveazaSetariDbGrid(grid, grid.objectName(), ProgramIniFile(), false, false);
}

void SalveazaSetariDbGridFisier(TDBGrid& grid, const QString& section, const QString& iniFile)
{
    SalveazaSetariDbGrid(grid, section, iniFile, false, false);
}

void SalveazaSetariDbGrid(
    TDBGrid& grid, const QString& section, const QString& iniFile, bool saveHeight, bool saveWidth)
{
    if (CaleIniProgram.isEmpty() || !HasOpenDataSet(grid))
        return;
    const QString name = grid.objectName();
    std::unique_ptr<TMemIniFile> ini = OpenMemIniRetry(GridIniFile(iniFile));
    if (saveWidth)
        ini->WriteInteger(section, name + QStringLiteral("Width"), grid.width());
    if (saveHeight)
        ini->WriteInteger(section, name + QStringLiteral("Height"), grid.height());
    std::vector<TColPtSalvare> current;
    for (int column : grid.DisplayOrder())
        current.push_back({grid.ColumnFieldName(column), grid.columnWidth(column)});
    WriteColumns(*ini, section, name, MergeSavedColumns(ReadSavedColumns(*ini, section, name), current));
    ini->UpdateFile();
}

void RefaceSetariDbGridImplicit(TDBGrid& grid)
{
    RefaceSetariDbGrid(grid, grid.objectName(), ProgramIniFile(), true, false, false);
}

void RefaceSetariDbGridFisier(TDBGrid& grid, const QString& section, const QString& iniFile)
{
    RefaceSetariDbGrid(grid, section, iniFile, true, false, false);
}

void RefaceSetariDbGrid(
    TDBGrid& grid, const QString& section, const QString& iniFile, bool rebuild, bool height, bool width)
{
    if (CaleIniProgram.isEmpty() || !grid.DataSet())
        return;
    if (grid.DataSet()->Active()) {
        const QString name = grid.objectName();
        std::unique_ptr<TMemIniFile> ini = OpenMemIniRetry(GridIniFile(iniFile));
        if (width)
            grid.resize(ini->ReadInteger(section, name + QStringLiteral("Width"), 300), grid.height());
        if (height)
            grid.resize(grid.width(), ini->ReadInteger(section, name + QStringLiteral("Height"), 300));
        const int clientWidth = LatimeClient(grid);
        auto* kvGrid = dynamic_cast<TKVDBGrid*>(&grid);
        if (kvGrid)
            kvGrid->Loading = true;
        if (rebuild) {
            const int limit = clientWidth - 80;
            grid.ResetColumnOrder();
            std::vector<int> order;
            std::vector<int> widths(static_cast<size_t>(grid.ColumnCount()), -1);
            for (const TColPtSalvare& saved : ReadSavedColumns(*ini, section, name)) {
                const int column = grid.ColumnByFieldName(saved.Name);
                if (column < 0 || std::find(order.begin(), order.end(), column) != order.end())
                    continue;
                const int fallback = LatimeImplicitaColoana(grid.ColumnField(column), clientWidth);
                int w = std::min(saved.Width, limit);
                if (w < 10)
                    w = fallback;
                order.push_back(column);
                widths[static_cast<size_t>(column)] = w;
            }
            // Columns without a stored place: the grid's preferred ones first, the rest in field order.
            for (const QString& field : grid.DefaultColumnOrder)
                if (const int column = grid.ColumnByFieldName(field);
                    column >= 0 && std::find(order.begin(), order.end(), column) == order.end())
                    order.push_back(column);
            grid.SetDisplayOrder(order);
            for (int column = 0; column < grid.ColumnCount(); ++column) {
                const int w = widths[static_cast<size_t>(column)];
                grid.setColumnWidth(column, w >= 0 ? w : LatimeDupaCuprins(grid, column));
            }
        } else {
            for (int column = 0; column < grid.ColumnCount(); ++column)
                grid.setColumnWidth(column, LatimeDupaCuprins(grid, column));
        }
        if (kvGrid) {
            kvGrid->Loading = false;
            if (kvGrid->OnResetFilterPositions)
                kvGrid->OnResetFilterPositions();
        }
    }
    TraduceTitluriColoane(grid);
}

int LatimeDupaCuprins(const TDBGrid& grid, int column)
{
    // Enough rows to see what the list holds without walking a huge one.
    constexpr int RanduriMasurate = 200;
    constexpr int LatimeMaxima = 300;
    // Room for the cell's margins and, in a title, for the sort mark drawn at its right.
    constexpr int MargineCelula = 10;
    constexpr int MargineTitlu = 26;
    const QAbstractItemModel* model = grid.model();
    if (!model || column < 0 || column >= model->columnCount())
        return LatimeImplicitaColoana(nullptr, LatimeMaxima * 3);
    const QFontMetrics titlu(grid.horizontalHeader()->font());
    int w = titlu.horizontalAdvance(model->headerData(column, Qt::Horizontal).toString()) + MargineTitlu;
    const QFontMetrics valori(grid.font());
    // Only where typing is possible does a column keep room for what is typed later.
    if (const TField* field = grid.ReadOnly() ? nullptr : grid.ColumnField(column)) {
        const TFieldType type = field->DataType();
        // A number column has room for a sheet's size or a count typed later.
        if (type == ftInteger || type == ftLargeint || type == ftFloat || type == ftBCD || type == ftAutoInc)
            w = std::max(w, valori.horizontalAdvance(QStringLiteral("000000")) + MargineCelula);
        // A text column has room for a short name or code typed later.
        else if (type == ftString || type == ftWideString)
            w = std::max(w, valori.averageCharWidth() * std::min(field->Size(), 16) + MargineCelula);
    }
    const int randuri = std::min(model->rowCount(), RanduriMasurate);
    for (int row = 0; row < randuri; ++row)
        w = std::max(w,
            valori.horizontalAdvance(OneLineCellText(model->index(row, column).data().toString())) + MargineCelula);
    if (grid.MinimumContentWidth)
        w = std::max(w, grid.MinimumContentWidth(column));
    return std::min(w, LatimeMaxima);
}

void TraduceTitluriColoane(TDBGrid& grid)
{
    TDataSet* dataSet = grid.DataSet();
    if (!FieldCaptionHook || !dataSet)
        return;
    TDataSetControlsOff controlsOff(*dataSet);
    for (int column = 0; column < grid.ColumnCount(); ++column)
        if (TField* field = grid.ColumnField(column); field && !grid.isColumnHidden(column))
            field->SetDisplayLabel(ApplyFieldCaptionHook(field->FieldName()));
}

void SalveazaSetariDBGridFilter(TDBGridFilter& grid, const QString& section, const QString& iniFile)
{
    TDBGrid& inner = *grid.DBGrid();
    if (!inner.DataSet() || !grid.Active() || !grid.SetariRefacute() || CaleIniProgram.isEmpty())
        return;
    // Saved once per restore.
    grid.SetSetariRefacute(false);
    const QString s = SectionOr(section, grid);
    SalveazaSetariDbGridFisier(inner, s, iniFile);
    std::unique_ptr<TMemIniFile> ini = OpenMemIniRetry(GridIniFile(iniFile));
    const QString f = grid.objectName();
    ini->WriteString(s, f + QStringLiteral("ColOrdonare"), grid.IndexFieldNames());
    ini->WriteString(s, f + QStringLiteral("UserHidenColumns"), grid.GetUserHidenColumns());
    ini->WriteBool(s, f + QStringLiteral("_FilterVisible"), grid.FilterVisible());
    ini->UpdateFile();
}

void RefaceSetariDBGridFilter(TDBGridFilter& grid, const QString& section, const QString& iniFile)
{
    if (CaleIniProgram.isEmpty())
        return;
    const QString s = SectionOr(section, grid);
    std::unique_ptr<TMemIniFile> ini = OpenMemIniRetry(GridIniFile(iniFile));
    TDataSet* dataSet = grid.DBGrid()->DataSet();
    if (!dataSet || !grid.Active())
        return;
    RefaceSetariDbGridFisier(*grid.DBGrid(), s, iniFile);
    const QString f = grid.objectName();
    const QString order = ini->ReadString(s, f + QStringLiteral("ColOrdonare"), QString());
    bool usable = true;
    for (const QString& part : order.split(QLatin1Char(';'))) {
        const QString name = part.trimmed();
        if (name.isEmpty())
            continue;
        const TField* field = dataSet->FindField(name);
        usable = usable && field && !field->IsBlob();
    }
    // An empty saved order removes a sort set before.
    if (usable)
        grid.OrderBy(order);
    grid.SetUserHidenColumns(ini->ReadString(s, f + QStringLiteral("UserHidenColumns"), QString()));
    grid.SetFilterVisible(ini->ReadBool(s, f + QStringLiteral("_FilterVisible"), true));
    grid.SetSetariRefacute(true);
}

namespace {
// Column i of a plain table: the table's name + "Column" + i + "Width", in the section of its parent.
QString StringGridSection(const QTableWidget& grid)
{
    return grid.parentWidget() ? grid.parentWidget()->objectName() : QString();
}
QString StringGridWidthKey(const QTableWidget& grid, int i)
{
    return grid.objectName() + QStringLiteral("Column") + QString::number(i) + QStringLiteral("Width");
}
} // namespace

void SalveazaLatimiStringGrid(QTableWidget& grid)
{
    if (CaleIniProgram.isEmpty())
        return;
    std::unique_ptr<TMemIniFile> ini = OpenMemIniRetry(ProgramIniFile());
    for (int i = 0; i < grid.columnCount(); ++i)
        ini->WriteInteger(StringGridSection(grid), StringGridWidthKey(grid, i), grid.columnWidth(i));
    ini->UpdateFile();
}

void RefaceLatimiStringGrid(QTableWidget& grid)
{
    if (CaleIniProgram.isEmpty())
        return;
    std::unique_ptr<TMemIniFile> ini = OpenMemIniRetry(ProgramIniFile());
    for (int i = 0; i < grid.columnCount(); ++i)
        grid.setColumnWidth(
            i, ini->ReadInteger(StringGridSection(grid), StringGridWidthKey(grid, i), grid.columnWidth(i)));
}

void SalveazaSetariFormImplicit(QWidget& window)
{
    SalveazaSetariFormFisier(window, window.objectName(), ProgramIniFile());
}

void SalveazaSetariFormFisier(QWidget& window, const QString& section, const QString& iniFile)
{
    if (CaleIniProgram.isEmpty())
        return;
    std::unique_ptr<TMemIniFile> ini = OpenMemIniRetry(iniFile);
    TWindowPlacement p;
    const QRect normal = window.isMaximized() || window.isMinimized() ? window.normalGeometry() : window.geometry();
    p.Left = window.x();
    p.Top = window.y();
    p.Width = normal.width();
    p.Height = normal.height();
    p.State = window.isMinimized() ? 1 : window.isMaximized() ? 2 : 0;
    WriteWindowPlacement(*ini, section, window.objectName(), p, HasDialogBorder(window));
    ini->UpdateFile();
}

void RefaceSetariFormImplicit(QWidget& window)
{
    RefaceSetariFormFisier(window, window.objectName(), ProgramIniFile());
}

void RefaceSetariFormFisier(QWidget& window, const QString& section, const QString& iniFile)
{
    if (CaleIniProgram.isEmpty())
        return;
    std::unique_ptr<TMemIniFile> ini = OpenMemIniRetry(iniFile);
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize(1920, 1080);
    const QSize desktop = screen ? screen->virtualGeometry().size() : screenSize;
    // The size the window will have once shown: its layout may need more than it was given.
    const QSize size = window.size().expandedTo(window.minimumSizeHint());
    const TWindowPlacement current {window.x(), window.y(), size.width(), size.height(), -1};
    const TWindowPlacement p =
        ReadWindowPlacement(*ini, section, window.objectName(), current, screenSize, desktop, HasDialogBorder(window));
    window.move(p.Left, p.Top);
    if (!HasDialogBorder(window))
        window.resize(p.Width, p.Height);
    if (p.State == 2) {
        window.setWindowFlag(Qt::WindowMaximizeButtonHint, true);
        window.setWindowState(Qt::WindowMaximized);
    } else if (p.State == 0) {
        window.setWindowState(Qt::WindowNoState);
    }
}

void AscundeColoane(TDBGrid& grid, const QString& list)
{
    static const QRegularExpression separators(QStringLiteral("[,;]"));
    for (const QString& part : list.split(separators))
        for (int column = 0; column < grid.ColumnCount(); ++column)
            if (grid.ColumnFieldName(column).compare(part, Qt::CaseInsensitive) == 0)
                grid.setColumnHidden(column, true);
}

void ReselecteazaRandCurent(TDBGrid& grid)
{
    QItemSelectionModel* selection = grid.selectionModel();
    const QModelIndex current = grid.currentIndex();
    if (!selection || !current.isValid())
        return;
    const QItemSelectionModel::SelectionFlags rows = QItemSelectionModel::Rows;
    if (selection->isRowSelected(current.row(), QModelIndex()))
        selection->select(current, QItemSelectionModel::Deselect | rows);
    selection->select(current, QItemSelectionModel::Select | rows);
}

} // namespace vitralo
