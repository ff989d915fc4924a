#pragma once

#include "platform/dataset/FieldType.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace vitralo {

// One column of a table of the database.
struct TColumnDescription {
    QString Name;
    TFieldType Type = ftUnknown;
    int Size = 0; // characters of texts, bytes of blobs
    bool VariableLength = true; // only MySQL reads it: VARCHAR or CHAR
    QString FixedType; // written as is on every server in place of the mapped type
    QString Separator = QStringLiteral(","); // after the column line, when one follows
};

// One table: its columns in statement order, its key and its index. The one
// description is read by the builders, the upgrades, text cutting and tests.
struct TTableDescription {
    QString Name;
    std::vector<TColumnDescription> Columns;
    QStringList Key; // empty: no key
    QString IndexColumn; // empty: no index
    bool AlwaysCreatesTable = false; // kind 2 creates the table too (Setari)

    const TColumnDescription* FindColumn(const QString& name) const; // case ignored
    bool KeyIsAutoIncrement() const; // key is one ftAutoInc column
};

// The thirteen tables, in the order they are created.
const std::vector<TTableDescription>& DatabaseTables();
// The description of a table (case ignored); nullptr when unknown.
const TTableDescription* FindTableDescription(const QString& name);

} // namespace vitralo
