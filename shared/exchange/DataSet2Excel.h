#pragma once

#include <QString>
#include <QStringList>

namespace vitralo {

class TDataSet;

// Export of an open dataset: a save dialog, the column chooser (ticks kept in
// "DataSet2Excel.ini"), then a workbook (.xlsx) or, with the dBase box ticked,
// a client-dataset file handed to the converter. A closed dataset, a cancelled
// dialog or no ticked column write nothing.
void ExportDataSetToExcel(TDataSet& dataSet);

// The chooser: the FieldNames of the ticked columns in field order, and the
// dBase flag. Empty when closed without OK (the ini is then untouched).
QStringList ChooseExportColumns(TDataSet& dataSet, bool& dbf);

// Runs the chosen export into fileName (the dataset's controls are disabled
// and its after-scroll handler detached meanwhile, put back and called once).
void ExportDataSetToFile(TDataSet& dataSet, const QString& fileName);

// dBase names of the listed fields: the first ten characters in upper case
// made a valid dBase name, a clash numbered (COD, CO1, CO2; DENUMIRE_A, DENUMIRE_1).
QStringList DbfExportNames(const QStringList& fieldNames);

// Writes the listed fields of every record under their dBase names into a
// client-dataset file named as fileName with the extension ".cds" and starts
// the converter on it (arguments: the file, the names joined by ','), without
// waiting. Raises when the converter cannot be started.
void ExportDataSetToDbf(TDataSet& dataSet, const QString& fileName, const QStringList& fieldNames);

// The converter program beside the running one.
QString LentrixProgram();

} // namespace vitralo
