// The table builders, the creation of missing tables and the schema upgrades.
#include "datamodel/sql/DateGeamSQL.h"

#include "datamodel/schema/SchemaCreation.h"
#include "datamodel/schema/TableBuilder.h"
#include "shared/sql/SqlColumnChange.h"

namespace vitralo {

namespace {

const QString BazaDate = QStringLiteral("BazaDate");

TTableBuilder BuilderOf(const QString& described)
{
    return [described](const QString& table, const QString& serverKind, TSqlConnection& connection, int kind) {
        BuildTable(*FindTableDescription(described), table, serverKind, connection, kind);
    };
}

} // namespace

#define VITRALO_TABLE_BUILDER(method, described)                                                                       \
    void TDateGeamSQL::method(const QString& table, const QString& serverKind, TSqlConnection& connection, int kind)   \
    {                                                                                                                  \
        BuildTable(*FindTableDescription(QStringLiteral(described)), table, serverKind, connection, kind);             \
    }

VITRALO_TABLE_BUILDER(CreeazaTabelComNeexec, "ComNeexec")
VITRALO_TABLE_BUILDER(CreeazaTabelDimNeexec, "DimNeexec")
VITRALO_TABLE_BUILDER(CreeazaTabelComPreluate, "ComPreluate")
VITRALO_TABLE_BUILDER(CreeazaTabelUmpluturi, "umpluturi")
VITRALO_TABLE_BUILDER(CreeazaTabelTermopane, "Termopane")
VITRALO_TABLE_BUILDER(CreeazaTabelValuta, "Valuta")
VITRALO_TABLE_BUILDER(CreeazaTabelSetariOptiGeam, "SetariOptiGeam")
VITRALO_TABLE_BUILDER(CreeazaTabelStocGeam, "StocGeam")
VITRALO_TABLE_BUILDER(CreeazaTabelOptimizari, "Optimizari")
VITRALO_TABLE_BUILDER(CreeazaTabelComExec, "ComExec")
VITRALO_TABLE_BUILDER(CreeazaTabelDimExec, "DimExec")
VITRALO_TABLE_BUILDER(CreeazaTabelSetari, "Setari")
VITRALO_TABLE_BUILDER(CreeazaTabelUtilizatori, "Utilizatori")

#undef VITRALO_TABLE_BUILDER

bool TDateGeamSQL::CreeazaTabeleLipsa()
{
    const bool created = CreateMissingTables(ucVL, [this](const QString& name) { return TabelaExista(name); });
    // The cache would not know the new tables until its next refresh.
    FListaTabele.clear();
    return created;
}

void TDateGeamSQL::UpgradeColumns(
    const QString& table, const QStringList& columns, TFieldType type, int size, bool notNull)
{
    UniQuery1.SetSQL(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE 1=2"));
    UniQuery1.Open();
    for (const QString& column : columns)
        ModifyFieldOnlyToSQL(&UniQuery1, ucVL.ProviderName, ucVL, table, column, type, true, size, notNull, false,
            QString(), BuilderOf(table), false, 2);
    UniQuery1.Close();
}

void TDateGeamSQL::FixAutoIncrementSQLite()
{
    if (!ucVL.IsSQLite())
        return;
    TSqlTransaction transaction(ucVL);
    for (const char* name : {"ComNeexec", "DimNeexec", "DimExec", "StocGeam", "Optimizari"}) {
        const QString table = QString::fromLatin1(name);
        UniQuery1.SetSQL(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE 1=2"));
        UniQuery1.Open();
        ModifyFieldOnlyToSQL(&UniQuery1, ucVL.ProviderName, ucVL, table, QStringLiteral("ID"), ftAutoInc, false, 0,
            false, false, QString(), BuilderOf(table), false, 2);
        UniQuery1.Close();
    }
    transaction.Commit();
}

void TDateGeamSQL::ActualizeazaStructuraBazei()
{
    if (FSetari->ReadValInt(BazaDate, QStringLiteral("Versiune"), 0) < 4) {
        const QStringList codes = {QStringLiteral("CodGeam1"), QStringLiteral("CodGeam2"), QStringLiteral("CodGeam3"),
            QStringLiteral("CodDist1"), QStringLiteral("CodDist2")};
        UpgradeColumns(QStringLiteral("DimExec"), codes, ftWideString, 30, false);
        UpgradeColumns(QStringLiteral("DimNeexec"), codes, ftWideString, 30, false);
        UpgradeColumns(QStringLiteral("Termopane"), codes, ftWideString, 30, false);
        UpgradeColumns(QStringLiteral("umpluturi"), {QStringLiteral("Cod_Mag")}, ftWideString, 30, true);
        FSetari->WriteValInt(BazaDate, QStringLiteral("Versiune"), 4);
    }
    if (FSetari->ReadValInt(BazaDate, QStringLiteral("AutoIncFixSQLite"), 0) == 0) {
        try {
            FixAutoIncrementSQLite();
            FSetari->WriteValInt(BazaDate, QStringLiteral("AutoIncFixSQLite"), 1);
        } catch (const std::exception&) {
            // Tried again at the next start.
            UniQuery1.Close();
        }
    }
}

} // namespace vitralo
