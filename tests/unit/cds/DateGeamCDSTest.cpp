#include "datamodel/cds/DateGeamCDS.h"

#include "shared/product/DataFolders.h"

#include <gtest/gtest.h>

namespace vitralo {
namespace {

TEST(DateGeamCDS, ConsumptionDatasetHasItsFieldsInOrderAndIsOpen)
{
    TDateGeamCDS module;
    const TKVClientDataSet& consum = module.cdsConsum;
    ASSERT_TRUE(consum.Active());
    EXPECT_EQ(consum.RecordCount(), 0);
    EXPECT_FALSE(consum.LogChanges());
    struct Expected {
        const char* name;
        TFieldType type;
        int size;
    } expected[] = {
        {"FisierCom", ftWideString, 50},
        {"Pozitie", ftInteger, 0},
        {"Produs", ftWideString, 30},
        {"Categorie", ftWideString, 30},
        {"DenCategorie", ftWideString, 50},
        {"Cod_Mag", ftWideString, 30},
        {"Denumire", ftWideString, 60},
        {"UM", ftWideString, 10},
        {"Marca", ftWideString, 20},
        {"Cantitate", ftFloat, 0},
        {"CantitateStr", ftWideString, 20},
        {"ProcentPierdere", ftFloat, 0},
        {"PretCuTaxe", ftFloat, 0},
        {"PretCodat", ftBoolean, 0},
        {"Valuta", ftWideString, 3},
        {"Impachetare", ftFloat, 0},
        {"LungBara", ftFloat, 0},
        {"DenTermopan", ftWideString, 50},
        {"ProdusDetaliat", ftWideString, 30},
        {"Produs_CodInternCom", ftWideString, 20},
        {"Produs_Cod", ftWideString, 20},
        {"Produs_Descriere", ftWideString, 50},
        {"Produs_Cantitate", ftInteger, 0},
        {"Produs_Suprafata", ftFloat, 0},
    };
    ASSERT_EQ(consum.FieldCount(), 24);
    for (int i = 0; i < 24; ++i) {
        EXPECT_EQ(consum.Fields(i).FieldName(), expected[i].name);
        EXPECT_EQ(consum.Fields(i).DataType(), expected[i].type) << expected[i].name;
        EXPECT_EQ(consum.Fields(i).Size(), expected[i].size) << expected[i].name;
    }
    // The calculation addresses the fields in other letter cases.
    EXPECT_EQ(consum.FindField("COD_MAG"), &consum.Fields(5));
    EXPECT_EQ(module.cdsComGeamOpti.FileName(), DataDir5() + "ComGeamOpti.cds");
    EXPECT_EQ(module.cdsDimGeamOpti.FileName(), DataDir5() + "DimGeamOpti.cds");
    EXPECT_FALSE(module.cdsComGeamOpti.Active());
}

} // namespace
} // namespace vitralo
