// The bit sets of the pieces that fit a node must agree with the fit test
// piece by piece, on the table path and on the path of very long lists.

#include "optimisation/engine/PieceFitIndex.h"
#include "optimisation/engine/OptiGeam.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vitralo {
namespace {

bool Incape(int NX, int NY, int L, int w, int h) { return (NX - L >= w || NX == w) && (NY - L >= h || NY == h); }

void VerificaToateNodurile(const std::vector<int>& x, const std::vector<int>& y, const std::vector<int>& laturi)
{
    TIndexIncadrare index;
    index.Construieste(x, y);
    for (int L : {0, 20}) {
        for (int NX : laturi) {
            for (int NY : laturi) {
                index.PentruNod(NX, NY, L);
                for (std::size_t i = 0; i < x.size(); ++i) {
                    const std::uint64_t bit = std::uint64_t(1) << (i % 64);
                    ASSERT_EQ((index.Drepte(i / 64) & bit) != 0, Incape(NX, NY, L, x[i], y[i]))
                        << "piece " << i << " " << x[i] << "x" << y[i] << " in " << NX << "x" << NY << " L " << L;
                    ASSERT_EQ((index.Intoarse(i / 64) & bit) != 0, Incape(NX, NY, L, y[i], x[i]))
                        << "piece " << i << " turned " << y[i] << "x" << x[i] << " in " << NX << "x" << NY << " L "
                        << L;
                }
            }
        }
    }
}

TEST(PieceFitIndex, AgreesWithTheFitTestOnExactSidesNarrowStripsAndOddSizes)
{
    // 150 pieces (three words), repeated sizes, a zero side, sides equal to
    // the node's and one strip away from it.
    std::vector<int> x, y;
    std::uint32_t s = 7;
    for (int i = 0; i < 150; ++i) {
        s = s * 1103515245u + 12345u;
        x.push_back(i % 17 == 0 ? 500 : 100 + int((s >> 8) % 900));
        s = s * 1103515245u + 12345u;
        y.push_back(i % 13 == 0 ? 480 : int((s >> 8) % 700));
    }
    VerificaToateNodurile(x, y, {-5, 0, 99, 100, 480, 499, 500, 520, 521, 999, 1000, 1019, 1020, 3210, 2000000});
}

TEST(PieceFitIndex, VeryLongListsAndHugeSidesGiveTheSameAnswers)
{
    struct Caz {
        int piese; // sides beyond the direct rank table in every case
    };
    // 5000 distinct sizes: tested piece by piece; 20: rows ranked by search.
    for (const Caz c : {Caz {5000}, Caz {20}}) {
        std::vector<int> x, y;
        for (int i = 0; i < c.piese; ++i) {
            x.push_back(100 + i);
            y.push_back(i % 2 == 0 ? 3000000 - i : 50 + i);
        }
        VerificaToateNodurile(x, y, {99, 110, 150, 2600, 5099, 5100, 2999000, 2999990, 3000000});
    }
}

} // namespace
} // namespace vitralo
