#include "shared/exchange/Sheet.h"

#include "platform/numerics/FloatText.h"

namespace vitralo {

const TCell& TSheet::Cell(int row, int col) const
{
    static const TCell empty;
    const auto it = FCells.constFind(Key(row, col));
    return it == FCells.constEnd() ? empty : *it;
}

void TSheet::SetCell(int row, int col, TCell cell)
{
    if (cell.Kind == TCellKind::Empty) {
        FCells.remove(Key(row, col));
        return;
    }
    FCells.insert(Key(row, col), std::move(cell));
    FRowCount = std::max(FRowCount, row);
    FColCount = std::max(FColCount, col);
}

QVariant TSheet::CellValue(int row, int col) const
{
    const TCell& cell = Cell(row, col);
    switch (cell.Kind) {
    case TCellKind::Empty:
        return {};
    case TCellKind::Number:
    case TCellKind::Date:
        return cell.Number;
    case TCellKind::Boolean:
        return cell.Number != 0;
    case TCellKind::Text:
    case TCellKind::Error:
        return cell.Text;
    }
    return {};
}

QString TSheet::CellText(int row, int col) const
{
    const TCell& cell = Cell(row, col);
    switch (cell.Kind) {
    case TCellKind::Empty:
        return {};
    case TCellKind::Number:
    case TCellKind::Date:
        return FloatToStr(cell.Number);
    case TCellKind::Boolean:
        return cell.Number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case TCellKind::Text:
    case TCellKind::Error:
        return cell.Text;
    }
    return {};
}

void TSheet::SetCellValue(int row, int col, const QVariant& value)
{
    TCell cell;
    if (!value.isValid() || value.isNull()) {
        cell.Kind = TCellKind::Empty;
    } else if (value.typeId() == QMetaType::Bool) {
        cell.Kind = TCellKind::Boolean;
        cell.Number = value.toBool() ? 1 : 0;
    } else if (value.typeId() == QMetaType::QString) {
        cell.Kind = TCellKind::Text;
        cell.Text = value.toString();
    } else {
        cell.Kind = TCellKind::Number;
        cell.Number = value.toDouble();
    }
    SetCell(row, col, std::move(cell));
}

QString ExcelColumnLetters(int column)
{
    QString letters;
    while (column > 0) {
        const int digit = (column - 1) % 26;
        letters.prepend(QChar(u'A' + digit));
        column = (column - 1) / 26;
    }
    return letters;
}

} // namespace vitralo
