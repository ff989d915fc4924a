#include "app/editors/EditorRules.h"

#include "platform/dataset/MemDataSet.h"
#include "shared/product/PasswordDigest.h"

#include <gtest/gtest.h>

#include <memory>

namespace vitralo::testing {
namespace {

std::unique_ptr<TMemDataSet> Umpluturi()
{
    auto ds = std::make_unique<TMemDataSet>();
    ds->FieldDefs().Add(QStringLiteral("ID"), ftAutoInc);
    ds->FieldDefs().Add(QStringLiteral("Cod_Mag"), ftWideString, 20);
    ds->FieldDefs().Add(QStringLiteral("Denumire"), ftWideString, 40);
    ds->FieldDefs().Add(QStringLiteral("Grosime"), ftFloat);
    ds->CreateDataSet();
    const struct {
        const char* cod;
        const char* den;
        double grosime;
    } rows[] = {{"G4", "Float 4", 4}, {"D16", "Distantier 16", 16}, {"G4L", "Low-E 4", 4}};
    for (const auto& r : rows) {
        ds->Append();
        ds->FieldByName(QStringLiteral("Cod_Mag")).SetAsString(QString::fromUtf8(r.cod));
        ds->FieldByName(QStringLiteral("Denumire")).SetAsString(QString::fromUtf8(r.den));
        ds->FieldByName(QStringLiteral("Grosime")).SetAsFloat(r.grosime);
        ds->Post();
    }
    return ds;
}

TEST(EditorRulesTest, UnitThicknessSumsKnownCodesOnly)
{
    auto umpluturi = Umpluturi();
    umpluturi->First();
    umpluturi->Next();
    const TGrosimiUmpluturi grosimi = CitesteGrosimiUmpluturi(*umpluturi);
    EXPECT_EQ(umpluturi->RecNo(), 2) << "the cursor is put back";

    const struct {
        QStringList coduri;
        double total;
    } cases[] = {
        {{"G4", "G4", "G4", "D16", "D16"}, 44},
        {{"G4", "NEXISTA", "", "D16", ""}, 20},
        {{"g4", "", "", "", ""}, 0}, // codes are compared exactly
        {{}, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(GrosimeTotala(grosimi, c.coduri), c.total) << c.coduri.join(QLatin1Char(',')).toStdString();
}

TEST(EditorRulesTest, ThicknessOfAnEmptyOrFullyFilteredListIsEmpty)
{
    auto umpluturi = Umpluturi();
    umpluturi->SetFilter(QStringLiteral("Cod_Mag = 'NEXISTA'"));
    umpluturi->SetFiltered(true);
    ASSERT_EQ(umpluturi->RecordCount(), 0);
    EXPECT_TRUE(CitesteGrosimiUmpluturi(*umpluturi).isEmpty()) << "no current row to go back to";
    umpluturi->SetFiltered(false);
    umpluturi->Last();
    EXPECT_EQ(CitesteGrosimiUmpluturi(*umpluturi).size(), 3);
    EXPECT_EQ(umpluturi->RecNo(), 3);
}

TEST(EditorRulesTest, DuplicateCopiesEveryFieldButTheKeyAndTheEmptiedOnes)
{
    auto ds = Umpluturi();
    ds->First();
    DuplicaRandulCurent(*ds, {QStringLiteral("cod_mag")});
    ASSERT_EQ(ds->State(), TDataSetState::dsInsert);
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("Cod_Mag")).IsNull());
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Denumire")).AsString(), QStringLiteral("Float 4"));
    EXPECT_DOUBLE_EQ(ds->FieldByName(QStringLiteral("Grosime")).AsFloat(), 4);
    ds->FieldByName(QStringLiteral("Cod_Mag")).SetAsString(QStringLiteral("G4B"));
    ds->Post();
    EXPECT_EQ(ds->RecordCount(), 4);
}

void PlainPost(TDataSet& ds) { ds.Post(); }

TEST(EditorRulesTest, CopyDownFillsTheNextRowAndLeavesTheLastUnchanged)
{
    auto ds = Umpluturi();
    ds->First();
    CopiazaInRandulUrmator(*ds, QStringLiteral("Grosime"), PlainPost);
    EXPECT_EQ(ds->RecNo(), 2);
    EXPECT_DOUBLE_EQ(ds->FieldByName(QStringLiteral("Grosime")).AsFloat(), 4);

    ds->Last();
    CopiazaInRandulUrmator(*ds, QStringLiteral("Denumire"), PlainPost);
    EXPECT_EQ(ds->RecNo(), 3);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Denumire")).AsString(), QStringLiteral("Low-E 4"));
    EXPECT_EQ(ds->State(), TDataSetState::dsBrowse);
}

TEST(EditorRulesTest, UserRowKeepsDigestHashesNewPasswordAndGuardsTheLoneUser)
{
    TMemDataSet users;
    users.FieldDefs().Add(QStringLiteral("UserName"), ftWideString, 30);
    users.FieldDefs().Add(QStringLiteral("Password"), ftWideString, 128);
    users.FieldDefs().Add(QStringLiteral("EditareUtilizatori"), ftWideString, 1);
    users.CreateDataSet();
    users.Append();
    TField& password = users.FieldByName(QStringLiteral("Password"));
    TField& editare = users.FieldByName(QStringLiteral("EditareUtilizatori"));

    const QString digest = HashPasswordText(QStringLiteral("secret"));
    const struct {
        QString typed;
        QVariant stored;
        int users;
        QString expectedPassword;
        QString expectedRight;
    } cases[] = {
        {QStringLiteral("secret"), QVariant(), 1, digest, QStringLiteral("X")}, // first user
        {digest, digest, 2, digest, QString()}, // renamed: digest untouched
        {QStringLiteral("secret"), digest, 2, digest, QString()}, // new password
        {QString(), digest, 2, QString(), QString()}, // emptied: no password
    };
    for (const auto& c : cases) {
        password.SetAsString(c.typed);
        editare.SetAsString(QString());
        PregatesteRandUtilizator(password, c.stored, editare, c.users);
        EXPECT_EQ(password.AsString(), c.expectedPassword) << c.typed.toStdString();
        EXPECT_EQ(editare.AsString(), c.expectedRight) << c.typed.toStdString();
    }
}

TEST(EditorRulesTest, StockFilterByCodeSelectsCodesWithApostrophes)
{
    TMemDataSet stoc;
    stoc.FieldDefs().Add(QStringLiteral("Cod"), ftWideString, 20);
    stoc.CreateDataSet();
    for (const char* cod : {"4FL", "O'Neil", "4FL", "O"}) {
        stoc.Append();
        stoc.FieldByName(QStringLiteral("Cod")).SetAsString(QString::fromUtf8(cod));
        stoc.Post();
    }
    for (const auto& [cod, count] : {std::pair {"4FL", 2}, std::pair {"O'Neil", 1}}) {
        stoc.SetFilter(FiltruStocDupaCod(QString::fromUtf8(cod)));
        stoc.SetFiltered(true);
        EXPECT_EQ(stoc.RecordCount(), count) << cod;
    }
    stoc.SetFiltered(false);
    EXPECT_EQ(stoc.RecordCount(), 4);
}

} // namespace
} // namespace vitralo::testing
