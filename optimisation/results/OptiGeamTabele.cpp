#include "optimisation/results/OptiGeamTabele.h"

#include "shared/data/DataSetUtils.h"
#include "shared/product/MessageTable.h"

#include <vector>

namespace vitralo {
namespace {

// Indices of the message table.
constexpr int MesajRest = 25; // "Rest"
constexpr int MesajCoala = 26; // "Coala"
constexpr int MesajNrCoala = 27; // "Nr. coala: "
constexpr int MesajNrRest = 28; // "Nr. rest: "
constexpr int MesajCodRest = 29; // "Cod rest: "

void DefinesteTermopane(TFieldDefs& f)
{
    f.Add("NrCrt", ftInteger);
    f.Add("Fata", ftString, 10);
    f.Add("NumeCom", ftWideString, 50);
    f.Add("Descriere", ftWideString, 20);
    f.Add("Descriere2", ftWideString, 20);
    f.Add("X", ftInteger);
    f.Add("Y", ftInteger);
    f.Add("DenTermopan", ftWideString, 50);
    f.Add("FormaNereg", ftString, 1);
    f.Add("NrComanda", ftWideString, 20);
    f.Add("CodCicluProd", ftInteger);
    f.Add("CodBare", ftString, 14);
    f.Add("CodDist1", ftWideString, 30);
    f.Add("CodDist2", ftWideString, 30);
    f.Add("CodGeam1", ftWideString, 30);
    f.Add("CodGeam2", ftWideString, 30);
    f.Add("CodGeam3", ftWideString, 30);
}

void Creeaza(TKVClientDataSet& ds, void (*ADefineste)(TFieldDefs&))
{
    ADefineste(ds.FieldDefs());
    ds.CreateDataSet();
    ds.SetLogChanges(true);
}

// The face letter as text; the letter 0 of records that store none is no letter.
QString TextFata(QChar AFata) { return AFata.isNull() ? QString() : QString(AFata); }

void Seteaza(TDataSet& ds, const char* ACamp, const QVariant& AValoare)
{
    ds.FieldByName(QLatin1String(ACamp)).SetValue(AValoare);
}

// Calls AVisit on every leaf of the tree, in pre-order; a leaf ends its branch.
template <typename Visit> void PentruFiecareFrunza(const TPasTaiere* ARadacina, Visit&& AVisit)
{
    std::vector<const TPasTaiere*> deVizitat;
    if (ARadacina)
        deVizitat.push_back(ARadacina);
    while (!deVizitat.empty()) {
        const TPasTaiere* n = deVizitat.back();
        deVizitat.pop_back();
        if (!n->Geam) {
            AVisit(*n);
            continue;
        }
        if (n->Rest2)
            deVizitat.push_back(n->Rest2.get());
        if (n->Rest1)
            deVizitat.push_back(n->Rest1.get());
    }
}

} // namespace

TOptiGeamTabele::TOptiGeamTabele(TOptiGeamBaza& ABaza)
    : FBaza(ABaza),
      FcdsOptiGeam(QStringLiteral("cdsOptiGeam")),
      FcdsListaTermopane(QStringLiteral("cdsListaTermopane")),
      FcdsListaGeamuri(QStringLiteral("cdsListaGeamuri")),
      FcdsListaCapeti(QStringLiteral("cdsListaCapeti"))
{
    Creeaza(FcdsOptiGeam, [](TFieldDefs& f) {
        f.Add("Cod", ftWideString, 20);
        f.Add("Denumire", ftWideString, 50);
        f.Add("IndiceCod", ftInteger);
        f.Add("IndiceCoala", ftInteger);
        f.Add("Dimensiuni", ftWideString, 20);
        f.Add("CoalaNr", ftWideString, 20);
        f.Add("CodRest", ftWideString, 20);
        f.Add("NrOpti", ftInteger);
        f.Add("Data", ftDateTime);
    });
    Creeaza(FcdsListaTermopane, DefinesteTermopane);
    Creeaza(FcdsListaGeamuri, DefinesteTermopane);
    Creeaza(FcdsListaCapeti, [](TFieldDefs& f) {
        f.Add("X", ftInteger);
        f.Add("Y", ftInteger);
        f.Add("CodRest", ftInteger);
        f.Add("CodGeam", ftWideString, 30);
        f.Add("DenGeam", ftWideString, 50);
        f.Add("IndiceCod", ftInteger);
        f.Add("IndiceCoala", ftInteger);
        f.Add("NrOpti", ftInteger);
    });
}

void TOptiGeamTabele::ClearAll()
{
    FBaza.FreeListaGeamuri();
    FcdsOptiGeam.EmptyDataSet();
    FcdsListaTermopane.EmptyDataSet();
    FcdsListaGeamuri.EmptyDataSet();
    FcdsListaCapeti.EmptyDataSet();
    FListaNumereOpti.clear();
}

void TOptiGeamTabele::AdaugaRandurileColilor(int AIndexGeam)
{
    const TGeamOpti& g = FBaza.ListaGeamuri.at(static_cast<size_t>(AIndexGeam));
    int nrCoala = 1;
    int nrRest = 1;
    for (size_t j = 0; j < g.Opti.size(); ++j) {
        const TOptimizat& o = g.Opti[j];
        const QString marime = QStringLiteral(": %1x%2").arg(o.X).arg(o.Y);
        FcdsOptiGeam.Append();
        Seteaza(FcdsOptiGeam, "Cod", g.Cod);
        Seteaza(FcdsOptiGeam, "Denumire", g.Denumire);
        if (o.Coala) {
            Seteaza(FcdsOptiGeam, "Dimensiuni", MessageTable(MesajCoala) + marime);
            Seteaza(FcdsOptiGeam, "CoalaNr", MessageTable(MesajNrCoala) + QString::number(nrCoala++));
        } else {
            Seteaza(FcdsOptiGeam, "Dimensiuni", MessageTable(MesajRest) + marime);
            Seteaza(FcdsOptiGeam, "CoalaNr", MessageTable(MesajNrRest) + QString::number(nrRest++));
            Seteaza(FcdsOptiGeam, "CodRest", MessageTable(MesajCodRest) + "(" + QString::number(o.CodRest) + ")");
        }
        Seteaza(FcdsOptiGeam, "IndiceCod", AIndexGeam);
        Seteaza(FcdsOptiGeam, "IndiceCoala", static_cast<int>(j));
        Seteaza(FcdsOptiGeam, "NrOpti", g.NrOpti);
        FcdsOptiGeam.FieldByName("Data").SetAsDateTime(g.DataOpti);
        PostWithKeyViolationText(FcdsOptiGeam);
    }
}

void TOptiGeamTabele::CreazaTabelOptimizare(int IndexLista, bool bAfiseazaCoord, bool bAfiseazaDim)
{
    swAfiseazaCoord = bAfiseazaCoord;
    swAfiseazaDim = bAfiseazaDim;
    if (IndexLista < 0 || static_cast<size_t>(IndexLista) >= FBaza.ListaGeamuri.size())
        throw std::out_of_range("CreazaTabelOptimizare: glass index out of range");
    FcdsOptiGeam.EmptyDataSet();
    AdaugaRandurileColilor(IndexLista);
    FcdsOptiGeam.MergeChangeLog();
    FcdsListaTermopane.EmptyDataSet();
    FcdsListaGeamuri.EmptyDataSet();
    FcdsListaCapeti.EmptyDataSet();
}

void TOptiGeamTabele::AdaugaPanourile(const TGeamOpti& AGeam)
{
    for (const TDeOptimizat& p : AGeam.ListaInit) {
        const QString fata = TextFata(p.Fata);
        if (FcdsListaTermopane.FindKey({p.NrCrt})) {
            FcdsListaTermopane.Edit();
            TField& fataUnitate = FcdsListaTermopane.FieldByName("Fata");
            fataUnitate.SetAsString(fataUnitate.AsString() + fata);
        } else {
            FcdsListaTermopane.Append();
            Seteaza(FcdsListaTermopane, "NrCrt", p.NrCrt);
            Seteaza(FcdsListaTermopane, "Fata", fata);
            Seteaza(FcdsListaTermopane, "NumeCom", p.NumeCom);
            Seteaza(FcdsListaTermopane, "Descriere", p.Descriere);
            Seteaza(FcdsListaTermopane, "Descriere2", p.Descriere2);
            Seteaza(FcdsListaTermopane, "X", p.X);
            Seteaza(FcdsListaTermopane, "Y", p.Y);
            Seteaza(FcdsListaTermopane, "DenTermopan", p.DenTermopan);
            Seteaza(FcdsListaTermopane, "FormaNereg", p.FormaNereg);
            Seteaza(FcdsListaTermopane, "NrComanda", p.NrComanda);
            Seteaza(FcdsListaTermopane, "CodCicluProd", p.CodCicluProd);
            Seteaza(FcdsListaTermopane, "CodBare", p.CodBare);
            Seteaza(FcdsListaTermopane, "CodDist1", p.CodDist1);
            Seteaza(FcdsListaTermopane, "CodDist2", p.CodDist2);
            Seteaza(FcdsListaTermopane, "CodGeam1", p.CodGeam1);
            Seteaza(FcdsListaTermopane, "CodGeam2", p.CodGeam2);
            Seteaza(FcdsListaTermopane, "CodGeam3", p.CodGeam3);
        }
        // The pane row carries the unit's data and its own letter only.
        CopyRecordWithOverrides(FcdsListaTermopane, FcdsListaGeamuri, {});
        FcdsListaGeamuri.Edit();
        Seteaza(FcdsListaGeamuri, "Fata", fata);
        PostWithKeyViolationText(FcdsListaGeamuri);
        PostWithKeyViolationText(FcdsListaTermopane);
    }
}

void TOptiGeamTabele::AdaugaCapetele(int AIndexGeam)
{
    const TGeamOpti& g = FBaza.ListaGeamuri[static_cast<size_t>(AIndexGeam)];
    for (size_t j = 0; j < g.Opti.size(); ++j)
        PentruFiecareFrunza(g.Opti[j].PasTaiere.get(), [&](const TPasTaiere& n) {
            if (n.X <= 0 || n.Y <= 0 || EsteRestPierdere(g.Setari.AruncaXsauY, g.Setari.AruncaXsiY, n.X, n.Y))
                return;
            FcdsListaCapeti.Append();
            Seteaza(FcdsListaCapeti, "X", n.X);
            Seteaza(FcdsListaCapeti, "Y", n.Y);
            Seteaza(FcdsListaCapeti, "CodRest", n.CodRest);
            Seteaza(FcdsListaCapeti, "CodGeam", g.Cod);
            Seteaza(FcdsListaCapeti, "DenGeam", g.Denumire);
            Seteaza(FcdsListaCapeti, "IndiceCod", AIndexGeam);
            Seteaza(FcdsListaCapeti, "IndiceCoala", static_cast<int>(j));
            Seteaza(FcdsListaCapeti, "NrOpti", g.NrOpti);
            PostWithKeyViolationText(FcdsListaCapeti);
        });
}

void TOptiGeamTabele::CreazaTabelToateOptimizarile(bool bAfiseazaCoord, bool bAfiseazaDim)
{
    swAfiseazaCoord = bAfiseazaCoord;
    swAfiseazaDim = bAfiseazaDim;
    const int nrGeamuri = static_cast<int>(FBaza.ListaGeamuri.size());

    FcdsOptiGeam.EmptyDataSet();
    for (int i = 0; i < nrGeamuri; ++i)
        AdaugaRandurileColilor(i);
    FcdsOptiGeam.MergeChangeLog();

    FListaNumereOpti.clear();
    FcdsListaTermopane.SetIndexFieldNames(QStringLiteral("NrCrt"));
    FcdsListaGeamuri.SetIndexFieldNames(QStringLiteral("NrCrt"));
    FcdsListaTermopane.EmptyDataSet();
    FcdsListaGeamuri.EmptyDataSet();
    for (const TGeamOpti& g : FBaza.ListaGeamuri) {
        FListaNumereOpti.append(QString::number(g.NrOpti));
        AdaugaPanourile(g);
    }
    FcdsListaTermopane.MergeChangeLog();

    FcdsListaCapeti.EmptyDataSet();
    for (int i = 0; i < nrGeamuri; ++i)
        AdaugaCapetele(i);
    FcdsListaCapeti.MergeChangeLog();
}

QString TOptiGeamTabele::ListaNumereOpti() const { return FListaNumereOpti.join(QLatin1Char(',')); }

void TOptiGeamTabele::IncarcaFonturi(int ACanvasPixelsPerInch, int DPI)
{
    Fonturi = vitralo::IncarcaFonturi(ACanvasPixelsPerInch, DPI);
}

} // namespace vitralo
