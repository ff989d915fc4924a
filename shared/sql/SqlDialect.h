#pragma once

#include "platform/dataset/FieldType.h"
#include "platform/sqldataset/ServerKind.h"
#include "platform/sqldataset/SqlConnection.h"

#include <QString>

namespace vitralo {

// A column's new definition, as ModifyFieldOnlyToSQL is asked for it.
struct TColumnDefinition {
    QString column;
    TFieldType type = ftUnknown;
    bool variableLength = false;
    int size = 0;
    int scale = 0;
    bool notNull = false;
    bool hasDefault = false;
    QString defaultText;
};

// What the servers write differently, one object per server kind. The
// Unknown kind writes nothing: no column types, no index statements.
class TSqlDialect {
public:
    virtual ~TSqlDialect() = default;

    virtual TServerKind Kind() const = 0;

    // The column type of a field type; empty where the kind has none.
    virtual QString ColumnType(TFieldType type, bool variableLength, int size, int scale) const = 0;

    // Whether an autoincrement column is the table's key by itself
    // (SQLite's INTEGER PRIMARY KEY AUTOINCREMENT), so no key clause follows,
    // and whether key clauses carry a constraint name.
    virtual bool AutoIncrementIsKey() const { return false; }
    virtual bool NamesKeyConstraints() const { return true; }

    // The name an index is stored under: per table on MySQL, schema-wide
    // (bare table name + "_" + name) elsewhere.
    virtual QString StoredIndexName(const QString& table, const QString& index) const;
    // The statement creating an index; empty for a kind without one.
    virtual QString CreateIndexStatement(
        const QString& table, const QString& index, const QString& fields, bool unique, bool ignoreDuplicates) const;
    virtual QString DropIndexStatement(const QString& table, const QString& storedName) const;

    // Whether a column changes only by rebuilding the table (SQLite).
    virtual bool RebuildsTableToChangeColumns() const { return false; }
    // Changes a column in place; false for a kind that cannot.
    virtual bool AlterColumn(TSqlConnection& connection, const QString& table, const TColumnDefinition& column) const;

    // Whether text literals compared in filters need the N prefix to keep
    // their Unicode characters.
    virtual bool PrefixesUnicodeLiterals() const { return true; }

    // A turn of the database by name, for work that reads and then writes
    // what other workstations may change at the same moment: one connection
    // holds it, the others wait for it up to the connection's TurnWaitMs and
    // then fail with MesajRandOcupat. Nothing on a kind that lets one writer
    // in at a time anyway (SQLite). TSqlTurn takes and gives it back.
    virtual void TakeTurn(TSqlConnection& connection, const QString& name) const;
    virtual void GiveBackTurn(TSqlConnection& connection, const QString& name) const;
};

// The dialect of a server kind.
const TSqlDialect& SqlDialect(TServerKind kind);

} // namespace vitralo
