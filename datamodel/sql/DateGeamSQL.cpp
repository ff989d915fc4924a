#include "datamodel/sql/DateGeamSQL.h"

#include "datamodel/schema/SchemaCreation.h"
#include "datamodel/schema/TableBuilder.h"
#include "platform/clock/Clock.h"
#include "platform/errors/Exception.h"
#include "platform/files/FileErrorText.h"
#include "platform/ini/MemIniFile.h"
#include "platform/protect/DPAPI.h"
#include "platform/ui/UserPrompt.h"
#include "shared/data/DataSetUtils.h"
#include "shared/product/DataFolders.h"
#include "shared/product/PasswordDigest.h"
#include "shared/sql/SqlColumnChange.h"
#include "shared/sql/SqlDates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QLoggingCategory>
#include <QTemporaryFile>

#include <cmath>

namespace vitralo {

Q_LOGGING_CATEGORY(MonitorDateGeam, "Monitor_DateGeam")

TDateGeamSQL* DateGeamSQL = nullptr;

namespace {

constexpr int64_t TableCacheMs = 600 * 1000;

QString ErrorText(const std::exception& error) { return ExceptionMessage(error); }

} // namespace

TDateGeamSQL::TDateGeamSQL()
{
    ucVL.OnConnectionLost = [this](const ESqlError& error) { return ucVLConnectionLost(error); };
    uqMinData.SetFieldType(QStringLiteral("D"), ftDate);
    QStringList spellings = {QStringLiteral("D")};
    for (const TTableDescription& table : DatabaseTables())
        for (const TColumnDescription& column : table.Columns)
            spellings << column.Name;
    ucVL.AddColumnSpellings(spellings);
}

TDateGeamSQL::~TDateGeamSQL() { FSetari.reset(); }

QString TDateGeamSQL::ParolaServer(const QString& rootPath)
{
    return TDPAPI::DecryptStringFromFileCompat(rootPath + QStringLiteral("Local.psw"), ParolaServerXorKey);
}

QString TDateGeamSQL::HashParolaUser(const QString& password) { return HashPasswordText(password); }

bool TDateGeamSQL::Conecteaza()
{
    const TMemIniFile ini(DataRoot5() + QStringLiteral("Local.INI"));
    const QString serverType = ini.ReadString(LocalIniSection, QStringLiteral("ServerType"), QString());
    FDatabase = ini.ReadString(LocalIniSection, QStringLiteral("DataBase"), QStringLiteral("vitralo"));
    const QString host = ini.ReadString(LocalIniSection, QStringLiteral("HostName"), QString());
    const QString user = ini.ReadString(LocalIniSection, QStringLiteral("UserName"), QString());
    int port = ini.ReadInteger(LocalIniSection, QStringLiteral("PortNum"), 0);
    const QString password = ParolaServer(DataRoot5());

    ucVL.Monitor = nullptr;
    if (ini.ReadBool(LocalIniSection, QStringLiteral("dbmonitor"), false)) {
        // Statements go to the log category "Monitor_DateGeam".
        ucVL.Monitor = [](const QString& sql) { qCDebug(MonitorDateGeam).noquote() << sql; };
    }

    ucVL.Disconnect();
    ucVL.SpecificOptions.clear();
    if (serverType == SqlProviderPostgreSQL) {
        FSQL_NOW = QStringLiteral("NOW()");
        FSQL_DB = QStringLiteral("vitralo.");
        ucVL.ProviderName = SqlProviderPostgreSQL;
        ucVL.SpecificOptions.insert(QStringLiteral("UseUnicode"), QStringLiteral("True"));
        ucVL.SpecificOptions.insert(QStringLiteral("ApplicationName"), QStringLiteral("Vitralo"));
        ucVL.SpecificOptions.insert(QStringLiteral("Schema"), QStringLiteral("vitralo"));
        if (port == 0)
            port = 5432;
    } else if (serverType == SqlProviderMySQL) {
        FSQL_NOW = QStringLiteral("NOW()");
        FSQL_DB = FDatabase + QLatin1Char('.');
        ucVL.ProviderName = SqlProviderMySQL;
        ucVL.SpecificOptions.insert(QStringLiteral("UseUnicode"), QStringLiteral("True"));
    } else {
        FSQL_NOW = QStringLiteral("DATETIME()");
        FSQL_DB.clear();
        FDatabase = DataDir5() + QStringLiteral("vitralo.sqlite");
        QDir().mkpath(DataDir5());
        ucVL.ProviderName = SqlProviderSQLite;
    }
    ucVL.Server = host;
    ucVL.Database = FDatabase;
    ucVL.Username = user;
    ucVL.Password = password;
    ucVL.Port = port;

    bool retry = false;
    do {
        QString message;
        bool busy = false;
        try {
            ucVL.Connect();
            retry = false;
        } catch (const ESqlError& error) {
            message = ErrorText(error);
            busy = error.Failure() == TSqlFailure::Busy;
        } catch (const std::exception& error) {
            message = ErrorText(error);
        }
        // A file another program holds locked is sound: its repair would
        // swap the live data for a dump taken under that program's writes.
        if (!ucVL.Connected() && ucVL.IsSQLite() && !busy) {
            const QString question = QStringLiteral("Eroare de conectare la datele locale.\r\nMesaj de eroare: ") +
                message + QStringLiteral("\r\nÎncercăm să o corectăm?");
            if (MessageDlg(question, TMsgIcon::Error, TMsgButtons::OKCancel) == TMsgResult::OK) {
                ReparaBazaSQLite();
                try {
                    ucVL.Connect();
                    retry = false;
                } catch (const std::exception&) {
                }
            }
        }
        if (!ucVL.Connected()) {
            const QString where = ucVL.ProviderName + QStringLiteral(":\"") + host + QStringLiteral("\".\"") +
                FDatabase + QLatin1Char('"');
            const QString question = message + QStringLiteral("\r\n\r\n") +
                QStringLiteral("Eroare de conectare la %1. Încercați din nou?").arg(where);
            retry = MessageDlg(question, TMsgIcon::Error, TMsgButtons::OKCancel) == TMsgResult::OK;
        }
    } while (retry);
    if (!ucVL.Connected())
        return false;

    // The wait for another program's lock is the connection's own (LockWaitMs).
    if (ucVL.IsSQLite())
        ucVL.ExecSQL(QStringLiteral("PRAGMA page_size=4096"));
    PregatesteInterogari();
    if (CreeazaTabeleLipsa() && QFileInfo(DataDir4()).isDir() && MigreazaDateVechi)
        MigreazaDateVechi(*this);
    FSetari.reset();
    FSetari = std::make_unique<TSetariDateCDS>(uqSetari);
    ActualizeazaStructuraBazei();
    uqComNeexec.Open();
    uqDimNeexec.Open();
    return true;
}

void TDateGeamSQL::PregatesteInterogari()
{
    CloseAll();
    FListaTabele.clear();
    struct TQuerySetup {
        TSqlQuery* Query;
        const char* Sql;
        const char* Key;
    };
    const TQuerySetup setups[] = {
        {&uqComNeexec, "SELECT * FROM ComNeexec", "ID"},
        {&uqDimNeexec, "SELECT * FROM DimNeexec", "ID"},
        {&uqTermopane, "SELECT * FROM Termopane", "Denumire"},
        {&uqComPreluate, "SELECT * FROM ComPreluate", "ID"},
        {&uqUmpluturi, "SELECT * FROM umpluturi", "Cod_Mag"},
        {&uqDimExec, "SELECT * FROM DimExec WHERE 1=0", "ID"},
        {&uqComExec, "SELECT * FROM ComExec WHERE 1=0", "ID"},
        {&uqOptimizari, "SELECT * FROM Optimizari", "ID"},
        {&uqValuta, "SELECT * FROM Valuta", "Denumire"},
        {&uqSetariOptiGeam, "SELECT * FROM SetariOptiGeam", "Cod"},
        {&uqStocGeam, "SELECT * FROM StocGeam", "ID"},
        {&uqSetari, "SELECT * FROM Setari", "Categorie;Denumire"},
        {&uqUtilizatori, "SELECT * FROM Utilizatori", "UserName"},
    };
    for (const TQuerySetup& setup : setups) {
        setup.Query->SetSQL(QString::fromLatin1(setup.Sql));
        setup.Query->KeyFields = QString::fromLatin1(setup.Key);
    }
}

void TDateGeamSQL::CloseAll()
{
    TSqlQuery* queries[] = {&uqComNeexec, &uqDimNeexec, &uqTermopane, &uqComPreluate, &uqUmpluturi, &uqDimExec,
        &uqComExec, &uqOptimizari, &uqValuta, &uqSetariOptiGeam, &uqStocGeam, &uqSetari, &uqUtilizatori, &uqTemp,
        &uqMinData, &UniQuery1};
    for (TSqlQuery* query : queries) {
        if (query->State() == dsEdit || query->State() == dsInsert)
            PostWithKeyViolationText(*query);
        query->Close();
    }
}

TDateTime TDateGeamSQL::DataDePeServer()
{
    if (ucVL.IsSQLite())
        return Now();
    const QVariant value = ucVL.ExecScalar(QStringLiteral("SELECT ") + FSQL_NOW + QStringLiteral(" AS D"));
    if (value.typeId() == QMetaType::QDateTime)
        return QDateTimeToDateTime(value.toDateTime().toLocalTime());
    if (value.typeId() == QMetaType::QDate)
        return QDateToDateTime(value.toDate());
    return SqlTextToDate(value.toString()).toDouble();
}

QString TDateGeamSQL::CaleBazaSQLite() const
{
    return ucVL.ProviderName.compare(SqlProviderSQLite, Qt::CaseInsensitive) == 0 ? FDatabase : QString();
}

void TDateGeamSQL::RefreshTableNames()
{
    try {
        FListaTabele = ucVL.TableNames();
    } catch (const ESqlError&) {
        // Reconnecting would end an open transaction without a word.
        if (ucVL.InTransaction())
            throw;
        ucVL.Reconnect();
        FListaTabele = ucVL.TableNames();
    }
}

bool TDateGeamSQL::TabelaExista(const QString& name, bool force)
{
    if (name.isEmpty())
        return false;
    const int64_t now = CurrentClock().NowMs();
    if (FListaTabele.isEmpty()) {
        RefreshTableNames();
        FLastRefreshTblNames = DataDePeServer();
        FNextLocalTimeRefreshTblNames = now + TableCacheMs;
    } else if (!force && now > FNextLocalTimeRefreshTblNames) {
        FNextLocalTimeRefreshTblNames = now + TableCacheMs;
        const TDateTime server = DataDePeServer();
        if (FLastRefreshTblNames == 0 || std::floor(server) > std::floor(FLastRefreshTblNames) ||
            DateTimeToQDate(server).day() == 1) {
            RefreshTableNames();
            FLastRefreshTblNames = server;
        }
    }
    return FListaTabele.contains(name, Qt::CaseInsensitive);
}

QString TDateGeamSQL::SnapshotBazaSQLite(const QString& folder)
{
    if (CaleBazaSQLite().isEmpty() || !ucVL.Connected())
        return {};
    // Created here, exclusively and for this user only, so that no file
    // planted under a known name receives the copy and no other copy is hit;
    // the copy fills the empty file and keeps its rights.
    QTemporaryFile reserved(QDir(folder).filePath(PrefixCopieBazaSQLite + QStringLiteral("XXXXXX.sqlite")));
    reserved.setAutoRemove(false);
    if (!reserved.open())
        throw Exception(QStringLiteral("Copia bazei de date nu poate fi creată în %1: %2")
                            .arg(QDir::toNativeSeparators(folder),
                                FileErrorReason(reserved.fileTemplate(), TFileAction::Create, reserved.error())));
    const QString target = reserved.fileName();
    reserved.close();
    TSqlConnection copy;
    copy.ProviderName = SqlProviderSQLite;
    copy.Database = FDatabase;
    try {
        copy.Connect();
        copy.ExecSQL(QStringLiteral("PRAGMA busy_timeout=3000"));
        copy.ExecSQL(QStringLiteral("VACUUM INTO ?"), {target});
    } catch (const std::exception& error) {
        QFile::remove(target);
        throw Exception(QStringLiteral("Copia bazei de date nu poate fi creată în %1: %2")
                            .arg(QDir::toNativeSeparators(folder), ErrorText(error)));
    }
    return target;
}

bool TDateGeamSQL::ucVLConnectionLost(const ESqlError&)
{
    if (FConnectionOK) {
        FConnectionOK = false;
        return true;
    }
    return MessageDlg(QStringLiteral("Eroare de comunicare cu server-ul!\r\nSe va încerca reconectarea."),
               TMsgIcon::Error, TMsgButtons::OKCancel) == TMsgResult::OK;
}

} // namespace vitralo
