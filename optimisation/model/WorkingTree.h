#pragma once
// Working records of the optimisers: the layout trees under construction and
// the stock offered to a run.
//
// Working trees are built and changed in place for every layout the search
// evaluates, so their nodes come from a TPasImpPool that lives as long as the
// engine: taking and returning a node never touches the heap once the pool
// has grown to the largest tree seen. Links between nodes are plain pointers
// into the pool; the pool owns every node.

#include "optimisation/model/Enumerations.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

namespace vitralo {

struct TPasImp {
    int X = 0;
    int Y = 0;
    int Poz = -1; // index of the placed piece in the optimiser's list; negative: free leaf
    bool Rotit = false;
    TDirTaiere PrimaTaiere = TDirTaiere::dtORIZ;
    TPasImp* Rest1 = nullptr;
    TPasImp* Rest2 = nullptr;
    int TipImp = 0; // placement variant being tried
    bool EsteCoala = false; // true only on the root of a sheet
    TDirTaiere DirTaiAnte = TDirTaiere::dtVERT; // direction of the cut that produced the node
    int NivelImbricare = 1; // cut stage, 1 at the root
    int X_Anterior = 0; // stored size of the piece most recently placed in the node
    int Y_Anterior = 0;
};
using PPasImp = TPasImp*;

// A stock rectangle with its working tree.
struct TImp {
    int X = 0;
    int Y = 0;
    bool Coala = false;
    PPasImp PasImp = nullptr;
};

// Stock sheet offered to the optimiser. Areas are 64-bit: sheet areas times
// the factors of the comparisons do not fit in 32 bits.
struct TCoala {
    int X = 0;
    int Y = 0;
    int NrBuc = 0; // pieces in stock
    QString CodCoala;
    std::int64_t SupUtil = 0; // used area of its layout
    std::int64_t SupCap = 0; // offcut area of its layout
    int NrCap = 0; // offcut count of its layout
    TImp Imp;
};
using TArrayOfTCoala = std::vector<TCoala>;

// Stock offcut offered to the optimiser.
struct TRest {
    int X = 0;
    int Y = 0;
    int CodRest = 0;
    int Vechime = 0; // age
    int NrBuc = 0;
    std::int64_t SupUtil = 0;
    std::int64_t SupCap = 0;
    int NrCap = 0;
    TImp Imp;
};
using TArrayOfTRest = std::vector<TRest>;

// Owner of working-tree nodes. Returned nodes are kept on a free list (linked
// through Rest1) and handed out again; the pool grows in blocks and only
// releases memory when destroyed.
class TPasImpPool {
public:
    TPasImpPool() = default;
    TPasImpPool(const TPasImpPool&) = delete;
    TPasImpPool& operator=(const TPasImpPool&) = delete;

    // A node with every field at its default (a free leaf without children).
    TPasImp* Aloca()
    {
        if (FLiber == nullptr)
            Creste();
        TPasImp* nod = FLiber;
        FLiber = nod->Rest1;
        *nod = TPasImp {};
        ++FFolosite;
        return nod;
    }

    // Returns one node (not its children).
    void Elibereaza(TPasImp* ANod)
    {
        ANod->Rest1 = FLiber;
        FLiber = ANod;
        --FFolosite;
    }

    // Nodes handed out and not returned.
    std::size_t Folosite() const { return FFolosite; }
    // Nodes the pool owns.
    std::size_t Capacitate() const { return FBlocuri.size() * MarimeBloc; }

private:
    static constexpr std::size_t MarimeBloc = 1024;
    void Creste();

    std::vector<std::unique_ptr<TPasImp[]>> FBlocuri;
    TPasImp* FLiber = nullptr;
    std::size_t FFolosite = 0;
};

// Frees the working tree under AImp.PasImp into APool and sets it to null. A
// node with a piece frees Rest1, Rest2, then itself; a free leaf only itself.
void FreeTImp(TImp& AImp, TPasImpPool& APool);
// Frees the subtree under ANod (null tolerated).
void FreeTPasImp(TPasImp* ANod, TPasImpPool& APool);
// Frees the working tree of every entry of a list of stock rectangles.
template <typename Intrare> void FreeTImpLista(std::vector<Intrare>& ALista, TPasImpPool& APool)
{
    for (Intrare& e : ALista)
        FreeTImp(e.Imp, APool);
}

// Owner, for one scope, of the working trees under some TImp records and
// under the entries of some lists of stock rectangles (TCoala, TRest): when
// the scope ends, whichever way, each tree still there goes back to the pool
// (FreeTImp, in the order given), so a routine with many ways out frees its
// trees in one place. The records stay where they are and may change in the
// scope; only the trees they hold at the end are freed.
template <typename... Surse> class TArboriDetinuti {
public:
    explicit TArboriDetinuti(TPasImpPool& APool, Surse&... ASurse) : FPool(APool), FSurse(ASurse...) { }
    TArboriDetinuti(const TArboriDetinuti&) = delete;
    TArboriDetinuti& operator=(const TArboriDetinuti&) = delete;
    ~TArboriDetinuti()
    {
        std::apply([this](auto&... s) { (Elibereaza(s), ...); }, FSurse);
    }

private:
    void Elibereaza(TImp& AImp) { FreeTImp(AImp, FPool); }
    template <typename Intrare> void Elibereaza(std::vector<Intrare>& ALista) { FreeTImpLista(ALista, FPool); }

    TPasImpPool& FPool;
    std::tuple<Surse&...> FSurse;
};

} // namespace vitralo
