#pragma once
// Which pieces of a list fit a node, as bit sets over the list (bit i % 64 of
// word i / 64 for piece i). The search asks for the first available piece
// that fits an empty node far more often than it places one; with these sets
// it finds it a word at a time instead of testing piece after piece.
//
// A pane of w x h fits a node of X x Y when each side is filled exactly or
// leaves at least the narrowest strip L: (w <= X - L or w = X) and
// (h <= Y - L or h = Y). Over the sorted distinct sides V of the pieces the
// index keeps, per value, the pieces whose X (or Y) is at most that value and
// those whose X (or Y) equals it; a node then needs four rows per direction.
// Very long lists fall back to testing the pieces of the asked word.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vitralo {

class TIndexIncadrare {
public:
    // Rebuilds the index for pieces of AX[i] x AY[i].
    void Construieste(const std::vector<int>& AX, const std::vector<int>& AY);

    // Sets the node the next questions are about.
    void PentruNod(int X, int Y, int ALatMin)
    {
        // The search asks about the same node many times over.
        if (FNodPregatit && X == FNodX && Y == FNodY && ALatMin == FLatMin)
            return;
        FNodPregatit = true;
        FNodX = X;
        FNodY = Y;
        FLatMin = ALatMin;
        if (FRanduri.empty())
            return;
        const std::size_t latime = Cod(X - ALatMin) >> 1;
        const std::size_t egalLatime = Egal(X);
        const std::size_t inaltime = Cod(Y - ALatMin) >> 1;
        const std::size_t egalInaltime = Egal(Y);
        FDrepte[0] = Rand(FLeX, latime);
        FDrepte[1] = Rand(FEgX, egalLatime);
        FDrepte[2] = Rand(FLeY, inaltime);
        FDrepte[3] = Rand(FEgY, egalInaltime);
        FIntoarse[0] = Rand(FLeY, latime);
        FIntoarse[1] = Rand(FEgY, egalLatime);
        FIntoarse[2] = Rand(FLeX, inaltime);
        FIntoarse[3] = Rand(FEgX, egalInaltime);
    }

    // The pieces of word w that fit the node straight, and turned.
    std::uint64_t Drepte(std::size_t w) const
    {
        if (FRanduri.empty())
            return CautaInCuvant(w, false);
        return (FDrepte[0][w] | FDrepte[1][w]) & (FDrepte[2][w] | FDrepte[3][w]);
    }
    std::uint64_t Intoarse(std::size_t w) const
    {
        if (FRanduri.empty())
            return CautaInCuvant(w, true);
        return (FIntoarse[0][w] | FIntoarse[1][w]) & (FIntoarse[2][w] | FIntoarse[3][w]);
    }

private:
    std::uint64_t Rand(std::size_t ATabel, std::size_t ARand, std::size_t w) const
    {
        return FRanduri[ATabel + ARand * FCuvinte + w];
    }
    const std::uint64_t* Rand(std::size_t ATabel, std::size_t ARand) const
    {
        return FRanduri.data() + ATabel + ARand * FCuvinte;
    }
    // Twice the count of the values V at most v, plus 1 when v is in V.
    std::size_t Cod(int v) const
    {
        if (!FCodDirect.empty()) {
            // The direct table covers every value from 0 to the largest side.
            if (v < 0)
                return 0;
            if (std::size_t(v) >= FCodDirect.size())
                return 2 * FValori.size();
            return FCodDirect[std::size_t(v)];
        }
        return CodCautat(v);
    }
    std::size_t CodCautat(int v) const;
    // 1 + the index of v in V; 0 when v is not a side of any piece.
    std::size_t Egal(int v) const
    {
        const std::size_t c = Cod(v);
        return (c & 1) != 0 ? c >> 1 : 0;
    }
    std::uint64_t CautaInCuvant(std::size_t w, bool AIntors) const;

    std::vector<int> FX, FY;
    std::vector<int> FValori; // V, sorted, distinct
    std::vector<std::uint32_t> FCodDirect; // Cod(v) for 0 <= v < size, when V is small enough
    std::size_t FCuvinte = 0;
    // Four tables of (|V| + 1) rows of FCuvinte words: X <= V[r - 1], X = V[r - 1],
    // the same for Y; row 0 is empty.
    std::vector<std::uint64_t> FRanduri;
    std::size_t FLeX = 0, FEgX = 0, FLeY = 0, FEgY = 0;
    // The node: the rows for X - L, X, Y - L, Y, as the straight and the
    // turned fit read them.
    const std::uint64_t* FDrepte[4] = {};
    const std::uint64_t* FIntoarse[4] = {};
    int FNodX = 0, FNodY = 0, FLatMin = 0;
    bool FNodPregatit = false;
};

} // namespace vitralo
