#include "optimisation/engine/PieceFitIndex.h"

#include <algorithm>

namespace vitralo {

namespace {
// Beyond this many words in one table the rows would take more memory than
// the scan they save; the index then tests the pieces of the asked word.
constexpr std::size_t MaxCuvinteTabel = std::size_t(1) << 18;
// Sides up to this value are ranked through a direct table.
constexpr int MaxLatura = 1 << 20;
} // namespace

void TIndexIncadrare::Construieste(const std::vector<int>& AX, const std::vector<int>& AY)
{
    FNodPregatit = false;
    FX = AX;
    FY = AY;
    const std::size_t n = FX.size();
    FCuvinte = (n + 63) / 64;
    FValori.clear();
    FValori.insert(FValori.end(), FX.begin(), FX.end());
    FValori.insert(FValori.end(), FY.begin(), FY.end());
    std::sort(FValori.begin(), FValori.end());
    FValori.erase(std::unique(FValori.begin(), FValori.end()), FValori.end());

    FCodDirect.clear();
    if (!FValori.empty() && FValori.back() < MaxLatura && FValori.front() >= 0) {
        FCodDirect.assign(std::size_t(FValori.back()) + 1, 0);
        std::size_t r = 0;
        for (std::size_t v = 0; v < FCodDirect.size(); ++v) {
            while (r < FValori.size() && std::size_t(FValori[r]) <= v)
                ++r;
            const bool egal = r > 0 && std::size_t(FValori[r - 1]) == v;
            FCodDirect[v] = std::uint32_t(2 * r + (egal ? 1 : 0));
        }
    }

    FRanduri.clear();
    const std::size_t randuri = FValori.size() + 1;
    if (randuri * FCuvinte > MaxCuvinteTabel)
        return;
    const std::size_t tabel = randuri * FCuvinte;
    FLeX = 0;
    FEgX = tabel;
    FLeY = 2 * tabel;
    FEgY = 3 * tabel;
    FRanduri.assign(4 * tabel, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t bit = std::uint64_t(1) << (i % 64);
        FRanduri[FEgX + Egal(FX[i]) * FCuvinte + i / 64] |= bit;
        FRanduri[FEgY + Egal(FY[i]) * FCuvinte + i / 64] |= bit;
    }
    for (std::size_t r = 1; r < randuri; ++r)
        for (std::size_t w = 0; w < FCuvinte; ++w) {
            FRanduri[FLeX + r * FCuvinte + w] = FRanduri[FLeX + (r - 1) * FCuvinte + w] | Rand(FEgX, r, w);
            FRanduri[FLeY + r * FCuvinte + w] = FRanduri[FLeY + (r - 1) * FCuvinte + w] | Rand(FEgY, r, w);
        }
}

std::size_t TIndexIncadrare::CodCautat(int v) const
{
    const std::size_t r = std::size_t(std::upper_bound(FValori.begin(), FValori.end(), v) - FValori.begin());
    return 2 * r + (r > 0 && FValori[r - 1] == v ? 1 : 0);
}

std::uint64_t TIndexIncadrare::CautaInCuvant(std::size_t w, bool AIntors) const
{
    std::uint64_t biti = 0;
    const std::size_t sfarsit = std::min(FX.size(), (w + 1) * 64);
    for (std::size_t i = w * 64; i < sfarsit; ++i) {
        const int pw = AIntors ? FY[i] : FX[i];
        const int ph = AIntors ? FX[i] : FY[i];
        if ((FNodX - FLatMin >= pw || FNodX == pw) && (FNodY - FLatMin >= ph || FNodY == ph))
            biti |= std::uint64_t(1) << (i % 64);
    }
    return biti;
}

} // namespace vitralo
