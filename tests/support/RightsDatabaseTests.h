#pragma once
// Test bodies of the user rights, shared by the sqlite, pg and mariadb test
// programs of the area "rights".

#include "SchemaFixture.h"
#include "datamodel/rights/UserRights.h"
#include "platform/sqldataset/SqlQuery.h"

namespace vitralo::testing {

class RightsTest : public SchemaTest {
protected:
    void SetUp() override
    {
        SchemaTest::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        FUsers.SetConnection(&Conn());
        FUsers.SetSQL(QStringLiteral("SELECT * FROM Utilizatori"));
    }
    void User(const char* name, const char* editareDate, const char* optimizare)
    {
        Conn().ExecSQL(QStringLiteral("INSERT INTO Utilizatori (UserName, EditareDate, EditareUtilizatori, "
                                      "Optimizare) VALUES (?, ?, '', ?)"),
            {QString::fromUtf8(name), QString::fromUtf8(editareDate), QString::fromUtf8(optimizare)});
    }

    TSqlQuery FUsers;
};

TEST_P(RightsTest, EveryRightFromItsColumnAndTheDeletedUserIsRefused)
{
    // With nobody in the table every command is allowed to the user nobody.
    EXPECT_EQ(VerificaDrept(FUsers, QString(), TDreptUtilizator::Optimizare), TRezultatDrept::Permis);

    User("ana", "0", "");
    User("Ion", "", "X");
    const struct {
        const char* user;
        TDreptUtilizator right;
        TRezultatDrept expected;
    } cases[] = {
        {"ana", TDreptUtilizator::EditareDate, TRezultatDrept::Permis}, // any text, even "0"
        {"ana", TDreptUtilizator::Optimizare, TRezultatDrept::Refuzat},
        {"ana", TDreptUtilizator::EditareUtilizatori, TRezultatDrept::Refuzat},
        {"Ion", TDreptUtilizator::Optimizare, TRezultatDrept::Permis},
        {"ion", TDreptUtilizator::Optimizare, TRezultatDrept::UtilizatorSters}, // names compared exactly
        {"", TDreptUtilizator::EditareUtilizatori, TRezultatDrept::Permis},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VerificaDrept(FUsers, QString::fromUtf8(c.user), c.right), c.expected)
            << c.user << " " << ColoanaDrept(c.right).toStdString();

    // A user removed on another workstation meanwhile is noticed at once.
    Conn().ExecSQL(QStringLiteral("DELETE FROM Utilizatori WHERE UserName = 'Ion'"));
    EXPECT_EQ(
        VerificaDrept(FUsers, QStringLiteral("Ion"), TDreptUtilizator::Optimizare), TRezultatDrept::UtilizatorSters);
}

} // namespace vitralo::testing
