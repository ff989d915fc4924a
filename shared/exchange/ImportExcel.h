#pragma once

#include "shared/exchange/Sheet.h"

#include <QString>
#include <QStringList>

namespace vitralo {

class TDataSet;
class TField;

// What an import is asked to do; name lists are separated by ';' and
// compared without regard to case.
struct TImportRequest {
    QString KeyFieldNames; // fields a sheet row is matched on
    QString RenumberedFieldNames; // fields that get the next free number when the cell's value is taken
    QString ExcludedFieldNames; // taken without being offered in the chooser (compared trimmed)
    bool AppendOnly = false; // every row is appended, nothing is matched
    bool Update = false; // starting state of "Actualizare articole vechi"
    bool Add = false; // starting state of "Adaugă articolele noi"
    bool DefaultTick = false; // tick of a column without a remembered one
};

// Import into an open dataset from a workbook chosen in an open dialog:
// the column chooser (ticks kept in "ImportExcel.ini"), then rows matched on
// the key fields update the records that carry their key, and the other rows
// are appended. Returns the number of records updated plus appended; 0 when
// the dataset is closed, a dialog is cancelled or a key is not in the sheet.
// A cell that cannot be taken raises "Cell <column><row>: <message>" after the
// record being filled has been cancelled; records posted before stay.
int ImportDataSetFromExcel(TDataSet& dataSet, const TImportRequest& request);
int ImportDataSetFromExcel(TDataSet& dataSet, const QString& keyFieldNames, const QString& renumberedFieldNames,
    const QString& excludedFieldNames, bool appendOnly, bool update, bool add, bool defaultTick);

// The same from a given workbook file (.xls or .xlsx).
int ImportExcelIntoDataSet(TDataSet& dataSet, const QString& fileName, const TImportRequest& request);

// Names separated by ';': an empty last piece is dropped, an empty piece inside stays.
QStringList SplitFieldNames(const QString& names);

// Puts the cell's value into the field as the field's type takes it; raises
// when the cell cannot be taken.
void CellIntoField(const TSheet& sheet, int row, int col, TField& field);

// Row 3 when the second row repeats the first in every column, else row 2.
int ImportStartRow(const TSheet& sheet);

} // namespace vitralo
