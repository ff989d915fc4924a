#pragma once
// Test bodies of the Planexa catalogue imports, shared by the sqlite and pg
// test programs of the area "catalogue".

#include "CdsFixture.h"
#include "ConsumptionTestSupport.h"
#include "DatabaseFixture.h"
#include "FakeClock.h"
#include "ScriptedUi.h"
#include "datamodel/catalogue/ImportPlanexa.h"
#include "platform/sqldataset/SqlQuery.h"

#include <QTemporaryDir>

namespace vitralo::testing {

class CatalogueTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        CreateSchema(Conn());
        for (TSqlQuery* query : {&FUmpluturi, &FTermopane})
            query->SetConnection(&Conn());
        FUmpluturi.SetSQL("SELECT * FROM umpluturi");
        FUmpluturi.KeyFields = "Cod_Mag";
        FTermopane.SetSQL("SELECT * FROM Termopane");
        FTermopane.KeyFields = "Denumire";
        Conn().ExecSQL("INSERT INTO umpluturi (Cod_Mag, Denumire, Pret) VALUES ('G4', 'vechi', 1)");
        Conn().ExecSQL("INSERT INTO Termopane (Denumire, Pret) VALUES ('T-vechi', 7)");
    }
    // The queries let go of the connection before it is freed.
    void TearDown() override
    {
        for (TSqlQuery* query : {&FUmpluturi, &FTermopane})
            query->SetConnection(nullptr);
        DatabaseTest::TearDown();
    }

    QString File(const QString& name, const QString& description)
    {
        TMemDataSet table;
        testing::FillFromDescription(table, description);
        const QString path = FFolder.filePath(name);
        table.SaveToFile(path);
        return path;
    }

    QString Fillings()
    {
        return File("Umpluturi.cds",
            "field COD_MAG WideString 40\nfield DENUMIRE WideString 100\nfield TIP_PROFIL WideString 20\n"
            "field Pret Float\nfield ProcentAlteTaxe Float\nfield ProcentAlteTaxe2 Float\n"
            "field ProcentAlteTaxe3 Float\nfield ProcentAlteTaxe4 Float\nfield AdaosFix Float\n"
            "field Functii WideMemo\nfield Culoare WideString 10\n"
            "row G4 | Float 4 | GEAM | 12 | 10 | 0 | 0 | 0 | 0 | \"BucPerArt(SIL,1)\\r\\nFooBar(X,1)\" | alb\n"
            "row G6 | Float 6 | Geam | 15 | 10 | 10 | 0 | 0 | 2.5 | | \n"
            "row D16 | Distantier 16 | TIPDIST | 3 | \\N | \\N | \\N | \\N | 0 | \"BucPerBuc(COLT,4)\" |\n"
            "row \"  \" | fara cod | GEAM | 1 | 0 | 0 | 0 | 0 | 0 | |\n"
            "row " +
                QString(40, 'L') +
                " | cod lung | Altele | 1 | 0 | 0 | 0 | 0 | 0 | |\n"
                "row FOL | Folie | Altele | 1 | 0 | 0 | 0 | 0 | 0 | |\n"
                "row G8 | Float 8 | GEAM | 1 | 0 | 0 | 0 | 0 | 0 | |\n"
                "row G10 | Float 10 | GEAM | 1 | 0 | 0 | 0 | 0 | 0 | |\n"
                "row D12 | Distantier 12 | TipDist | 1 | 0 | 0 | 0 | 0 | 0 | |\n"
                "row D20 | Distantier 20 | TipDist | 1 | 0 | 0 | 0 | 0 | 0 | |\n");
    }

    QStringList Rows(const QString& sql) { return QueryRows(Conn(), sql); }

    QTemporaryDir FFolder;
    TSqlQuery FUmpluturi {nullptr, "uqUmpluturi"};
    TSqlQuery FTermopane {nullptr, "uqTermopane"};
    FakeClock FClock;
    ScriptedUserPrompt FPrompt;
};

TEST_P(CatalogueTest, FillingsAreAddedOrUpdatedWithFoldedTaxesAndKnownFormulas)
{
    FPrompt.AnswerFile(Fillings()).Answer(TMsgResult::Yes).Answer(TMsgResult::OK);
    ImportaUmpluturiDinPlanexa(FUmpluturi);
    EXPECT_EQ(FPrompt.Calls()[0].caption,
        QString::fromUtf8("Alegeți fișierul Umpluturi.cds din folderul Date al containerului Planexa"));
    EXPECT_EQ(FPrompt.Calls()[0].filter, "Umpluturi.cds|Umpluturi.cds");
    ASSERT_EQ(FPrompt.Messages().size(), 2);
    EXPECT_EQ(FPrompt.Messages()[1],
        QString::fromUtf8("Import încheiat: 8 straturi adăugate, 1 actualizate.\r\n"
                          "La 1 straturi au fost păstrate doar funcțiile pe care le cunoaște Vitralo.\r\n"
                          "Atenție: 1 straturi au în Planexa un adaos fix la preț, pe care Vitralo nu îl "
                          "folosește."));
    EXPECT_TRUE(FUmpluturi.Active());
    EXPECT_FALSE(Conn().InTransaction());
    ASSERT_TRUE(FUmpluturi.Locate("Cod_Mag", "G4"));
    EXPECT_EQ(FUmpluturi.FieldByName("Denumire").AsString(), "Float 4");
    EXPECT_EQ(FUmpluturi.FieldByName("Functii").AsString(), "BucPerArt(SIL,1)");
    EXPECT_DOUBLE_EQ(FUmpluturi.FieldByName("ProcentALTETAXE").AsFloat(), 10);
    ASSERT_TRUE(FUmpluturi.Locate("Cod_Mag", "G6"));
    EXPECT_NEAR(FUmpluturi.FieldByName("ProcentALTETAXE").AsFloat(), 21, 1e-9);
    ASSERT_TRUE(FUmpluturi.Locate("Cod_Mag", "D16"));
    EXPECT_TRUE(FUmpluturi.FieldByName("ProcentALTETAXE").IsNull());
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM umpluturi"), QStringList {"9"});
    EXPECT_EQ(Rows("SELECT Cod_Mag FROM umpluturi WHERE Denumire = 'cod lung'"), QStringList {QString(30, 'L')});

    // A second run updates every row instead of adding them again.
    FPrompt.AnswerFile(Fillings()).Answer(TMsgResult::Yes).Answer(TMsgResult::OK);
    ImportaUmpluturiDinPlanexa(FUmpluturi);
    EXPECT_TRUE(
        FPrompt.Messages()[3].startsWith(QString::fromUtf8("Import încheiat: 0 straturi adăugate, 9 actualizate.")));
}

TEST_P(CatalogueTest, CancelOrNoChangesNothing)
{
    FPrompt.CancelInput();
    ImportaUmpluturiDinPlanexa(FUmpluturi);
    FPrompt.AnswerFile(Fillings()).Answer(TMsgResult::No);
    ImportaUmpluturiDinPlanexa(FUmpluturi);
    EXPECT_EQ(Rows("SELECT Cod_Mag, Denumire FROM umpluturi"), QStringList {"G4|vechi"});
}

TEST_P(CatalogueTest, TypesTakeTheirLayersIntoSlotsAndReportWhatWasLeft)
{
    Conn().ExecSQL("INSERT INTO umpluturi (Cod_Mag, Denumire) VALUES ('D16', 'd')");
    Fillings();
    const QString types = File("TipuriUmplutura.cds",
        "field Denumire WideString 200\nfield ExportVitralo WideString 1\nfield CodUmplutura1 WideString 30\n"
        "field CodUmplutura2 WideString 30\nfield CodUmplutura3 WideString 30\nfield CodUmplutura4 WideString 30\n"
        "field CodUmplutura5 WideString 30\nfield Cod_Mag WideString 30\nfield Pret Float\nfield Valuta WideString 5\n"
        "field ArePretLaBuc WideString 1\nfield CodScriptPret WideString 10\n"
        "row T-vechi | X | G4 | D16 | G6 | | | T1 | 100 | EUR | | \n"
        "row T-folie | X | FOL | NECUNOSCUT | | | | T2 | 50 | | X | \n"
        "row T-multe | X | G4 | G6 | G8 | G10 | D12 | T3 | 70 | RON | | s\n"
        "row T-nemarcat | | G4 | | | | | T4 | 1 | RON | | \n"
        "row \" \" | X | G4 | | | | | T5 | 1 | RON | | \n");
    FPrompt.AnswerFile(types).Answer(TMsgResult::Yes).Answer(TMsgResult::OK);
    ImportaTermopaneDinPlanexa(FTermopane, FUmpluturi);
    EXPECT_EQ(Rows("SELECT Denumire, CodGeam1, CodGeam2, CodGeam3, CodDist1, CodDist2, Valuta FROM Termopane "
                   "ORDER BY Denumire"),
        (QStringList {"T-folie|T2|||||", "T-multe|G4|G6|G8|D12||RON", "T-vechi|G4|G6||D16||EUR"}));
    ASSERT_EQ(FPrompt.Messages().size(), 2);
    EXPECT_EQ(FPrompt.Messages()[1],
        QString::fromUtf8("Import încheiat: 2 termopane adăugate, 1 actualizate.\r\n"
                          "1 termopane fără marcajul „Export Vitralo” nu au fost preluate.\r\n\r\n"
                          "Atenție: 2 termopane au în Planexa preț pe bucată sau preț calculat prin script, iar "
                          "Vitralo le va calcula prețul pe metru pătrat:\r\nT-folie, T-multe\r\n\r\n"
                          "Atenție: 4 coduri folosite de termopane nu există în catalogul de straturi:\r\n"
                          "G6, T2, G8, D12\r\n"
                          "Preluați-le cu „Importă din Planexa” în fereastra Editare Straturi; codurile "
                          "termopanelor fără straturi trebuie adăugate acolo manual."));
}

TEST_P(CatalogueTest, TypesNeedTheFillingsFileBesideThem)
{
    const QString types = File("TipuriUmplutura.cds", "field Denumire WideString 200\nrow T\n");
    FPrompt.AnswerFile(types).Answer(TMsgResult::OK);
    ImportaTermopaneDinPlanexa(FTermopane, FUmpluturi);
    EXPECT_EQ(FPrompt.Messages(),
        QStringList {QString::fromUtf8("Nu s-a găsit fișierul Umpluturi.cds în același folder.\r\nAlegeți "
                                       "fișierul TipuriUmplutura.cds din folderul Date al containerului "
                                       "Planexa.")});
    EXPECT_EQ(Rows("SELECT Denumire FROM Termopane"), QStringList {"T-vechi"});
}

TEST_P(CatalogueTest, AFailureOnTheThirdRowLeavesTheTablesAsTheyWere)
{
    Fillings();
    const QString types = File("TipuriUmplutura.cds",
        "field Denumire WideString 200\nfield Pret WideString 10\n"
        "row T-a | 1\nrow T-vechi | 2\nrow T-c | abc\nrow T-d | 4\n");
    FPrompt.AnswerFile(types).Answer(TMsgResult::Yes);
    EXPECT_ANY_THROW(ImportaTermopaneDinPlanexa(FTermopane, FUmpluturi));
    EXPECT_EQ(Rows("SELECT Denumire, Pret FROM Termopane"), QStringList {"T-vechi|7"});
    EXPECT_FALSE(Conn().InTransaction());
    EXPECT_TRUE(FTermopane.Active());
    EXPECT_EQ(FTermopane.State(), dsBrowse);
}

TEST_P(CatalogueTest, CodesDifferingInLetterCaseMatchOnlyOnMySQL)
{
    const QString file =
        File("Umpluturi.cds", "field COD_MAG WideString 30\nfield DENUMIRE WideString 70\nrow g4 | nou\n");
    FPrompt.AnswerFile(file).Answer(TMsgResult::Yes).Answer(TMsgResult::OK);
    ImportaUmpluturiDinPlanexa(FUmpluturi);
    if (IsMySQL()) {
        EXPECT_EQ(Rows("SELECT Cod_Mag, Denumire FROM umpluturi"), QStringList {"g4|nou"});
        EXPECT_EQ(FPrompt.Messages()[1], QString::fromUtf8("Import încheiat: 0 straturi adăugate, 1 actualizate."));
    } else {
        EXPECT_EQ(
            Rows("SELECT Cod_Mag, Denumire FROM umpluturi ORDER BY Denumire"), (QStringList {"g4|nou", "G4|vechi"}));
        EXPECT_EQ(FPrompt.Messages()[1], QString::fromUtf8("Import încheiat: 1 straturi adăugate, 0 actualizate."));
    }
}

} // namespace vitralo::testing
