#pragma once
// A test of the SQL data module on one server kind: a data root of its own
// whose "Local.INI" and "Local.psw" point the module at the test database.

#include "DatabaseFixture.h"
#include "datamodel/sql/DateGeamSQL.h"
#include "platform/ini/MemIniFile.h"
#include "platform/protect/DPAPI.h"
#include "shared/product/DataFolders.h"

#include <QDir>

#include <memory>

namespace vitralo::testing {

class DataModuleFixture : public DatabaseTest {
protected:
    bool OwnDatabase() const override { return true; }

    void SetUp() override
    {
        QDir(DataRoot5()).removeRecursively();
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QDir().mkpath(DataDir5());
        WriteLocalIni();
    }
    void TearDown() override
    {
        Module.reset();
        DatabaseTest::TearDown();
        QDir(DataRoot5()).removeRecursively();
    }

    // "Local.INI" and "Local.psw" for the test database (SQLite: none needed).
    void WriteLocalIni()
    {
        if (IsSQLite())
            return;
        TMemIniFile ini(DataRoot5() + "Local.INI");
        ini.WriteString(LocalIniSection, "ServerType", Db().Provider());
        ini.WriteString(LocalIniSection, "DataBase", Db().Name());
        ini.WriteString(LocalIniSection, "HostName", Db().Address().Host);
        ini.WriteString(LocalIniSection, "UserName", Db().Address().User);
        ini.WriteInteger(LocalIniSection, "PortNum", Db().Address().Port);
        ini.UpdateFile();
        TDPAPI::EncryptStringToFile(Db().Address().Password, DataRoot5() + "Local.psw");
    }
    // A connection of its own to the database the module uses.
    std::unique_ptr<TSqlConnection> Direct()
    {
        std::unique_ptr<TSqlConnection> connection = Db().NewConnection();
        if (IsSQLite())
            connection->Database = DataDir5() + "vitralo.sqlite";
        connection->Connect();
        return connection;
    }
    bool Connect()
    {
        Module = std::make_unique<TDateGeamSQL>();
        return Module->Conecteaza();
    }
    int Marker(const char* name) { return Module->Setari()->ReadValInt("BazaDate", name, -1); }

    std::unique_ptr<TDateGeamSQL> Module;
};

} // namespace vitralo::testing
