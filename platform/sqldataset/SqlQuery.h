#pragma once

#include "platform/dataset/DataSet.h"
#include "platform/sqldataset/SqlConnection.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace vitralo {

// A dataset over an SQL statement of a connection. Opening runs the
// statement with its parameters and reads every row. Posted and deleted
// records are written back to the updating table (the table after the first
// FROM unless set) by their key fields, through generated statements with
// bound values; with CachedUpdates the changes wait for ApplyUpdates, which
// writes them all in one transaction.
//
// Other workstations write the same tables. An edit is written only over the
// values it was typed over: in one transaction the row is read again and
// locked, and when a column the edit writes no longer holds what this
// dataset read (compared as this dataset reads values, so that the server's
// own forms of dates, floats and texts never count as a change), or the row
// is gone, the post is refused with ERecordChanged and the record read
// again. A posted record then holds what the server stored, which the next
// edit is compared with.
//
// Parameters are written ":Name" in the SQL text, ":1", ":2" by number (the
// value set under that name, else Params in that position), or '?' in order,
// given through Params. Field types and text sizes come from the table's
// description on the server when the statement reads one table; column names
// come back in the connection's spelling.
//
// A query that wrote rows inside a transaction reads its rows again when that
// transaction is rolled back (unless a record is being edited then), so it
// never shows rows the server does not have.
class TSqlQuery : public TDataSet {
public:
    explicit TSqlQuery(TSqlConnection* connection = nullptr, const QString& name = {});
    ~TSqlQuery() override;

    TSqlConnection* Connection() const { return FConnection; }
    void SetConnection(TSqlConnection* connection);

    // Changing the text closes the query and forgets the parameters.
    const QString& SQL() const { return FSQL; }
    void SetSQL(const QString& sql);

    void SetParam(const QString& name, const QVariant& value);
    // A date and time value bound as a date (a whole day) or a timestamp, never as a number.
    void SetParamAsDateTime(const QString& name, double dateTime);
    QVariant Param(const QString& name) const;
    QVariantList Params; // values of '?' placeholders, in order

    // Key fields separated by ';' (as "Categorie;Denumire"); empty: every
    // column of the record identifies it.
    QString KeyFields;
    // Table written back to; empty: the table the statement reads.
    QString UpdatingTable;
    // The type a column is read as whatever the server says (e.g. "D" -> ftDate).
    void SetFieldType(const QString& column, TFieldType type);

    bool CachedUpdates = false;
    bool UpdatesPending() const { return !FPending.empty(); }
    // Writes the waiting changes in one transaction and reads the rows again.
    // A failure rolls everything back, keeps the changes waiting and raises.
    void ApplyUpdates();
    // Forgets the waiting changes and reads the rows again.
    void CancelUpdates();

    // Reads the rows again from the server and stays on the record with the
    // same key when it is still there. With changes waiting: only sorts and
    // filters again.
    void Refresh() override;

    // Runs the text as a statement; returns the rows it touched.
    int ExecSQL();

    bool IsKeyViolation(const std::exception& error) const override;

    // The table the statement reads: the name after the first FROM.
    static QString TableOfStatement(const QString& sql);

protected:
    void InternalOpen() override;
    void InternalClose() override;
    void InternalPost(bool inserting, TRecordValues& values, const TRecordValues& oldValues) override;
    void InternalDelete(const TRecordValues& values) override;
    std::optional<TRecordValues> InternalRefreshRecord(const TRecordValues& values) override;

private:
    struct TPendingChange {
        enum Kind { Insert, Update, Delete } Change;
        TRecordValues Values;
        TRecordValues OldValues;
    };

    TSqlConnection& CheckedConnection() const;
    QString WriteTable() const;
    std::vector<int> KeyIndexes() const;
    QVariant ReadValue(const QVariant& value, const TFieldDef& def) const;
    void WriteInsert(TRecordValues& values);
    void WriteUpdate(TRecordValues& values, const TRecordValues& oldValues);
    void WriteDelete(const TRecordValues& values);
    QString KeyCondition(const TRecordValues& values, QVariantList& params) const;
    // The table's row with the key of `key` as this dataset reads it: the
    // fields of the table's columns read (only `columns`, field indexes, when
    // given), the others as in `base`; none when the row is gone. `lock`
    // holds the row for the transaction under way.
    std::optional<TRecordValues> StoredRow(
        const TRecordValues& key, const TRecordValues& base, bool lock, const std::vector<size_t>& columns = {});
    void Write(const TPendingChange& change);
    void ReadAgain();
    QString PreparedText(QVariantList& values) const;
    // Written rows are read again if the transaction around them is rolled back.
    void WatchRollback(TSqlConnection& connection);
    void StopWatchingRollback();

    TSqlConnection* FConnection;
    QString FSQL;
    QHash<QString, QVariant> FNamedParams; // lower-case name -> value
    QHash<QString, TFieldType> FTypeOverrides; // lower-case column -> type
    std::vector<TPendingChange> FPending;
    std::vector<bool> FAutoIncrement; // per field: generated by the server
    // Per column of the write table's whole row: the field it fills, -1 for
    // none; learnt from the first row read after opening.
    std::vector<int> FRowFields;
    TSqlConnection* FWatchedConnection = nullptr;
    int FRollbackListener = 0;
};

} // namespace vitralo
