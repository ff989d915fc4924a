#include "app/optimisation/ListaGeamuriOpti.h"

#include "app/settings/SetariGeamNou.h"
#include "datamodel/booking/OptimisationBooking.h"
#include "datamodel/messages/MessageTree.h"
#include "datamodel/optimisation/StocOptimizare.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetControlsOff.h"
#include "platform/errors/Exception.h"
#include "platform/numerics/DateTime.h"
#include "shared/data/DataSetUtils.h"

#include <QHash>

#include <algorithm>
#include <map>

namespace vitralo {

namespace {

// The text fields of a piece, in dataset order after NrCrt and Fata.
struct TCampText {
    const char* Nume;
    TFieldType Tip;
    int Marime;
    QString TPiesaDeOptimizat::*Piesa;
};

const std::vector<TCampText>& CampuriText()
{
    static const std::vector<TCampText> campuri = {
        {"Fisier", ftWideString, 50, &TPiesaDeOptimizat::Fisier},
        {"Descriere", ftWideString, 20, &TPiesaDeOptimizat::Descriere},
        {"Descriere2", ftWideString, 20, &TPiesaDeOptimizat::Descriere2},
        {"CodGeam", ftWideString, 20, &TPiesaDeOptimizat::CodGeam},
        {"DenTermopan", ftWideString, 50, &TPiesaDeOptimizat::DenTermopan},
        {"FormaNereg", ftString, 1, &TPiesaDeOptimizat::FormaNereg},
        {"CodBare", ftString, 14, &TPiesaDeOptimizat::CodBare},
        {"CodDist1", ftWideString, 20, &TPiesaDeOptimizat::CodDist1},
        {"CodDist2", ftWideString, 20, &TPiesaDeOptimizat::CodDist2},
        {"CodGeam1", ftWideString, 20, &TPiesaDeOptimizat::CodGeam1},
        {"CodGeam2", ftWideString, 20, &TPiesaDeOptimizat::CodGeam2},
        {"CodGeam3", ftWideString, 20, &TPiesaDeOptimizat::CodGeam3},
        {"ObsOchi", ftWideString, 100, &TPiesaDeOptimizat::ObsOchi},
    };
    return campuri;
}

// Every row of the piece dataset, read once.
std::vector<TPiesaDeOptimizat> CitestePiesele(TDataSet& cds)
{
    std::vector<TPiesaDeOptimizat> piese;
    const bool filtrat = cds.Filtered();
    cds.SetFiltered(false);
    TField& nrCrt = cds.FieldByName(QStringLiteral("NrCrt"));
    TField& fata = cds.FieldByName(QStringLiteral("Fata"));
    TField& x = cds.FieldByName(QStringLiteral("X"));
    TField& y = cds.FieldByName(QStringLiteral("Y"));
    std::vector<TField*> texte;
    for (const TCampText& camp : CampuriText())
        texte.push_back(&cds.FieldByName(QLatin1String(camp.Nume)));
    piese.reserve(static_cast<std::size_t>(cds.RecordCount()));
    for (cds.First(); !cds.Eof(); cds.Next()) {
        TPiesaDeOptimizat& p = piese.emplace_back();
        p.NrCrt = nrCrt.AsInteger();
        p.Fata = fata.AsString();
        p.X = x.AsInteger();
        p.Y = y.AsInteger();
        for (std::size_t i = 0; i < texte.size(); ++i)
            p.*(CampuriText()[i].Piesa) = texte[i]->AsString();
    }
    cds.SetFiltered(filtrat);
    return piese;
}

TDeOptimizat DeOptimizatDinPiesa(const TPiesaDeOptimizat& p, int codCicluProd)
{
    TDeOptimizat d;
    d.X = p.X;
    d.Y = p.Y;
    d.NumeCom = p.Fisier;
    d.Descriere = p.Descriere;
    d.Descriere2 = p.Descriere2;
    d.swFolosit = true;
    d.NrCrt = p.NrCrt;
    d.Fata = p.Fata.isEmpty() ? QChar() : p.Fata.front();
    d.DenTermopan = p.DenTermopan;
    d.FormaNereg = p.FormaNereg;
    d.NrComanda = CifreDeInceput(p.Fisier);
    d.CodBare = p.CodBare;
    d.CodDist1 = p.CodDist1;
    d.CodDist2 = p.CodDist2;
    d.CodGeam1 = p.CodGeam1;
    d.CodGeam2 = p.CodGeam2;
    d.CodGeam3 = p.CodGeam3;
    d.ObsOchi = p.ObsOchi;
    d.CodCicluProd = codCicluProd;
    return d;
}

// The pieces of one code in "NrCrt;Fata" order.
// cicluri: the production cycle of each order file met so far, looked up once.
void IncarcaDeOptimizatGeam(TGeamOpti& geam, std::vector<const TPiesaDeOptimizat*> piese, TSqlConnection* conexiune,
    QHash<QString, int>& cicluri)
{
    std::stable_sort(piese.begin(), piese.end(), [](const TPiesaDeOptimizat* a, const TPiesaDeOptimizat* b) {
        if (a->NrCrt != b->NrCrt)
            return a->NrCrt < b->NrCrt;
        return QString::compare(a->Fata, b->Fata) < 0;
    });
    geam.ListaInit.clear();
    geam.ListaInit.reserve(piese.size());
    for (const TPiesaDeOptimizat* p : piese) {
        auto gasit = cicluri.find(p->Fisier);
        if (gasit == cicluri.end())
            gasit = cicluri.insert(p->Fisier, conexiune != nullptr ? CodCicluProdComanda(*conexiune, p->Fisier) : 0);
        geam.ListaInit.push_back(DeOptimizatDinPiesa(*p, gasit.value()));
    }
}

TSetariGeamRand SetariDinDataSet(TDataSet& setari)
{
    TSetariGeamRand rand;
    rand.RefolosireResturi = setari.FieldByName(QStringLiteral("RefolosireResturi")).AsInteger();
    rand.AruncaXsauY = setari.FieldByName(QStringLiteral("AruncaXsauY")).AsInteger();
    rand.AruncaXsiY = setari.FieldByName(QStringLiteral("AruncaXsiY")).AsInteger();
    rand.LatMinTaiere = setari.FieldByName(QStringLiteral("LatMinTaiere")).AsInteger();
    rand.GrosimeDisc = setari.FieldByName(QStringLiteral("GrosimeDisc")).AsFloat();
    rand.Rotire = !setari.FieldByName(QStringLiteral("Rotire")).AsString().isEmpty();
    rand.SlefuireLowE = !setari.FieldByName(QStringLiteral("SlefuireLowE")).AsString().isEmpty();
    rand.DirPrimaTaietura = setari.FieldByName(QStringLiteral("DirPrimaTaietura")).AsInteger();
    return rand;
}

// The dialog's defaults, for a glass without a row and without the dialog.
TSetariGeamRand SetariImplicite()
{
    const TSetariGeamNou implicit;
    TSetariGeamRand rand;
    rand.RefolosireResturi = implicit.RefolosireResturi;
    rand.AruncaXsauY = implicit.AruncaXsauY.toInt();
    rand.AruncaXsiY = implicit.AruncaXsiY.toInt();
    rand.LatMinTaiere = implicit.LatMinTaiere.toInt();
    rand.GrosimeDisc = implicit.GrosimeDisc.toDouble();
    rand.Rotire = implicit.Rotire;
    rand.SlefuireLowE = implicit.SlefuireLowE;
    rand.DirPrimaTaietura = implicit.DirPrimaTaietura;
    return rand;
}

void IncarcaSetariGeamuri(TOptiGeamBaza& baza, const TSursaListaGeamuri& sursa)
{
    for (TGeamOpti& geam : baza.ListaGeamuri) {
        std::optional<TSetariGeamRand> rand = CitesteSetariGeam(*sursa.Conexiune, geam.Cod);
        if (!rand && sursa.ProcAdaugaSetariGeamNou && sursa.Setari != nullptr) {
            if (!sursa.Setari->Active())
                sursa.Setari->Open();
            try {
                sursa.ProcAdaugaSetariGeamNou(*sursa.Setari, geam.Cod, geam.Denumire);
                rand = SetariDinDataSet(*sursa.Setari);
            } catch (const Exception& error) {
                // Another workstation on the server was asked for the same new
                // glass and stored its settings first: those are the glass's.
                if (error.Message() != KeyViolationText)
                    throw;
                rand = CitesteSetariGeam(*sursa.Conexiune, geam.Cod);
                if (!rand)
                    throw;
            }
        }
        geam.Setari = SetariDinRand(rand.value_or(SetariImplicite()));
    }
}

TGeamOpti GeamulDeTest()
{
    TGeamOpti geam;
    geam.Cod = QStringLiteral("F");
    geam.Denumire = QStringLiteral("F");
    geam.StocColi = 100;
    geam.ColiRamase = 100;
    return geam;
}

} // namespace

void DefineDimOptiFields(TDataSet& cdsDimOpti)
{
    TFieldDefs& defs = cdsDimOpti.FieldDefs();
    defs.Clear();
    defs.Add(QStringLiteral("NrCrt"), ftInteger);
    defs.Add(QStringLiteral("Fata"), ftString, 1);
    const std::vector<TCampText>& texte = CampuriText();
    for (std::size_t i = 0; i < texte.size(); ++i) {
        defs.Add(QLatin1String(texte[i].Nume), texte[i].Tip, texte[i].Marime);
        if (QLatin1String(texte[i].Nume) == QLatin1String("CodGeam")) {
            defs.Add(QStringLiteral("X"), ftInteger);
            defs.Add(QStringLiteral("Y"), ftInteger);
        }
    }
}

void UmpleDimOpti(TDataSet& cdsDimOpti, const std::vector<TPiesaDeOptimizat>& piese)
{
    TField& nrCrt = cdsDimOpti.FieldByName(QStringLiteral("NrCrt"));
    TField& fata = cdsDimOpti.FieldByName(QStringLiteral("Fata"));
    TField& x = cdsDimOpti.FieldByName(QStringLiteral("X"));
    TField& y = cdsDimOpti.FieldByName(QStringLiteral("Y"));
    TDataSetControlsOff controlsOff(cdsDimOpti);
    for (const TPiesaDeOptimizat& p : piese) {
        cdsDimOpti.Append();
        nrCrt.SetValue(p.NrCrt);
        fata.SetValue(p.Fata);
        x.SetValue(p.X);
        y.SetValue(p.Y);
        for (const TCampText& camp : CampuriText())
            cdsDimOpti.FieldByName(QLatin1String(camp.Nume)).SetValue(p.*camp.Piesa);
        cdsDimOpti.Post();
    }
}

void IncarcaListaGeamuri(TOptiGeamBaza& baza, TDataSet& cdsDimOpti, bool timing, const TSursaListaGeamuri& sursa)
{
    baza.FreeListaGeamuri();
    const std::vector<TPiesaDeOptimizat> piese = CitestePiesele(cdsDimOpti);
    // Pieces by glass code, codes in ascending order.
    std::map<QString, std::vector<const TPiesaDeOptimizat*>> peCod;
    for (const TPiesaDeOptimizat& p : piese)
        peCod[p.CodGeam].push_back(&p);

    if (timing) {
        baza.ListaGeamuri.push_back(GeamulDeTest());
        QHash<QString, int> faraCicluri;
        IncarcaDeOptimizatGeam(baza.ListaGeamuri.back(), peCod[QStringLiteral("F")], nullptr, faraCicluri);
        return;
    }

    TMessageNode* radacina = nullptr;
    if (sursa.Tree != nullptr) {
        sursa.Tree->Clear();
        radacina = &sursa.Tree->AddTop(TitluGeamuriInexistente);
    }
    TSqlConnection& conexiune = *sursa.Conexiune;
    QHash<QString, int> cicluri;
    for (const auto& [cod, pieseCod] : peCod) {
        const std::optional<TUmplutura> umplutura = CautaUmplutura(conexiune, cod);
        if (ExistaColiInStoc(conexiune, cod)) {
            TGeamOpti& geam = baza.ListaGeamuri.emplace_back();
            geam.Cod = cod;
            geam.Denumire = umplutura ? umplutura->Denumire : QString();
            geam.Grosime = umplutura ? umplutura->Grosime : 0.0;
            geam.DataOpti = Now();
            geam.SursaGeam = TSursaGeam::sgStraturi;
            geam.StocColi = BucatiInStoc(conexiune, cod, true);
            geam.ColiRamase = geam.StocColi;
            geam.StocCapeti = BucatiInStoc(conexiune, cod, false);
            IncarcaDeOptimizatGeam(geam, pieseCod, &conexiune, cicluri);
        } else if (radacina != nullptr) {
            sursa.Tree->AddChild(*radacina, cod + QStringLiteral(", ") + (umplutura ? umplutura->Denumire : QString()));
        }
    }
    IncarcaSetariGeamuri(baza, sursa);
    if (radacina != nullptr && radacina->Children.empty())
        sursa.Tree->Clear();
}

TSetariProfile SetariDinRand(const TSetariGeamRand& rand)
{
    TSetariProfile s;
    s.RefolosireResturi = rand.RefolosireResturi;
    s.AruncaXsauY = rand.AruncaXsauY;
    s.AruncaXsiY = rand.AruncaXsiY;
    s.LatMinTaiere = rand.LatMinTaiere;
    s.GrosimeDisc = rand.GrosimeDisc;
    s.Rotire = rand.Rotire;
    s.SlefuireLowE = rand.SlefuireLowE;
    s.DirPrimaTaietura = static_cast<TDirPrimaTaietura>(std::clamp(rand.DirPrimaTaietura, 0, 2));
    return s;
}

TSetariGeamRand RandDinSetari(const TSetariProfile& s)
{
    return {s.RefolosireResturi, s.AruncaXsauY, s.AruncaXsiY, s.LatMinTaiere, s.GrosimeDisc, s.Rotire, s.SlefuireLowE,
        static_cast<int>(s.DirPrimaTaietura)};
}

TArrayOfTCoala IncarcaColiDinStoc(TSqlConnection& conexiune, const QString& cod)
{
    TArrayOfTCoala lista;
    for (const TRandStoc& r : ColiDinStoc(conexiune, cod)) {
        TCoala& c = lista.emplace_back();
        c.X = r.X;
        c.Y = r.Y;
        c.NrBuc = r.NrBuc;
    }
    return lista;
}

TArrayOfTRest IncarcaResturiDinStoc(TSqlConnection& conexiune, const QString& cod)
{
    TArrayOfTRest lista;
    for (const TRandStoc& r : ResturiDinStoc(conexiune, cod)) {
        TRest& rest = lista.emplace_back();
        rest.X = r.X;
        rest.Y = r.Y;
        rest.NrBuc = r.NrBuc;
        rest.CodRest = r.CodRest;
        rest.Vechime = r.VechimeRest;
    }
    return lista;
}

void SalveazaSetarileGeamurilor(TSqlConnection& conexiune, const TOptiGeamBaza& baza)
{
    std::vector<TSetariGeamDeSalvat> geamuri;
    for (const TGeamOpti& geam : baza.ListaGeamuri)
        geamuri.push_back({geam.Cod, geam.Denumire, RandDinSetari(geam.Setari)});
    SalveazaSetariGeamuri(conexiune, geamuri);
}

} // namespace vitralo
