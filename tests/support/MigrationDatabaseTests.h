/*
 * Builds a small folder of client dataset files, runs PreiaDateVersiunea4 over it and compares the
 * resulting tables with fixed rows. SetUp creates the schema and the empty folders,
 * PreviousVersionFiles fills them, and the migration then runs on the fixture's own connection.
 * One damaged file among them checks that a single message names it while the other files are
 * still copied. The second test points the migration at a folder that does not exist.
 */
#pragma once
// Test bodies of the migration of the previous version's files, shared by the
// sqlite and pg test programs of the area "migration".

#include "CdsFixture.h"
#include "ConsumptionTestSupport.h"
#include "DatabaseFixture.h"
#include "FakeClock.h"
#include "ScriptedUi.h"
#include "datamodel/migration/PreiaDateVersiunea4.h"
#include "platform/sqldataset/SqlQuery.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace vitralo::testing {

class MigrationTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A skip or a fatal assertion in the base SetUp only returns from that function, so the
        // state is checked before the connection is used.
        if (IsSkipped() || HasFailure())
            return;
        CreateSchema(Conn());
        // Ends in a slash because File appends its relative path directly.
        FRoot = FFolder.path() + "/Vitralo4/";
        QDir().mkpath(FRoot + "Date");
        QDir().mkpath(FRoot + "ComExecutate");
    }

    void File(const QString& path, const QString& description)
    {
        TMemDataSet table;
        testing::FillFromDescription(table, description);
        table.SaveToFile(FRoot + path);
    }

    void PreviousVersionFiles()
    {
        // The panes name their order by Fisier alone; the expected IDCom 5 and 9 come from
        // matching A and B.
        File("Date/ComNeexec.cds",
            "field ID Integer\nfield Fisier WideString 200\nfield DataIncepere Date\n"
            "row 5 | A | 2024-03-01\nrow 9 | B | 2024-03-02\n");
        File("Date/DimNeexec.cds",
            "field ID Integer\nfield Fisier WideString 200\nfield X Integer\nfield NrBuc Integer\n"
            "row 1 | A | 1000 | 2\nrow 2 | B | 800 | 1\nrow 3 | A | 300 | 1\n");
        File("Date/StocGeam.cds",
            "field Cod WideString 30\nfield X Integer\nfield Coala Boolean\n"
            "row G4 | 3210 | True\nrow G4 | 1000 | False\n");
        File("Date/Valuta.cds",
            "field Denumire WideString 3\nfield Valoare Float\nfield Ordine Integer\nrow RON | 1 | 1\n");
        QFile damaged(FRoot + "Date/Termopane.cds");
        damaged.open(QIODevice::WriteOnly);
        damaged.write("not a client dataset");
        damaged.close();
        // The second pane of a month belongs to "other", which has no order there, and must not
        // reach DimExec.
        for (const char* month : {"2024_01", "2024_02"}) {
            const QString name = QString("E") + month;
            File(QString("ComExecutate/ComExec_%1.cds").arg(month),
                QString("field Fisier WideString 200\nrow %1\n").arg(name));
            File(QString("ComExecutate/DimExec_%1.cds").arg(month),
                QString("field ID Integer\nfield Fisier WideString 200\nfield X Integer\nrow 1 | %1 | 100\n"
                        "row 2 | other | 200\n")
                    .arg(name));
        }
    }

    // "a=b" texts of the columns, one line per row in key order.
    QStringList Rows(const QString& sql) { return QueryRows(Conn(), sql); }

    QTemporaryDir FFolder;
    QString FRoot;
    FakeClock FClock;
    ScriptedUserPrompt FPrompt;
};

TEST_P(MigrationTest, CopiesEveryFileOnceWithTheOrderKeys)
{
    PreviousVersionFiles();
    // Queued before the run, since the damaged file makes the migration show a message.
    FPrompt.Answer(TMsgResult::OK);
    PreiaDateVersiunea4(Conn(), FRoot);

    EXPECT_EQ(Rows("SELECT ID, Fisier, DataCreare FROM ComNeexec ORDER BY ID"),
        (QStringList {"5|A|2024-03-01", "9|B|2024-03-02"}));
    EXPECT_EQ(
        Rows("SELECT IDCom, X, NrBuc FROM DimNeexec ORDER BY X"), (QStringList {"5|300|1", "9|800|1", "5|1000|2"}));
    // Executed orders are numbered downwards from 9223372036854775707, which is 100 below the
    // largest signed 64-bit integer: January gets that key, February one less.
    EXPECT_EQ(Rows("SELECT ID, Fisier FROM ComExec ORDER BY Fisier"),
        (QStringList {"9223372036854775707|E2024_01", "9223372036854775706|E2024_02"}));
    const QStringList panes = Rows("SELECT IDCom, Fisier FROM DimExec ORDER BY IDCom DESC");
    EXPECT_EQ(panes, (QStringList {"9223372036854775707|E2024_01", "9223372036854775706|E2024_02"}));
    EXPECT_EQ(Rows("SELECT X, Coala FROM StocGeam ORDER BY X"), (QStringList {"1000|", "3210|X"}));
    EXPECT_EQ(Rows("SELECT Denumire FROM Valuta"), QStringList {"RON"});
    EXPECT_TRUE(Rows("SELECT * FROM Termopane").isEmpty());
    ASSERT_EQ(FPrompt.Messages().size(), 1);
    EXPECT_TRUE(FPrompt.Messages()[0].endsWith("\r\n\r\n" + FRoot + "Date/Termopane.cds"));
    EXPECT_EQ(FPrompt.Messages()[0].count(FRoot + "Date/Termopane.cds"), 1);
    EXPECT_FALSE(Conn().InTransaction());

    // New rows after the copied keys.
    TSqlQuery orders(&Conn());
    // The copied rows brought their own keys, and in PostgreSQL such inserts do not advance a
    // sequence; the next generated key must still lie above 9.
    orders.SetSQL("SELECT * FROM ComNeexec");
    orders.KeyFields = "ID";
    orders.Open();
    orders.Append();
    orders.FieldByName("Fisier").SetAsString("C");
    orders.Post();
    EXPECT_GT(orders.FieldByName("ID").AsLargeInt(), 9);
}

TEST_P(MigrationTest, NoPreviousFolderNoMigrationNoMessage)
{
    // No answer is queued, because a missing folder must end the migration without any prompt.
    PreiaDateVersiunea4(Conn(), FFolder.path() + "/lipsa/");
    EXPECT_TRUE(Rows("SELECT * FROM ComNeexec").isEmpty());
    EXPECT_TRUE(FPrompt.Calls().empty());
    EXPECT_FALSE(Conn().InTransaction());
}

} // namespace vitralo::testing
