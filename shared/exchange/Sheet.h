#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

namespace vitralo {

enum class TCellKind { Empty, Number, Date, Text, Boolean, Error };

// One cell of a sheet as read: numbers and dates as serial numbers of the
// workbook's date system, texts, Booleans (Number 1 or 0) and error texts.
struct TCell {
    TCellKind Kind = TCellKind::Empty;
    double Number = 0;
    QString Text;
};

// The cells of one sheet, rows and columns from 1; cells never written are empty.
class TSheet {
public:
    int RowCount() const { return FRowCount; } // the last row holding a cell
    int ColCount() const { return FColCount; } // the last column holding a cell
    bool Date1904() const { return FDate1904; }
    void SetDate1904(bool date1904) { FDate1904 = date1904; }

    const TCell& Cell(int row, int col) const;
    void SetCell(int row, int col, TCell cell);
    int CellCount() const { return static_cast<int>(FCells.size()); }

    // Number and date cells as double, texts as QString, Booleans as bool,
    // errors as their text, an empty cell as an invalid (unassigned) QVariant.
    QVariant CellValue(int row, int col) const;
    // The cell as text: numbers and dates in the general float form, Booleans
    // "TRUE"/"FALSE", an empty cell "".
    QString CellText(int row, int col) const;
    // A value written back into a cell (renumbered keys).
    void SetCellValue(int row, int col, const QVariant& value);

    // The greatest row and column a sheet may have.
    static constexpr int MaxRows = 1048576;
    static constexpr int MaxCols = 16384;

private:
    static quint64 Key(int row, int col) { return (quint64(quint32(row)) << 32) | quint32(col); }

    QHash<quint64, TCell> FCells;
    int FRowCount = 0;
    int FColCount = 0;
    bool FDate1904 = false;
};

// The spreadsheet's column letters: 1 "A" ... 26 "Z", 27 "AA", 703 "AAA".
QString ExcelColumnLetters(int column);

} // namespace vitralo
