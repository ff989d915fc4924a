#include "platform/sqldataset/SqlQuery.h"

#include "platform/dataset/FieldValue.h"
#include "platform/numerics/DateTime.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlField>
#include <QSqlRecord>

#include <algorithm>
#include <optional>

namespace vitralo {

namespace {

TFieldType TypeOfQtValue(const QSqlField& field)
{
    switch (field.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
        return ftInteger;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return ftLargeint;
    case QMetaType::Double:
    case QMetaType::Float:
        return ftFloat;
    case QMetaType::Bool:
        return ftBoolean;
    case QMetaType::QDate:
        return ftDate;
    case QMetaType::QTime:
        return ftTime;
    case QMetaType::QDateTime:
        return ftDateTime;
    case QMetaType::QByteArray:
        return ftBlob;
    default:
        return ftWideMemo;
    }
}

// The date of a text that is exactly "yyyy-MM-dd" in digits; invalid for any other text.
QDate PlainDate(const QString& text)
{
    if (text.size() != 10 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-'))
        return {};
    int parts[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8};
    const int lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (int i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                return {};
            parts[p] = parts[p] * 10 + (c - u'0');
        }
    return QDate(parts[0], parts[1], parts[2]);
}

// A date or date-time text of a server; an invalid QVariant when it is none.
QVariant DateFromText(const QString& text, bool withTime)
{
    const QString trimmed = text.trimmed();
    // The common shape of a date column, read without the date-time parser
    // (which costs two failed attempts and a time-zone lookup per value).
    if (const QDate date = PlainDate(trimmed); date.isValid())
        return withTime ? QVariant(QDateTime(date, QTime(0, 0))) : QVariant(date);
    QDateTime dateTime = QDateTime::fromString(trimmed.left(19), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (!dateTime.isValid())
        dateTime = QDateTime::fromString(trimmed.left(19), QStringLiteral("yyyy-MM-ddThh:mm:ss"));
    if (!dateTime.isValid()) {
        const QDate date = QDate::fromString(trimmed.left(10), QStringLiteral("yyyy-MM-dd"));
        if (date.isValid())
            dateTime = QDateTime(date, QTime(0, 0));
    }
    if (!dateTime.isValid())
        return {};
    return withTime ? QVariant(dateTime) : QVariant(dateTime.date());
}

} // namespace

TSqlQuery::TSqlQuery(TSqlConnection* connection, const QString& name) : TDataSet(name), FConnection(connection) { }

TSqlQuery::~TSqlQuery() { StopWatchingRollback(); }

void TSqlQuery::SetConnection(TSqlConnection* connection)
{
    Close();
    StopWatchingRollback();
    FConnection = connection;
}

void TSqlQuery::WatchRollback(TSqlConnection& connection)
{
    if (!connection.InTransaction() || FRollbackListener != 0)
        return;
    FWatchedConnection = &connection;
    FRollbackListener = connection.AddRollbackListener([this] {
        FRollbackListener = 0;
        FWatchedConnection = nullptr;
        // A record being typed keeps its values; the rows are read again once it is posted or cancelled.
        if (!Active() || State() != dsBrowse)
            return;
        try {
            Refresh();
        } catch (const std::exception&) {
            // The connection failed with the transaction; the rows are read again when it is reopened.
        }
    });
}

void TSqlQuery::StopWatchingRollback()
{
    if (FWatchedConnection && FRollbackListener != 0)
        FWatchedConnection->RemoveRollbackListener(FRollbackListener);
    FWatchedConnection = nullptr;
    FRollbackListener = 0;
}

void TSqlQuery::SetSQL(const QString& sql)
{
    Close();
    FSQL = sql;
    FNamedParams.clear();
    Params.clear();
}

void TSqlQuery::SetParam(const QString& name, const QVariant& value) { FNamedParams.insert(name.toLower(), value); }

void TSqlQuery::SetParamAsDateTime(const QString& name, double dateTime)
{
    const QDateTime value = DateTimeToQDateTime(dateTime);
    SetParam(name, value.time() == QTime(0, 0) ? QVariant(value.date()) : QVariant(value));
}

QVariant TSqlQuery::Param(const QString& name) const { return FNamedParams.value(name.toLower()); }

void TSqlQuery::SetFieldType(const QString& column, TFieldType type) { FTypeOverrides.insert(column.toLower(), type); }

TSqlConnection& TSqlQuery::CheckedConnection() const
{
    if (!FConnection)
        throw EDatabaseError(QStringLiteral("%1: no connection").arg(Name()));
    return *FConnection;
}

QString TSqlQuery::TableOfStatement(const QString& sql)
{
    static const QRegularExpression from(
        QStringLiteral(R"(\bFROM\s+([A-Za-z_][\w.]*))"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = from.match(sql);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString TSqlQuery::WriteTable() const
{
    const QString table = UpdatingTable.isEmpty() ? TableOfStatement(FSQL) : UpdatingTable;
    if (table.isEmpty())
        throw EDatabaseError(QStringLiteral("%1: no table to write to").arg(Name()));
    return table;
}

QString TSqlQuery::PreparedText(QVariantList& values) const
{
    // ":Name" placeholders become '?' with their values in order; quoted texts,
    // quoted names and "::" casts are left alone.
    QString text;
    text.reserve(FSQL.size());
    int positional = 0;
    QChar quote;
    for (qsizetype i = 0; i < FSQL.size(); ++i) {
        const QChar c = FSQL[i];
        if (!quote.isNull()) {
            text += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            quote = c;
            text += c;
        } else if (c == QLatin1Char('?')) {
            values << Params.value(positional++);
            text += c;
        } else if (c == QLatin1Char(':') && i + 1 < FSQL.size() && FSQL[i + 1] == QLatin1Char(':')) {
            text += QLatin1String("::");
            ++i;
        } else if (c == QLatin1Char(':') && i + 1 < FSQL.size() && FSQL[i + 1].isDigit() &&
            (i == 0 || !FSQL[i - 1].isLetterOrNumber())) {
            // ":1", ":2": the value set under that name, else the value in that position.
            qsizetype end = i + 1;
            while (end < FSQL.size() && FSQL[end].isDigit())
                ++end;
            const QString name = FSQL.mid(i + 1, end - i - 1);
            const int position = name.toInt();
            if (FNamedParams.contains(name))
                values << FNamedParams.value(name);
            else if (position >= 1 && position <= Params.size())
                values << Params.value(position - 1);
            else
                throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
            text += QLatin1Char('?');
            i = end - 1;
        } else if (c == QLatin1Char(':') && i + 1 < FSQL.size() &&
            (FSQL[i + 1].isLetter() || FSQL[i + 1] == QLatin1Char('_'))) {
            qsizetype end = i + 1;
            while (end < FSQL.size() && (FSQL[end].isLetterOrNumber() || FSQL[end] == QLatin1Char('_')))
                ++end;
            const QString name = FSQL.mid(i + 1, end - i - 1).toLower();
            if (!FNamedParams.contains(name))
                throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(FSQL.mid(i + 1, end - i - 1)));
            values << FNamedParams.value(name);
            text += QLatin1Char('?');
            i = end - 1;
        } else {
            text += c;
        }
    }
    return text;
}

int TSqlQuery::ExecSQL()
{
    QVariantList values;
    const QString text = PreparedText(values);
    QSqlQuery query = CheckedConnection().Execute(text, values);
    return query.numRowsAffected();
}

QVariant TSqlQuery::ReadValue(const QVariant& value, const TFieldDef& def) const
{
    if (!value.isValid() || value.isNull())
        return {};
    QVariant read = value;
    if (def.DataType == ftDate || def.DataType == ftDateTime || def.DataType == ftTimeStamp) {
        // Broken date texts (SQLite keeps dates as text) read as no date.
        if (read.typeId() == QMetaType::QString || read.typeId() == QMetaType::QByteArray)
            read = DateFromText(read.toString(), def.DataType != ftDate);
        else if (read.typeId() == QMetaType::QDateTime)
            read = read.toDateTime().isValid() ? QVariant(read.toDateTime().toLocalTime()) : QVariant();
        else if (read.typeId() == QMetaType::QDate && !read.toDate().isValid())
            read = QVariant();
        if (!read.isValid())
            return {};
        if (def.DataType == ftDate && read.typeId() == QMetaType::QDateTime)
            read = read.toDateTime().date();
    }
    if ((def.DataType == ftString || def.DataType == ftWideString || def.DataType == ftMemo ||
            def.DataType == ftWideMemo) &&
        read.typeId() == QMetaType::QByteArray)
        read = QString::fromUtf8(read.toByteArray());
    return ConvertFieldValue(def.DataType, def.Size, read);
}

void TSqlQuery::InternalOpen()
{
    TSqlConnection& connection = CheckedConnection();
    // The table's description is read first: a forward-only result of
    // PostgreSQL is lost when another statement runs while it is read.
    std::vector<TSqlColumnInfo> columns;
    const QString table = UpdatingTable.isEmpty() ? TableOfStatement(FSQL) : UpdatingTable;
    if (!table.isEmpty())
        columns = connection.TableColumns(table);
    QVariantList values;
    const QString text = PreparedText(values);
    QSqlQuery query = connection.Execute(text, values);
    const QSqlRecord record = query.record();
    auto describe = [&columns](const QString& name) -> const TSqlColumnInfo* {
        for (const TSqlColumnInfo& column : columns)
            if (column.Name.compare(name, Qt::CaseInsensitive) == 0)
                return &column;
        return nullptr;
    };

    FieldDefs().Clear();
    FAutoIncrement.clear();
    FRowFields.clear();
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        const QString name = connection.SpelledColumn(field.name());
        TFieldType type = TypeOfQtValue(field);
        int size = 0;
        bool autoIncrement = false;
        if (const TSqlColumnInfo* column = describe(field.name())) {
            type = column->FieldType;
            autoIncrement = column->AutoIncrement;
            if (type == ftString || type == ftWideString)
                size = column->Size;
        }
        if (FTypeOverrides.contains(name.toLower()))
            type = FTypeOverrides.value(name.toLower());
        if (type == ftUnknown)
            type = ftWideMemo;
        FieldDefs().Add(name, type, size);
        FAutoIncrement.push_back(autoIncrement || type == ftAutoInc);
    }

    while (query.next()) {
        TRecordValues row(static_cast<size_t>(record.count()));
        for (int i = 0; i < record.count(); ++i)
            row[static_cast<size_t>(i)] = ReadValue(query.value(i), FieldDefs()[i]);
        AppendStoredRecord(std::move(row));
    }
}

void TSqlQuery::InternalClose() { FPending.clear(); }

std::vector<int> TSqlQuery::KeyIndexes() const
{
    if (!KeyFields.isEmpty())
        return FieldIndexes(KeyFields);
    std::vector<int> all;
    for (int i = 0; i < FieldDefs().Count(); ++i)
        if (!IsBlobFieldType(FieldDefs()[i].DataType))
            all.push_back(i);
    return all;
}

QString TSqlQuery::KeyCondition(const TRecordValues& values, QVariantList& params) const
{
    QStringList parts;
    for (int index : KeyIndexes()) {
        const QVariant& value = values[static_cast<size_t>(index)];
        const QString& name = FieldDefs()[index].Name;
        if (!value.isValid() || value.isNull()) {
            parts << name + QStringLiteral(" IS NULL");
        } else {
            parts << name + QStringLiteral(" = ?");
            params << value;
        }
    }
    return parts.join(QStringLiteral(" AND "));
}

void TSqlQuery::WriteInsert(TRecordValues& values)
{
    TSqlConnection& connection = CheckedConnection();
    const QString table = WriteTable();
    QStringList names;
    QVariantList params;
    int generated = -1;
    // A key given by hand: the connection keeps a PostgreSQL sequence ahead of it.
    for (int i = 0; i < FieldDefs().Count(); ++i) {
        const QVariant& value = values[static_cast<size_t>(i)];
        const bool isNull = !value.isValid() || value.isNull();
        if (FAutoIncrement[static_cast<size_t>(i)]) {
            if (isNull) {
                generated = i;
                continue;
            }
        }
        if (isNull)
            continue;
        names << FieldDefs()[i].Name;
        params << value;
    }
    QString sql = names.isEmpty() ? (connection.IsMySQL() ? QStringLiteral("INSERT INTO %1 () VALUES ()").arg(table)
                                                          : QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table))
                                  : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                        .arg(table, names.join(QStringLiteral(", ")),
                                            QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    if (generated < 0) {
        connection.ExecSQL(sql, params);
        return;
    }
    const TFieldDef& def = FieldDefs()[generated];
    values[static_cast<size_t>(generated)] =
        ConvertFieldValue(def.DataType, def.Size, connection.InsertReturningKey(sql, params, def.Name));
}

std::optional<TSqlQuery::TRecordValues> TSqlQuery::StoredRow(
    const TRecordValues& key, const TRecordValues& base, bool lock, const std::vector<size_t>& columns)
{
    TSqlConnection& connection = CheckedConnection();
    QStringList names;
    for (const size_t index : columns)
        names << FieldDefs()[static_cast<int>(index)].Name;
    QVariantList params;
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                      .arg(columns.empty() ? QStringLiteral("*") : names.join(QStringLiteral(", ")), WriteTable(),
                          KeyCondition(key, params));
    // SQLite's writing transaction holds the whole file instead.
    if (lock && !connection.IsSQLite())
        sql += QStringLiteral(" FOR UPDATE");
    QSqlQuery query = connection.Execute(sql, params);
    if (!query.next())
        return std::nullopt;
    TRecordValues row = base;
    if (!columns.empty()) {
        for (size_t column = 0; column < columns.size(); ++column)
            row[columns[column]] =
                ReadValue(query.value(static_cast<int>(column)), FieldDefs()[static_cast<int>(columns[column])]);
        return row;
    }
    if (FRowFields.empty()) {
        const QSqlRecord record = query.record();
        for (int column = 0; column < record.count(); ++column)
            FRowFields.push_back(FieldDefs().IndexOf(record.fieldName(column)));
    }
    for (size_t column = 0; column < FRowFields.size(); ++column)
        if (const int index = FRowFields[column]; index >= 0)
            row[static_cast<size_t>(index)] = ReadValue(query.value(static_cast<int>(column)), FieldDefs()[index]);
    return row;
}

void TSqlQuery::WriteUpdate(TRecordValues& values, const TRecordValues& oldValues)
{
    std::vector<size_t> written;
    QStringList assignments;
    QVariantList params;
    for (int i = 0; i < FieldDefs().Count(); ++i) {
        const QVariant& value = values[static_cast<size_t>(i)];
        const QVariant& old = oldValues[static_cast<size_t>(i)];
        const bool valueNull = !value.isValid() || value.isNull();
        const bool oldNull = !old.isValid() || old.isNull();
        if (valueNull == oldNull && (valueNull || CompareFieldValues(value, old) == 0))
            continue;
        written.push_back(static_cast<size_t>(i));
        assignments << FieldDefs()[i].Name + QStringLiteral(" = ?");
        params << value;
    }
    if (written.empty())
        return;
    TSqlConnection& connection = CheckedConnection();
    // The row is locked from the check to the write: inside the caller's
    // transaction when there is one (nothing is written before a refusal, so
    // no savepoint is needed), else in one of its own.
    std::optional<TSqlTransaction> transaction;
    if (!connection.InTransaction())
        transaction.emplace(connection);
    // What the edit writes (typed or computed from what was typed) must still
    // be what it was typed over; other columns may have changed meanwhile.
    const std::optional<TRecordValues> stored = StoredRow(oldValues, oldValues, true, written);
    if (!stored || std::any_of(written.begin(), written.end(), [&](size_t i) {
            return CompareFieldValues((*stored)[i], oldValues[i]) != 0;
        }))
        throw ERecordChanged();
    const QString condition = KeyCondition(oldValues, params);
    QSqlQuery query = connection.Execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                             .arg(WriteTable(), assignments.join(QStringLiteral(", ")), condition),
        params);
    if (query.numRowsAffected() == 0)
        throw ERecordChanged();
    // The row as the server keeps it now (what was written in the server's own
    // form, what others changed beside it), which the next edit is compared with.
    if (std::optional<TRecordValues> now = StoredRow(values, values, false))
        values = std::move(*now);
    if (transaction)
        transaction->Commit();
}

void TSqlQuery::WriteDelete(const TRecordValues& values)
{
    QVariantList params;
    const QString condition = KeyCondition(values, params);
    CheckedConnection().Execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(WriteTable(), condition), params);
}

void TSqlQuery::Write(const TPendingChange& change)
{
    switch (change.Change) {
    case TPendingChange::Insert: {
        TRecordValues values = change.Values;
        WriteInsert(values);
        break;
    }
    case TPendingChange::Update: {
        TRecordValues values = change.Values;
        WriteUpdate(values, change.OldValues);
        break;
    }
    case TPendingChange::Delete:
        WriteDelete(change.Values);
        break;
    }
}

void TSqlQuery::InternalPost(bool inserting, TRecordValues& values, const TRecordValues& oldValues)
{
    if (CachedUpdates) {
        FPending.push_back({inserting ? TPendingChange::Insert : TPendingChange::Update, values, oldValues});
        return;
    }
    if (inserting) {
        WriteInsert(values);
        // The record holds what the server keeps (texts cut, single floats,
        // whole seconds): what the next edit is compared with.
        if (std::optional<TRecordValues> stored = StoredRow(values, values, false))
            values = std::move(*stored);
    } else {
        WriteUpdate(values, oldValues);
    }
    WatchRollback(CheckedConnection());
}

void TSqlQuery::InternalDelete(const TRecordValues& values)
{
    if (CachedUpdates) {
        FPending.push_back({TPendingChange::Delete, values, {}});
        return;
    }
    WriteDelete(values);
    WatchRollback(CheckedConnection());
}

std::optional<TSqlQuery::TRecordValues> TSqlQuery::InternalRefreshRecord(const TRecordValues& values)
{
    // A record with changes waiting shows them until they are applied.
    if (!FPending.empty())
        return values;
    // Inside a transaction MariaDB reads the transaction's snapshot unless the read locks.
    return StoredRow(values, values, CheckedConnection().InTransaction());
}

void TSqlQuery::ReadAgain()
{
    if (!Active())
        return;
    FPending.clear();
    Close();
    Open();
}

void TSqlQuery::Refresh()
{
    CheckActive();
    CheckBrowseMode();
    if (!FPending.empty()) {
        TDataSet::Refresh();
        return;
    }
    QVariantList key;
    QStringList keyNames;
    if (!IsEmpty()) {
        for (int index : KeyIndexes()) {
            key << Fields(index).Value();
            keyNames << Fields(index).FieldName();
        }
    }
    // Records read again keep their bookmarks (found by key), so that marks views keep survive.
    const std::vector<int> keyIndexes = KeyIndexes();
    auto keyText = [&keyIndexes](const TRecordValues& values) {
        QString text;
        for (int index : keyIndexes)
            text += FieldValueText(values[static_cast<size_t>(index)]) + QChar(0x1F);
        return text;
    };
    QHash<QString, TBookmark> bookmarks;
    bookmarks.reserve(StoredRecordCount());
    for (int i = 0; i < StoredRecordCount(); ++i)
        bookmarks.insert(keyText(StoredRecord(i)), StoredBookmark(i));
    DisableControls();
    try {
        Close();
        Open();
        for (int i = 0; i < StoredRecordCount() && !bookmarks.isEmpty(); ++i) {
            const auto it = bookmarks.constFind(keyText(StoredRecord(i)));
            if (it == bookmarks.constEnd())
                continue;
            SetStoredBookmark(i, it.value());
            bookmarks.erase(it);
        }
        if (!key.isEmpty())
            Locate(keyNames.join(QLatin1Char(';')), key.size() == 1 ? key.first() : QVariant(key));
    } catch (...) {
        EnableControls();
        throw;
    }
    EnableControls();
}

void TSqlQuery::ApplyUpdates()
{
    CheckBrowseMode();
    if (FPending.empty())
        return;
    TSqlTransaction transaction(CheckedConnection());
    for (const TPendingChange& change : FPending)
        Write(change);
    transaction.Commit();
    ReadAgain();
}

void TSqlQuery::CancelUpdates()
{
    FPending.clear();
    ReadAgain();
}

bool TSqlQuery::IsKeyViolation(const std::exception& error) const
{
    if (const auto* sql = dynamic_cast<const ESqlError*>(&error))
        return sql->IsKeyViolation();
    return TDataSet::IsKeyViolation(error);
}

} // namespace vitralo
