#include "app/reports/DateList.h"

#include "optimisation/results/OptiGeamTabele.h"

#include <initializer_list>

namespace vitralo {

namespace {

struct TCampDef {
    const char* Name;
    TFieldType Type;
    int Size;
};

void Define(TFieldDefs& defs, std::initializer_list<TCampDef> campuri)
{
    defs.Clear();
    for (const TCampDef& camp : campuri)
        defs.Add(QLatin1String(camp.Name), camp.Type, camp.Size);
}

} // namespace

void DefineEticTermFields(TFieldDefs& defs)
{
    Define(defs,
        {{"Fisier", ftString, 50}, {"Descriere", ftString, 20}, {"Descriere2", ftString, 20}, {"X", ftInteger, 0},
            {"Y", ftInteger, 0}, {"DenTermopan", ftWideString, 150}, {"FormaNereg", ftString, 1},
            {"Sprosuri", ftString, 1}, {"InCercevea", ftString, 1}, {"FormaNeregSauSprosuri", ftString, 1},
            {"NrComanda", ftString, 20}, {"EmptyLabel", ftString, 1}, {"DataLivrare", ftDate, 0},
            {"CodCicluProd", ftInteger, 0}, {"ObsOchi", ftString, 100}, {"CodUnicElement_Fereastra", ftInteger, 0},
            {"CodBare", ftString, 14}});
}

void DefineEticGeamFields(TFieldDefs& defs)
{
    Define(defs,
        {{"Fisier", ftString, 50}, {"Descriere", ftString, 20}, {"Descriere2", ftString, 20}, {"X", ftInteger, 0},
            {"Y", ftInteger, 0}, {"CodGeam", ftString, 20}, {"DenTermopan", ftWideString, 150},
            {"FormaNereg", ftString, 1}, {"NrComanda", ftString, 20}, {"EmptyLabel", ftString, 1},
            {"ObsOchi", ftString, 100}, {"CodUnicElement_Fereastra", ftInteger, 0}, {"CodBare", ftString, 14}});
}

TDateList::TDateList()
{
    DefineEticTermFields(cdsEticTerm.FieldDefs());
    cdsEticTerm.CreateDataSet();
    cdsEticTerm.SetLogChanges(false);
    DefineEticGeamFields(cdsEticGeam.FieldDefs());
    cdsEticGeam.CreateDataSet();
    cdsEticGeam.SetLogChanges(false);
}

std::vector<TReportDataSet*> TDateList::ReportDataSets()
{
    return {&frxEticTermDS, &frxEticGeamDS, &frxDimTermopaneDS, &frxConsumDS};
}

TReportDataSet* TDateList::FindReportDataSet(const QString& name)
{
    for (TReportDataSet* set : ReportDataSets())
        if (set->UserName.compare(name, Qt::CaseInsensitive) == 0)
            return set;
    return nullptr;
}

TDateListGeamOpti::TDateListGeamOpti(TOptiGeamTabele& tabele)
    : frxOptiGeamDS {QStringLiteral("OptiGeam"), &tabele.cdsOptiGeam()},
      frxListaCapetiOptiDS {QStringLiteral("ListaCapetiOpti"), &tabele.cdsListaCapeti()},
      frxListaTermopaneOptiDS {QStringLiteral("ListaTermopaneOpti"), &tabele.cdsListaTermopane()},
      frxListaGeamuriOptiDS {QStringLiteral("ListaGeamuriOpti"), &tabele.cdsListaGeamuri()},
      FTabele(tabele)
{
}

std::vector<TReportDataSet*> TDateListGeamOpti::ReportDataSets()
{
    return {&frxOptiGeamDS, &frxListaCapetiOptiDS, &frxListaTermopaneOptiDS, &frxListaGeamuriOptiDS};
}

} // namespace vitralo
