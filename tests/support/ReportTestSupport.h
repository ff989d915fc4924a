#pragma once
// Small tables and look-ups for the report tests.
#include "QStringPrint.h"
#include "platform/dataset/MemDataSet.h"
#include "platform/report/Report.h"

#include <QStringList>

#include <memory>
#include <ostream>

namespace vitralo::testing {

// An open table named `name` with string fields, or integer ones written
// "Name:i", float ones "Name:f", dates "Name:d", date-times "Name:t" (values
// as ISO texts); rows are "a|b|c" (an empty piece is Null).
std::unique_ptr<TMemDataSet> MakeReportTable(const QString& name, const QStringList& fields, const QStringList& rows);

// The texts of a page's text items, top to bottom then left to right.
QStringList PageTexts(const TPreparedPage& page);
// The first item of the page with this name, or null.
const TReportItem* FindItem(const TPreparedPage& page, const QString& name);
// Every item of the page with this name, in output order.
std::vector<const TReportItem*> FindItems(const TPreparedPage& page, const QString& name);

// The consumption example of templates/ over `rows` lines in three orders
// (three pages for 90 lines), ready to prepare.
std::unique_ptr<TReport> ConsumptionReport(TDataSet& consum);
std::unique_ptr<TMemDataSet> ConsumptionRows(int rows);

// The text of a PDF file (pdftotext), pages separated by form feeds.
QString PdfText(const QString& fileName);
// The page count of a PDF file (pdfinfo), -1 when it cannot be read.
int PdfPageCount(const QString& fileName);
// One line of pdfinfo ("Title", "Creator"), empty when absent.
QString PdfInfo(const QString& fileName, const QString& key);

} // namespace vitralo::testing
