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
        FNodX = X;
        FNodY = Y;
        FLatMin = ALatMin;
        if (FRanduri.empty())
            return;
        FLatime = Cod(X - ALatMin) >> 1;
        FEgalLatime = Egal(X);
        FInaltime = Cod(Y - ALatMin) >> 1;
        FEgalInaltime = Egal(Y);
    }

    // The pieces of word w that fit the node straight, and turned.
    std::uint64_t Drepte(std::size_t w) const
    {
        if (FRanduri.empty())
            return CautaInCuvant(w, false);
        return (Rand(FLeX, FLatime, w) | Rand(FEgX, FEgalLatime, w)) &
            (Rand(FLeY, FInaltime, w) | Rand(FEgY, FEgalInaltime, w));
    }
    std::uint64_t Intoarse(std::size_t w) const
    {
        if (FRanduri.empty())
            return CautaInCuvant(w, true);
        return (Rand(FLeY, FLatime, w) | Rand(FEgY, FEgalLatime, w)) &
            (Rand(FLeX, FInaltime, w) | Rand(FEgX, FEgalInaltime, w));
    }

private:
    std::uint64_t Rand(std::size_t ATabel, std::size_t ARand, std::size_t w) const
    {
        return FRanduri[ATabel + ARand * FCuvinte + w];
    }
    // Twice the count of the values V at most v, plus 1 when v is in V.
    std::size_t Cod(int v) const
    {
        if (v >= 0 && std::size_t(v) < FCodDirect.size())
            return FCodDirect[std::size_t(v)];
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
    // The node: rows for X - L, X, Y - L, Y.
    std::size_t FLatime = 0, FEgalLatime = 0, FInaltime = 0, FEgalInaltime = 0;
    int FNodX = 0, FNodY = 0, FLatMin = 0;
};

} // namespace vitralo
