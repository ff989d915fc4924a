#pragma once

#include "platform/numerics/DateTime.h"
#include "platform/sqldataset/SqlConnection.h"
#include "platform/sqldataset/SqlQuery.h"
#include "shared/sql/SetariDateCDS.h"
#include "shared/sql/SqlColumnChange.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

namespace vitralo {

// Section and keys of "Local.INI" in the data root.
inline const QString LocalIniSection = QStringLiteral("ConectareDateVL");
// Name prefix of the private copies that SnapshotBazaSQLite makes.
inline const QString PrefixCopieBazaSQLite = QStringLiteral(".copie-baza-");
// Key of the older form of "Local.psw".
inline const QString ParolaServerXorKey = QStringLiteral("Qm8r%Tz1!kW7#pL2=xN9$bD4)eJ5(a");

// The data module of the main program: the one database connection, one
// query per table, the settings store, the schema and its upgrades.
class TDateGeamSQL {
public:
    TDateGeamSQL();
    ~TDateGeamSQL();
    TDateGeamSQL(const TDateGeamSQL&) = delete;
    TDateGeamSQL& operator=(const TDateGeamSQL&) = delete;

    TSqlConnection ucVL;
    TSqlQuery uqComNeexec {&ucVL, QStringLiteral("uqComNeexec")};
    TSqlQuery uqDimNeexec {&ucVL, QStringLiteral("uqDimNeexec")};
    TSqlQuery uqTermopane {&ucVL, QStringLiteral("uqTermopane")};
    TSqlQuery uqComPreluate {&ucVL, QStringLiteral("uqComPreluate")};
    TSqlQuery uqUmpluturi {&ucVL, QStringLiteral("uqUmpluturi")};
    TSqlQuery uqDimExec {&ucVL, QStringLiteral("uqDimExec")};
    TSqlQuery uqComExec {&ucVL, QStringLiteral("uqComExec")};
    TSqlQuery uqOptimizari {&ucVL, QStringLiteral("uqOptimizari")};
    TSqlQuery uqValuta {&ucVL, QStringLiteral("uqValuta")};
    TSqlQuery uqSetariOptiGeam {&ucVL, QStringLiteral("uqSetariOptiGeam")};
    TSqlQuery uqStocGeam {&ucVL, QStringLiteral("uqStocGeam")};
    TSqlQuery uqSetari {&ucVL, QStringLiteral("uqSetari")};
    TSqlQuery uqUtilizatori {&ucVL, QStringLiteral("uqUtilizatori")};
    TSqlQuery uqTemp {&ucVL, QStringLiteral("uqTemp")};
    TSqlQuery uqMinData {&ucVL, QStringLiteral("uqMinData")};
    TSqlQuery UniQuery1 {&ucVL, QStringLiteral("UniQuery1")};

    // Reads "Local.INI" and "Local.psw", connects (asking to retry, and to
    // repair the local file), creates the missing tables, opens the settings
    // store and upgrades the schema. False when the user gave up.
    bool Conecteaza();
    // Posts pending edits of every query and closes them all.
    void CloseAll();
    // The server's date-time; the local clock for SQLite.
    TDateTime DataDePeServer();
    // The database file when the provider is SQLite, else empty.
    QString CaleBazaSQLite() const;
    // A consistent copy of the local database in a new file of the folder
    // that only this user can read; the caller deletes it. Empty when not
    // connected to SQLite.
    QString SnapshotBazaSQLite(const QString& folder);
    // Whether the database has the table, through the cache of table names.
    bool TabelaExista(const QString& name, bool force = false);

    static QString ParolaServer(const QString& rootPath);
    static QString HashParolaUser(const QString& password);

    // Present after a successful Conecteaza.
    TSetariDateCDS* Setari() const { return FSetari.get(); }
    const QString& SQL_NOW() const { return FSQL_NOW; }
    const QString& SQL_DB() const { return FSQL_DB; }
    const QString& Database() const { return FDatabase; }
    bool ConnectionOK() const { return FConnectionOK; }
    void SetConnectionOK(bool value) { FConnectionOK = value; }

    // Migration of the previous version's files, run after the tables of a
    // new database were made when that version's data folder exists.
    std::function<void(TDateGeamSQL&)> MigreazaDateVechi;

    // Table builders; kind 0 table and index, 1 the table, 2 the index.
    void CreeazaTabelComNeexec(const QString& table, TServerKind serverKind, TSqlConnection& connection, int kind);
    void CreeazaTabelDimNeexec(const QString& table, TServerKind serverKind, TSqlConnection& connection, int kind);
    void CreeazaTabelComPreluate(const QString& table, TServerKind serverKind, TSqlConnection& connection, int kind);
    void CreeazaTabelUmpluturi(const QString& table, TServerKind serverKind, TSqlConnection& connection, int kind);
    void CreeazaTabelTermopane(const QString& table, TServerKind serverKind, TSqlConnection& connection, int kind);
    void CreeazaTabelValuta(const QString& table, TServerKind serverKind, TSqlConnection& connection, int kind);
    void CreeazaTabelSetariOptiGeam(const QString& table, TServerKind serverKind, TSqlConnection& connection, int kind);
    void CreeazaTabelStocGeam(const QString& table, TServerKind serverKind, TSqlConnection& connection, int kind);
    void CreeazaTabelOptimizari(const QString& table, TServerKind serverKind, TSqlConnection& connection, int kind);
    void CreeazaTabelComExec(const QString& table, TServerKind serverKind, TSqlConnection& connection, int kind);
    void CreeazaTabelDimExec(const QString& table, TServerKind serverKind, TSqlConnection& connection, int kind);
    void CreeazaTabelSetari(const QString& table, TServerKind serverKind, TSqlConnection& connection, int kind);
    void CreeazaTabelUtilizatori(const QString& table, TServerKind serverKind, TSqlConnection& connection, int kind);

    // True when "ComNeexec" was missing (a new database).
    bool CreeazaTabeleLipsa();
    // The builder above that makes the table of this name (any letter case).
    TTableBuilder BuilderTabel(const QString& name);
    // Schema upgrades recorded under "BazaDate" in the settings store.
    void ActualizeazaStructuraBazei();
    // Repairs a damaged local database with the sqlite3 tool; true when the
    // repaired file took the place of the damaged one.
    bool ReparaBazaSQLite();

private:
    void PregatesteInterogari();
    bool ucVLConnectionLost(const ESqlError& error);
    void RefreshTableNames();
    void UpgradeColumns(const QString& table, const QStringList& columns, TFieldType type, int size, bool notNull);
    void FixAutoIncrementSQLite();

    QString FSQL_NOW;
    QString FSQL_DB;
    QString FDatabase;
    QStringList FListaTabele;
    int64_t FNextLocalTimeRefreshTblNames = 0; // monotonic milliseconds of the current clock
    TDateTime FLastRefreshTblNames = 0;
    std::unique_ptr<TSetariDateCDS> FSetari;
    bool FConnectionOK = false;
};

// The program's data module, set by the main window.
extern TDateGeamSQL* DateGeamSQL;

} // namespace vitralo
