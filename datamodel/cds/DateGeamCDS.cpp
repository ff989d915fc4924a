#include "datamodel/cds/DateGeamCDS.h"

#include "shared/product/DataFolders.h"

namespace vitralo {

TDateGeamCDS* DateGeamCDS = nullptr;

void DefineConsumFields(TFieldDefs& defs)
{
    defs.Clear();
    defs.Add(QStringLiteral("FisierCom"), ftWideString, 50);
    defs.Add(QStringLiteral("Pozitie"), ftInteger);
    defs.Add(QStringLiteral("Produs"), ftWideString, 30);
    defs.Add(QStringLiteral("Categorie"), ftWideString, 30);
    defs.Add(QStringLiteral("DenCategorie"), ftWideString, 50);
    defs.Add(QStringLiteral("Cod_Mag"), ftWideString, 30);
    defs.Add(QStringLiteral("Denumire"), ftWideString, 60);
    defs.Add(QStringLiteral("UM"), ftWideString, 10);
    defs.Add(QStringLiteral("Marca"), ftWideString, 20);
    defs.Add(QStringLiteral("Cantitate"), ftFloat);
    defs.Add(QStringLiteral("CantitateStr"), ftWideString, 20);
    defs.Add(QStringLiteral("ProcentPierdere"), ftFloat);
    defs.Add(QStringLiteral("PretCuTaxe"), ftFloat);
    defs.Add(QStringLiteral("PretCodat"), ftBoolean);
    defs.Add(QStringLiteral("Valuta"), ftWideString, 3);
    defs.Add(QStringLiteral("Impachetare"), ftFloat);
    defs.Add(QStringLiteral("LungBara"), ftFloat);
    defs.Add(QStringLiteral("DenTermopan"), ftWideString, 50);
    defs.Add(QStringLiteral("ProdusDetaliat"), ftWideString, 30);
    defs.Add(QStringLiteral("Produs_CodInternCom"), ftWideString, 20);
    defs.Add(QStringLiteral("Produs_Cod"), ftWideString, 20);
    defs.Add(QStringLiteral("Produs_Descriere"), ftWideString, 50);
    defs.Add(QStringLiteral("Produs_Cantitate"), ftInteger);
    defs.Add(QStringLiteral("Produs_Suprafata"), ftFloat);
}

TDateGeamCDS::TDateGeamCDS()
{
    cdsComGeamOpti.SetFileName(DataDir5() + QStringLiteral("ComGeamOpti.cds"));
    cdsDimGeamOpti.SetFileName(DataDir5() + QStringLiteral("DimGeamOpti.cds"));
    DefineConsumFields(cdsConsum.FieldDefs());
    cdsConsum.CreateDataSet();
    cdsConsum.SetLogChanges(false);
}

} // namespace vitralo
