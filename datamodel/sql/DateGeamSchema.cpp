// The table builders, the creation of missing tables and the schema upgrades.
#include "datamodel/sql/DateGeamSQL.h"

#include "datamodel/schema/SchemaCreation.h"
#include "datamodel/schema/TableBuilder.h"
#include "shared/sql/SqlColumnChange.h"

#include <QHash>

#include <stdexcept>

namespace vitralo {

namespace {

// Settings section that ActualizeazaStructuraBazei reads and writes; its keys "Versiune" and
// "AutoIncFixSQLite" record which upgrades are done, so renaming it would make them run again.
const QString BazaDate = QStringLiteral("BazaDate");

} // namespace

// Two names go to BuildTable: the literal picks the description of the columns, while the table
// argument is the name to build under. The same structure can therefore be made under another
// name. The lookup result is dereferenced at once, so the literal must be the name of a described
// table.
#define VITRALO_TABLE_BUILDER(method, described)                                                                       \
    void TDateGeamSQL::method(const QString& table, TServerKind serverKind, TSqlConnection& connection, int kind)      \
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

TTableBuilder TDateGeamSQL::BuilderTabel(const QString& name)
{
    using TMetoda = void (TDateGeamSQL::*)(const QString&, TServerKind, TSqlConnection&, int);
    // Keys are in lower case because the lookup lowers the name it is given. A table added to the
    // builders above needs an entry here too, or BuilderTabel throws for it.
    static const QHash<QString, TMetoda> metode = {{QStringLiteral("comneexec"), &TDateGeamSQL::CreeazaTabelComNeexec},
        {QStringLiteral("dimneexec"), &TDateGeamSQL::CreeazaTabelDimNeexec},
        {QStringLiteral("compreluate"), &TDateGeamSQL::CreeazaTabelComPreluate},
        {QStringLiteral("umpluturi"), &TDateGeamSQL::CreeazaTabelUmpluturi},
        {QStringLiteral("termopane"), &TDateGeamSQL::CreeazaTabelTermopane},
        {QStringLiteral("valuta"), &TDateGeamSQL::CreeazaTabelValuta},
        {QStringLiteral("setarioptigeam"), &TDateGeamSQL::CreeazaTabelSetariOptiGeam},
        {QStringLiteral("stocgeam"), &TDateGeamSQL::CreeazaTabelStocGeam},
        {QStringLiteral("optimizari"), &TDateGeamSQL::CreeazaTabelOptimizari},
        {QStringLiteral("comexec"), &TDateGeamSQL::CreeazaTabelComExec},
        {QStringLiteral("dimexec"), &TDateGeamSQL::CreeazaTabelDimExec},
        {QStringLiteral("setari"), &TDateGeamSQL::CreeazaTabelSetari},
        {QStringLiteral("utilizatori"), &TDateGeamSQL::CreeazaTabelUtilizatori}};
    // "DimExec" and "DIMEXEC" both become "dimexec" and find the same method.
    const TMetoda metoda = metode.value(BareTableName(name).toLower(), nullptr);
    if (metoda == nullptr)
        throw std::invalid_argument("no builder for table " + name.toStdString());
    // The builder keeps a pointer to this data module, so it must not be called after the module
    // is destroyed.
    return [this, metoda](const QString& table, TServerKind serverKind, TSqlConnection& connection, int kind) {
        (this->*metoda)(table, serverKind, connection, kind);
    };
}

bool TDateGeamSQL::CreeazaTabeleLipsa()
{
    // The two callbacks let the creation code ask whether a table exists and fetch its builder
    // without knowing this class.
    const bool created = CreateMissingTables(
        ucVL, [this](const QString& name) { return TabelaExista(name); },
        [this](const QString& name) { return BuilderTabel(name); });
    // The cache would not know the new tables until its next refresh.
    FListaTabele.clear();
    return created;
}

void TDateGeamSQL::UpgradeColumns(
    const QString& table, const QStringList& columns, TFieldType type, int size, bool notNull)
{
    // The condition is false for every row, so the result carries the column definitions and no
    // data, however large the table is.
    UniQuery1.SetSQL(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE 1=2"));
    UniQuery1.Open();
    // The columns go through the change one at a time, each against the structure read by the
    // query above. UniQuery1 is shared by the whole module, so nothing else may use it until the
    // loop ends.
    for (const QString& column : columns)
        ModifyFieldOnlyToSQL(&UniQuery1, ucVL.ServerKind(), ucVL, table, column, type, true, size, notNull, false,
            QString(), BuilderTabel(table), false, 2);
    UniQuery1.Close();
}

void TDateGeamSQL::FixAutoIncrementSQLite()
{
    // On other servers this returns normally, so the caller still records the fix as done and does
    // not ask again.
    if (!ucVL.IsSQLite())
        return;
    // One transaction spans all the tables, and Commit is reached only when each of them went
    // through without an exception.
    TSqlTransaction transaction(ucVL);
    for (const char* name : {"ComNeexec", "DimNeexec", "DimExec", "StocGeam", "Optimizari"}) {
        const QString table = QString::fromLatin1(name);
        UniQuery1.SetSQL(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE 1=2"));
        UniQuery1.Open();
        ModifyFieldOnlyToSQL(&UniQuery1, ucVL.ServerKind(), ucVL, table, QStringLiteral("ID"), ftAutoInc, false, 0,
            false, false, QString(), BuilderTabel(table), false, 2);
        UniQuery1.Close();
    }
    transaction.Commit();
}

void TDateGeamSQL::ActualizeazaStructuraBazei()
{
    // A database with no recorded version reads as 0 and takes these steps, as does one at 3; one
    // at 4 or above skips them.
    if (FSetari->ReadValInt(BazaDate, QStringLiteral("Versiune"), 0) < 4) {
        const QStringList codes = {QStringLiteral("CodGeam1"), QStringLiteral("CodGeam2"), QStringLiteral("CodGeam3"),
            QStringLiteral("CodDist1"), QStringLiteral("CodDist2")};
        UpgradeColumns(QStringLiteral("DimExec"), codes, ftWideString, 30, false);
        UpgradeColumns(QStringLiteral("DimNeexec"), codes, ftWideString, 30, false);
        UpgradeColumns(QStringLiteral("Termopane"), codes, ftWideString, 30, false);
        UpgradeColumns(QStringLiteral("umpluturi"), {QStringLiteral("Cod_Mag")}, ftWideString, 30, true);
        // Written last, so an exception in one of the column changes leaves the old number and the
        // whole block runs again next time. Exceptions here pass to the caller, unlike those of
        // the block below.
        FSetari->WriteValInt(BazaDate, QStringLiteral("Versiune"), 4);
    }
    // This has a flag of its own, apart from the version number, because a failure here is
    // tolerated: the start goes on and the flag stays 0.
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
