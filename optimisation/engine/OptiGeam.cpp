#include "optimisation/engine/OptiGeam.h"

#include "optimisation/engine/ClosingGuard.h"
#include "shared/product/MessageTable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vitralo {

int GlobalIncercariPeMs = 0;
int GlobalStariPeMs = 0;

namespace {
bool MaiMicFaraMajuscule(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; }
} // namespace

double ProcentCuDouaZecimale(std::int64_t v, std::int64_t t)
{
    if (t == 0)
        return 0.0;
    std::int64_t q = (std::llabs(v) * 1000000 + t / 2) / t;
    if (v < 0)
        q = -q;
    return double(q) / 10000.0;
}

TOptiGeam::TOptiGeam() : FMesajeAratate(&MaiMicFaraMajuscule) { }

TOptiGeam::~TOptiGeam()
{
    FreeTImp(Imp, FPool);
    FreeTImp(ImpTemp, FPool);
    for (TArrayOfTCoala& coli : FSnapshotColi)
        FreeTImpLista(coli, FPool);
    for (TArrayOfTRest& resturi : FSnapshotResturi)
        FreeTImpLista(resturi, FPool);
}

void TOptiGeam::SetEfort(int AValue) { FEfort = std::clamp(AValue, 1, 8); }

bool TOptiGeam::IncearcaImpachetareAlternativa(int, int, bool, int, int, const TSetariProfile&) { return false; }

void TOptiGeam::Initializari(TOptiGeamBaza* AOptiGeamBaza, int ANivelImbricareMax,
    std::shared_ptr<IGenericProgressBar> AProgressBar, bool DeterminaTimpOptim)
{
    swDeterminaTimpOptim = DeterminaTimpOptim;
    FNivelImbricareMax = ANivelImbricareMax;
    FProgressBar = std::move(AProgressBar);
    Baza = AOptiGeamBaza;

    testMedie = 0;
    testNr = 0;
    NrIncercTotal = 0;
    FAreSnapshot = false;
    // Trees are owned by the stock entries they were moved to, if any.
    Imp.PasImp = nullptr;
    ImpTemp.PasImp = nullptr;
    FMetoda = 1;

    if (Baza != nullptr) {
        for (TGeamOpti& geam : Baza->ListaGeamuri) {
            CreazaDeOptiInit(geam, FMetoda);
            geam.vListaSupCapeti.clear();
        }
        for (TGeamOpti& geam : Baza->ListaGeamuri) {
            geam.vPierdere = 0.0;
            geam.vCapeti = 0.0;
            geam.vNrCapetiOut = 0;
            geam.vNrCapetiIn = 0;
            geam.vNrColiIn = 0;
        }
    }
    swStopOptiComplet = false;
}

void TOptiGeam::PreiaStocul()
{
    FAreSnapshot = false;
    const std::size_t n = Baza ? Baza->ListaGeamuri.size() : 0;
    FSnapshotColi.assign(n, {});
    FSnapshotResturi.assign(n, {});
    for (std::size_t i = 0; i < n; ++i) {
        const TGeamOpti& geam = Baza->ListaGeamuri[i];
        if (OnGetListaColi)
            OnGetListaColi(geam.Cod, geam.Denumire, geam.SursaGeam, FSnapshotColi[i]);
        if (OnGetListaResturi)
            OnGetListaResturi(geam.Cod, FSnapshotResturi[i]);
        for (TCoala& c : FSnapshotColi[i])
            c.Imp.PasImp = nullptr;
        for (TRest& r : FSnapshotResturi[i])
            r.Imp.PasImp = nullptr;
    }
    FAreSnapshot = true;
}

void TOptiGeam::CreazaDeOptiInit(TGeamOpti& Geam, int Metoda)
{
    // Each piece goes before the first one already listed with a smaller key
    // (after those with an equal one): a stable sort on the key, largest
    // first. Any other method puts each piece first: the list reversed.
    ArrayOfTDeOptimizat lista;
    lista.reserve(Geam.ListaInit.size());
    for (const TDeOptimizat& piesa : Geam.ListaInit) {
        TDeOptimizat& copie = lista.emplace_back(piesa);
        if (Geam.Setari.Rotire) {
            copie.X = std::max(piesa.X, piesa.Y);
            copie.Y = std::min(piesa.X, piesa.Y);
        }
        copie.swFolosit = false;
        copie.swMomentanExclus = false;
    }
    if (Metoda == 1)
        std::stable_sort(lista.begin(), lista.end(), [](const TDeOptimizat& a, const TDeOptimizat& b) {
            return std::int64_t(a.X) * a.Y > std::int64_t(b.X) * b.Y;
        });
    else if (Metoda == 2)
        std::stable_sort(
            lista.begin(), lista.end(), [](const TDeOptimizat& a, const TDeOptimizat& b) { return a.X > b.X; });
    else
        std::reverse(lista.begin(), lista.end());
    Geam.DeOptiInit = std::move(lista);
}

void TOptiGeam::OptimizeazaGeamDupaIndex(
    int IndexGeam, int TimpPerCoala, int MaxRefolosireResturi, int NrAproxColi, bool swEstimareTimp)
{
    FMesajeAratate.clear();
    if (OnBeforeOptiUnGeam)
        OnBeforeOptiUnGeam();

    // The closing calls run on every path, also when a hook throws.
    TIncheiereLaIesire incheiere([this] {
        if (FProgressBar)
            FProgressBar->HidePB();
        if (OnAfterOptiUnGeam)
            OnAfterOptiUnGeam();
    });

    if (Baza == nullptr || IndexGeam < 0 || IndexGeam >= int(Baza->ListaGeamuri.size())) {
        incheiere.Incheie();
        return;
    }
    TGeamOpti& geam = Baza->ListaGeamuri[std::size_t(IndexGeam)];

    // ReseteazaRezultatGeam: a glass with a result keeps it and its figures.
    if (geam.Opti.empty()) {
        geam.vPierdere = 100.0;
        geam.vCapeti = 100.0;
        geam.vNrCapetiOut = 2147483647;
        geam.vNrCapetiIn = 0;
        geam.vNrColiIn = 2147483647;
        geam.vMetoda = 0;
    }

    int T = TimpPerCoala;
    if (!geam.Setari.Rotire)
        T = int(std::nearbyint(T / 1.6));

    if (!geam.ListaInit.empty()) {
        swStopOptiComplet = false;
        if (FProgressBar) {
            FProgressBar->ShowPB();
            FProgressBar->SetMinPB(1);
            FProgressBar->SetMaxPB(2 * FEfort + 1);
            FProgressBar->SetStepPB(1);
            FProgressBar->SetPositionPB(1);
        }
        // A later run that ends at once on the pending stop would clear the
        // out-of-stock flag; the window must still learn of the shortage.
        bool faraColi = false;
        for (int metoda = 1; metoda <= 2; ++metoda) {
            CreazaDeOptiInit(geam, metoda);
            for (int pierdereMin = 9 - FEfort; pierdereMin <= 8; ++pierdereMin) {
                if (OnSetLblNrIncercCaption)
                    OnSetLblNrIncercCaption(QStringLiteral("0"));
                if (OnSetLblNrIncerc1Caption)
                    OnSetLblNrIncerc1Caption(
                        QString(MessageTable(31)).replace(QLatin1String("%d"), QString::number(T)));
                FIndexGeamCurent = IndexGeam;
                OptiUnGeam(NrAproxColi, geam, pierdereMin, T, MaxRefolosireResturi, swEstimareTimp);
                faraColi = faraColi || FswNuMaiExistaColiInStoc;
                if (swStopOptiComplet) {
                    Opti.clear();
                    if (FProgressBar)
                        FProgressBar->HidePB();
                    // The kept result keeps its figures; only a glass left
                    // without a plan shows zeroes.
                    if (geam.Opti.empty()) {
                        geam.vPierdere = 0.0;
                        geam.vCapeti = 0.0;
                        geam.vNrCapetiOut = 0;
                        geam.vNrCapetiIn = 0;
                        geam.vNrColiIn = 0;
                    }
                    break;
                }
                PastreazaSolutiaMaiBuna(IndexGeam);
                if (OnRefaceNrBareRamaseInStoc)
                    OnRefaceNrBareRamaseInStoc();
                if (FProgressBar)
                    FProgressBar->StepItPB();
            }
        }
        FswNuMaiExistaColiInStoc = faraColi;
    }

    const int sauY = geam.Setari.AruncaXsauY;
    const int siY = geam.Setari.AruncaXsiY;
    for (TOptimizat& o : geam.Opti)
        PentruFiecareNod(o.PasTaiere.get(), [&](TPasTaiere& nod) {
            if (!nod.Geam && nod.X > 0 && nod.Y > 0 && !EsteRestPierdere(sauY, siY, nod.X, nod.Y))
                nod.CodRest = -1;
        });
    incheiere.Incheie();
}

void TOptiGeam::ProceseazaMesaje()
{
    if (!DoProcessesMessages)
        return;
    if (!FStopwatch.IsRunning()) {
        FStopwatch.Start();
        return;
    }
    if (FStopwatch.ElapsedMilliseconds() > 500) {
        DoProcessesMessages();
        FStopwatch.Reset();
    }
}

void TOptiGeam::AfiseazaMesajOdata(const QString& AText)
{
    if (!DoShowMessage)
        return;
    if (!FMesajeAratate.insert(AText).second)
        return;
    DoShowMessage(AText);
}

void TOptiGeam::StergeIndicatorii()
{
    for (TDeOptimizat& p : DeOpti) {
        p.swFolosit = false;
        p.swMomentanExclus = false;
    }
    for (TPiesaLucru& p : FPiese) {
        p.Folosit = false;
        p.Exclus = false;
    }
    for (int i = 0; i < int(FPiese.size()); ++i)
        ActualizeazaDisponibila(i);
}

} // namespace vitralo
