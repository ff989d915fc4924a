#pragma once

#include "shared/exchange/Sheet.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace vitralo {

// What a workbook from outside may hold before it is refused.
struct TWorkbookLimits {
    qint64 MaxPartBytes = 128LL * 1024 * 1024; // one unpacked xlsx part
    qint64 MaxFileBytes = 256LL * 1024 * 1024; // an .xls file
    int MaxCells = 4 * 1024 * 1024;
    int MaxSharedStrings = 4 * 1024 * 1024;
};

// The first sheet of a workbook, .xlsx (recognised by its zip signature) or
// .xls; nothing when the workbook has no sheet. A file that cannot be read,
// is damaged or exceeds the limits raises EWorkbookError.
std::optional<TSheet> ReadFirstSheet(const QString& fileName, const TWorkbookLimits& limits = {});

std::optional<TSheet> ReadXlsxFirstSheet(const QString& fileName, const TWorkbookLimits& limits = {});
std::optional<TSheet> ReadXlsFirstSheet(const QString& fileName, const TWorkbookLimits& limits = {});

// Days from 1899-12-30 (the 1900 system's day 0 after its leap-year quirk) to
// 1904-01-01: a serial of a workbook in the 1904 date system plus this is a TDateTime.
inline constexpr double Date1904Offset = 1462;

// Whether an xlsx number format shows a date or time.
bool IsDateNumberFormat(int numFmtId, const QString& formatCode);

// A date-time of the workbook's date system as a serial number, from the
// "yyyy-mm-dd[Thh:mm:ss]" or "yyyy-mm-dd hh:mm:ss" text; nothing when the text is no date.
std::optional<double> SerialFromDateText(const QString& text, bool date1904);

} // namespace vitralo
