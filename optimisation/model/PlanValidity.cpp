#include "optimisation/model/PlanValidity.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <map>

namespace vitralo {

namespace {

struct TPanou {
    int x, y, w, h;
};

std::string Dim(int X, int Y) { return std::to_string(X) + "x" + std::to_string(Y); }

// The identity of a requested piece; with turning allowed the optimiser
// stores it with the long side along X.
QString Identitate(const TDeOptimizat& p, bool ARotire)
{
    const int a = ARotire ? std::max(p.X, p.Y) : p.X;
    const int b = ARotire ? std::min(p.X, p.Y) : p.Y;
    return QStringList {QString::number(a), QString::number(b), p.NumeCom, p.Descriere, p.Descriere2, p.DenTermopan,
        p.NrComanda, QString::number(p.NrCrt), QString(p.Fata)}
        .join(QChar(0x1f));
}

class TVerificator {
public:
    TVerificator(const TGeamOpti& AGeam, int ANivelMax)
        : FKerf(int(std::ceil(AGeam.Setari.GrosimeDisc))),
          FLatMin(AGeam.Setari.LatMinTaiere),
          FRotire(AGeam.Setari.Rotire),
          FNivelMax(ANivelMax)
    {
        for (std::size_t i = 0; i < AGeam.ListaInit.size(); ++i)
            FCerute.emplace(Identitate(AGeam.ListaInit[i], FRotire), int(i));
    }

    void Dreptunghi(const TOptimizat& AOpt, std::size_t ANr)
    {
        FLoc = (AOpt.Coala ? "sheet " : "offcut ") + std::to_string(ANr + 1) + ": ";
        const TPasTaiere* r = AOpt.PasTaiere.get();
        if (r == nullptr) {
            Eroare("no cut tree");
            return;
        }
        if (r->X != AOpt.X || r->Y != AOpt.Y)
            Eroare("root " + Dim(r->X, r->Y) + " on stock of " + Dim(AOpt.X, AOpt.Y));
        FPanouri.clear();
        Nod(r, 0, 0, 1, TDirTaiere::dtVERT);
        for (const TPanou& p : FPanouri)
            if (p.x < 0 || p.y < 0 || p.x + p.w > AOpt.X || p.y + p.h > AOpt.Y)
                Eroare("pane " + Dim(p.w, p.h) + " at " + Dim(p.x, p.y) + " outside " + Dim(AOpt.X, AOpt.Y));
        for (std::size_t i = 0; i < FPanouri.size(); ++i)
            for (std::size_t j = i + 1; j < FPanouri.size(); ++j) {
                const TPanou& a = FPanouri[i];
                const TPanou& b = FPanouri[j];
                const bool despartite = a.x + a.w + FKerf <= b.x || b.x + b.w + FKerf <= a.x ||
                    a.y + a.h + FKerf <= b.y || b.y + b.h + FKerf <= a.y;
                if (!despartite)
                    Eroare("panes at " + Dim(a.x, a.y) + " and " + Dim(b.x, b.y) + " closer than the kerf");
            }
    }

    TVerificarePlan Rezultat()
    {
        for (const auto& [cheie, index] : FCerute)
            FRezultat.Neplasate.push_back(index);
        std::sort(FRezultat.Neplasate.begin(), FRezultat.Neplasate.end());
        return std::move(FRezultat);
    }

private:
    void Eroare(const std::string& AText) { FRezultat.Erori.push_back(FLoc + AText); }

    // N lies at (x, y); L is its stage and ADirAnte the direction of the cut
    // that made it.
    void Nod(const TPasTaiere* N, int x, int y, int L, TDirTaiere ADirAnte)
    {
        if (!N->Geam)
            return;
        ++FRezultat.Plasate;
        const int w = N->XGeam();
        const int h = N->YGeam();
        const std::string unde = "pane " + Dim(w, h) + " at " + Dim(x, y);
        if (N->Rotit && !FRotire)
            Eroare(unde + " turned with turning off");
        if (!((N->X - FLatMin >= w || N->X == w) && (N->Y - FLatMin >= h || N->Y == h)))
            Eroare(unde + " does not fit its node " + Dim(N->X, N->Y));
        FPanouri.push_back({x, y, w, h});
        const auto cerut = FCerute.find(Identitate(*N->Geam, FRotire));
        if (cerut == FCerute.end())
            Eroare(unde + " is no requested piece left");
        else
            FCerute.erase(cerut);

        // The first cut continues the stage of the node when it runs the same
        // way as the cut that made it; the cut that frees the pane is one
        // stage further. A cut along the node's edge cuts nothing.
        const bool vertical = N->PrimaTaiere == TDirTaiere::dtVERT;
        const int etapa1 = N->PrimaTaiere == ADirAnte ? L : L + 1;
        const int etapa2 = etapa1 + 1;
        const bool taie1 = vertical ? w < N->X : h < N->Y;
        const bool taie2 = vertical ? h < N->Y : w < N->X;
        if (FNivelMax > 0 && ((taie1 && etapa1 > FNivelMax) || (taie2 && etapa2 > FNivelMax)))
            Eroare(unde + " needs stage " + std::to_string(taie2 ? etapa2 : etapa1) + " over the limit " +
                std::to_string(FNivelMax));

        const int k = FKerf;
        struct TRest {
            const TPasTaiere* n;
            int x, y, X, Y;
            TDirTaiere dir;
            int etapa;
            const char* nume;
        };
        TRest resturi[2];
        if (vertical) {
            resturi[0] = {N->Rest1.get(), x + w + k, y, N->X - w - k, N->Y, TDirTaiere::dtVERT, etapa1, "Rest1"};
            resturi[1] = {N->Rest2.get(), x, y + h + k, w, N->Y - h - k, TDirTaiere::dtORIZ, etapa2, "Rest2"};
        } else {
            resturi[0] = {N->Rest1.get(), x, y + h + k, N->X, N->Y - h - k, TDirTaiere::dtORIZ, etapa1, "Rest1"};
            resturi[1] = {N->Rest2.get(), x + w + k, y, N->X - w - k, h, TDirTaiere::dtVERT, etapa2, "Rest2"};
        }
        for (const TRest& r : resturi) {
            if (r.n == nullptr) {
                Eroare(unde + " has no " + r.nume);
                continue;
            }
            if (r.n->X != r.X || r.n->Y != r.Y)
                Eroare(unde + ": " + r.nume + " " + Dim(r.n->X, r.n->Y) + " where the cut leaves " + Dim(r.X, r.Y));
            Nod(r.n, r.x, r.y, r.etapa, r.dir);
        }
    }

    const int FKerf;
    const int FLatMin;
    const bool FRotire;
    const int FNivelMax;
    std::multimap<QString, int> FCerute; // requested pieces not met yet
    std::vector<TPanou> FPanouri;
    std::string FLoc;
    TVerificarePlan FRezultat;
};

} // namespace

TVerificarePlan VerificaPlan(const TGeamOpti& AGeam, int ANivelMax)
{
    TVerificator v(AGeam, ANivelMax);
    for (std::size_t i = 0; i < AGeam.Opti.size(); ++i)
        v.Dreptunghi(AGeam.Opti[i], i);
    return v.Rezultat();
}

} // namespace vitralo
