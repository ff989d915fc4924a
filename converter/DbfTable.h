#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>

#include <vector>

namespace vitralo {

// One column of a dBase III table.
struct TDbfColumn {
    QString Name; // at most 10 ASCII characters
    char Type = 'C'; // C text, N number, D date, L logical, M memo
    int Length = 0; // bytes in the record
    int Decimals = 0; // of N columns
};

// A dBase III table built in memory and written whole: the .dbf file and,
// when a column is a memo, the .dbt memo file (blocks of 512 bytes, each memo
// ending with two 0x1A bytes). Texts are stored in Windows-1250, marked as
// such in the header's language byte. Values that do not fit their column, or
// a memo that holds the 0x1A end mark, raise Exception: nothing is cut silently.
class TDbfTable {
public:
    // Raises for an empty, too long or duplicate name (ignoring case), an
    // unknown type or a length outside the column type's range.
    TDbfTable(std::vector<TDbfColumn> columns, const QDate& lastUpdate = QDate::currentDate());

    const std::vector<TDbfColumn>& Columns() const { return columns_; }
    int RecordCount() const { return recordCount_; }
    bool HasMemo() const;

    // One value per column: QString for C, numbers for N, QDate (or QDateTime,
    // whose time is dropped) for D, bool for L, QString or QByteArray for M;
    // an invalid QVariant is an empty value.
    void AppendRecord(const std::vector<QVariant>& values);

    QByteArray DbfBytes() const;
    QByteArray DbtBytes() const; // empty when the table has no memo column

    // Writes "<path>.dbf" content to dbfPath and the memo file beside it with
    // the extension ".dbt", each through a temporary renamed into place once
    // both are written; a memo file left from an older table without memos
    // is deleted.
    void Save(const QString& dbfPath) const;

private:
    QByteArray ColumnBytes(const TDbfColumn& column, const QVariant& value);
    QByteArray MemoReference(const QByteArray& memo);

    std::vector<TDbfColumn> columns_;
    QDate lastUpdate_;
    int recordLength_ = 1;
    int recordCount_ = 0;
    QByteArray records_;
    QByteArray memo_;
};

// The memo file beside a table.
QString DbtPathOf(const QString& dbfPath);

} // namespace vitralo
