#include "datamodel/migration/PreiaDateVersiunea4.h"

#include "datamodel/sql/DateGeamSQL.h"
#include "platform/dataset/DataSetError.h"
#include "platform/sqldataset/SqlConnection.h"
#include "platform/sqldataset/SqlQuery.h"
#include "platform/ui/UserPrompt.h"
#include "shared/data/DataSetUtils.h"
#include "shared/data/KVClientDataSet.h"
#include "shared/product/DataFolders.h"

#include <QDir>
#include <QFileInfo>

#include <memory>
#include <optional>

namespace vitralo {

namespace {

// Rows are written in batches of this many through cached updates.
constexpr int RowsPerBatch = 5000;

// A loaded child file: the panes of the orders of one parent file.
struct TChildFile {
    QString Table;
    std::unique_ptr<TKVClientDataSet> Rows; // nullptr when the file is missing
};

class TMigration {
public:
    TMigration(TSqlConnection& connection) : FConnection(connection) { }

    void PreiaFisierCDS(const QString& table, const QString& file, const QString& childFile, const QString& childTable)
    {
        if (!QFileInfo::exists(file))
            return;
        try {
            // A savepoint: a failed file leaves nothing behind.
            TSqlTransaction savepoint(FConnection);
            TKVClientDataSet source;
            source.LoadFromFileMsgPlus(file);
            TChildFile child;
            child.Table = childTable;
            if (!childFile.isEmpty() && QFileInfo::exists(childFile)) {
                child.Rows = std::make_unique<TKVClientDataSet>();
                child.Rows->LoadFromFileMsgPlus(childFile);
            }
            CopiazaInTabel(source, table, -1, std::nullopt, child.Rows ? &child : nullptr);
            savepoint.Commit();
        } catch (const std::exception& error) {
            QString text = ExceptionMessage(error);
            if (!text.endsWith(file))
                text += QStringLiteral("\r\n\r\n") + file;
            ShowMessage(text);
        }
    }

    int64_t Counter = PrimulIdComandaExecutataV4;

private:
    // Copies the rows of `source` (those of `orderName` when given) into `table`.
    void CopiazaInTabel(TDataSet& source, const QString& table, int64_t orderId,
        const std::optional<QString>& orderName, TChildFile* child)
    {
        const bool openOrders = table.compare(QLatin1String("ComNeexec"), Qt::CaseInsensitive) == 0;
        const bool executedOrders = table.compare(QLatin1String("ComExec"), Qt::CaseInsensitive) == 0;
        TSqlQuery target(&FConnection);
        // No rows are read: the table is only written.
        target.SetSQL(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE 1=0"));
        target.KeyFields = QStringLiteral("ID");
        // Order keys are 64-bit whatever the server reports for the column.
        if (executedOrders)
            target.SetFieldType(QStringLiteral("ID"), ftLargeint);
        if (orderName)
            target.SetFieldType(QStringLiteral("IDCom"), ftLargeint);
        // Open orders are written at once so that their new identifiers are known.
        target.CachedUpdates = !openOrders;
        target.Open();
        TField* sourceOrderName = source.FindField(QStringLiteral("Fisier"));
        int count = 0;
        for (source.First(); !source.Eof(); source.Next()) {
            if (orderName && (!sourceOrderName || sourceOrderName->AsString() != *orderName))
                continue;
            target.Append();
            for (int i = 0; i < target.FieldCount(); ++i) {
                TField& column = target.Fields(i);
                const QString& name = column.FieldName();
                if (executedOrders && name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0) {
                    column.SetAsLargeInt(Counter);
                } else if (name.compare(QLatin1String("IDCom"), Qt::CaseInsensitive) == 0) {
                    column.SetAsLargeInt(orderId);
                } else if (name.compare(QLatin1String("DataCreare"), Qt::CaseInsensitive) == 0) {
                    if (const TField* started = source.FindField(QStringLiteral("DataIncepere")))
                        column.SetValue(started->Value());
                } else if (orderName && name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0) {
                    // Panes take new keys: those of separate previous files overlap.
                } else if (const TField* value = source.FindField(name)) {
                    if (value->DataType() == ftBoolean && !value->IsNull())
                        column.SetAsString(value->AsBoolean() ? QStringLiteral("X") : QString());
                    else
                        column.SetValue(value->Value());
                }
            }
            PostWithKeyViolationText(target);
            if (child && sourceOrderName) {
                const int64_t id = target.FieldByName(QStringLiteral("ID")).AsLargeInt();
                CopiazaInTabel(*child->Rows, child->Table, id, sourceOrderName->AsString(), nullptr);
            }
            // Every executed order takes its own number, panes or not.
            if (executedOrders)
                --Counter;
            if (++count > RowsPerBatch && target.CachedUpdates) {
                target.ApplyUpdates();
                count = 0;
            }
        }
        if (target.CachedUpdates)
            target.ApplyUpdates();
        target.Close();
    }

    TSqlConnection& FConnection;
};

// Files of a folder matching the mask, not its subfolders, by name.
QStringList FilesOf(const QString& folder, const QString& mask)
{
    QStringList files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({mask}, QDir::Files, QDir::Name))
        files << dir.filePath(name);
    return files;
}

void MigrateFiles(TMigration& migration, const QString& dataRoot4);

} // namespace

void PreiaDateVersiunea4(TDateGeamSQL& module) { PreiaDateVersiunea4(module.ucVL, DataRoot4()); }

void PreiaDateVersiunea4(TSqlConnection& connection) { PreiaDateVersiunea4(connection, DataRoot4()); }

void PreiaDateVersiunea4(TSqlConnection& connection, const QString& dataRoot4)
{
    if (!QFileInfo(dataRoot4).isDir())
        return;
    TMigration migration(connection);
    TSqlTransaction transaction(connection);
    try {
        MigrateFiles(migration, dataRoot4);
    } catch (...) {
        // What migrated stays also when a failure escapes; the failure then goes on.
        try {
            transaction.Commit();
        } catch (...) {
        }
        throw;
    }
    transaction.Commit();
}

namespace {

void MigrateFiles(TMigration& migration, const QString& dataRoot4)
{
    const QString dataDir = dataRoot4 + QStringLiteral("Date/");
    const auto cds = [&](const char* name) { return dataDir + QLatin1String(name) + QStringLiteral(".cds"); };
    migration.PreiaFisierCDS(
        QStringLiteral("ComNeexec"), cds("ComNeexec"), cds("DimNeexec"), QStringLiteral("DimNeexec"));
    migration.PreiaFisierCDS(QStringLiteral("ComPreluate"), cds("ComPreluate"), {}, {});
    migration.PreiaFisierCDS(QStringLiteral("umpluturi"), cds("umpluturi"), {}, {});
    migration.PreiaFisierCDS(QStringLiteral("Termopane"), cds("Termopane"), {}, {});
    migration.PreiaFisierCDS(QStringLiteral("Valuta"), cds("Valuta"), {}, {});
    migration.PreiaFisierCDS(QStringLiteral("SetariOptiGeam"), cds("SetariOptiGeam"), {}, {});
    migration.PreiaFisierCDS(QStringLiteral("StocGeam"), cds("StocGeam"), {}, {});
    for (const QString& file : FilesOf(dataRoot4 + QStringLiteral("Optimizari"), QStringLiteral("Optimizari_*.cds")))
        migration.PreiaFisierCDS(QStringLiteral("Optimizari"), file, {}, {});
    const QString executed = dataRoot4 + QStringLiteral("ComExecutate");
    for (const QString& file : FilesOf(executed, QStringLiteral("ComExec_*.cds")))
        migration.PreiaFisierCDS(QStringLiteral("ComExec"), file,
            executed + QStringLiteral("/DimExec_") + file.right(11), QStringLiteral("DimExec"));
}

} // namespace

} // namespace vitralo
