#pragma once

#include "converter/DbfTable.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <exception>

class QTextStream;

namespace vitralo {

class TDataSet;
class TField;

// Argument 2 of the converter split at every ',': parts are not trimmed, an
// empty part inside stays (and is skipped later), a trailing ',' adds nothing.
QStringList LentrixFieldList(const QString& argument);

// The dBase column a dataset field becomes, named `name` (already a dBase name).
TDbfColumn DbfColumnFor(const TField& field, const QString& name);

// Writes every record of the dataset into the table beside the input file
// (same name, extension ".dbf", an existing table replaced) with one column
// per non-empty entry of the list, in order; a column is named by the first
// ten characters of its entry made a valid dBase name (DbfFieldName).
// A missing field or a value that cannot be stored raises; the table is then
// not written. An input that is itself the table's path is refused untouched.
void ExportaCDSinDBF(const QStringList& fieldNames, TDataSet& dataSet, const QString& inputPath,
    const QDate& today = QDate::currentDate());

// The whole program: arguments without the program name. Converts, deletes the
// input and returns 0; on failure writes one line "<error class>: <message>"
// to the console, keeps the input and still returns 0.
int RunLentrix(const QStringList& arguments, QTextStream& console);

// The class name of an error without its namespace ("EDatabaseError").
QString ErrorClassName(const std::exception& error);

} // namespace vitralo
