#pragma once

#include "platform/dataset/FieldType.h"
#include "platform/sqldataset/ServerKind.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <vector>

namespace vitralo {

// What the filter editors of one grid column hold.
struct TFilterColumn {
    QString FieldName;
    TFieldType DataType = ftUnknown;
    // Upper and lower editor: a QString for an edit, a QDate for a date
    // editor, an invalid QVariant for a cleared date editor or no editor.
    QVariant V1, V2;
    QString Condition; // caption of the condition button (text columns)
    // The dataset's filter cannot lower-case this field (memo of a client
    // dataset): the value is compared as typed.
    bool NoLowerCase = false;
};

struct TFilterOptions {
    bool FiltrareLocalaPeCDS = true;
    bool FiltrareFormatSQL = false;
    QString TableSQLAlias;
    bool OnlySimpleFilter = false; // the lower value is the upper one
    bool Cancelling = false; // the filter is being cancelled: "vid" and "non vid" ignored
    bool SqlForm() const { return !FiltrareLocalaPeCDS || FiltrareFormatSQL; }
};

// The two equivalent filters of the editors: a local expression with the
// values written in, and an SQL condition with numbered parameters.
struct TFilterTexts {
    QString Local;
    QString WithParams;
    QVariantList Params; // pairs: parameter number, value
};

// Parameter numbers start here at every build.
constexpr int FirstFilterParam = 1000;

TFilterTexts BuildFilterTexts(const std::vector<TFilterColumn>& columns, const TFilterOptions& options);

// The local text as the events get it: "N" before the quote of every "='"
// and "LIKE '" unless the server is SQLite.
QString PrefixUnicodeLiterals(const QString& local, TServerKind tipServerSQL);

// The local filter joined with the two extra expressions, each in parentheses.
QString JoinExtraFilters(const QString& local, const QString& extra1, const QString& extra2);

// A text quoted in single quotes with embedded quotes doubled.
QString QuotedFilterText(const QString& text);

// Strict whole number of a filter box (sign and digits, 64 bits).
bool ParseFilterInteger(const QString& text, qlonglong& value);
// Number of a filter box with either a decimal comma or a point.
bool ParseFilterNumber(const QString& text, double& value);
// A number as the filter expressions read it: '.' and every significant digit.
QString FilterNumberText(double value);

// The two dates a month selection puts into a date column's editors: the
// month's first and last day, so that the filter takes the whole month and
// nothing of the next.
struct TDateBounds {
    QDate Upper, Lower;
};
TDateBounds MonthFilterBounds(int month, int year);

} // namespace vitralo
