#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vitralo {

class TDataSet;

// Writes every record of the dataset, from the first, as a workbook of one
// sheet: row 1 the field names of the list, then one row per record with the
// listed fields converted by type (numbers, dates as serial numbers shown
// "DD/MM/YYYY", blobs as Base64, other fields as their display text). A4
// paper, margins of 0.4 inch, header and footer margins 0, columns fitted to
// their contents (memo columns to the header) with the factor 1.1. The file is
// written whole and then replaces an existing one; failures raise Exception.
// The cursor is left on the last record.
void WriteDataSetToExcel(TDataSet& dataSet, const QString& fileName, const QStringList& fieldNames);

// Bytes in Base64 in MIME lines of 76 characters separated by CR LF.
QString MimeBase64(const QByteArray& bytes);

} // namespace vitralo
