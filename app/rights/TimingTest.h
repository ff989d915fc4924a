#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace vitralo {

// The processor timing test: the same 200 panes at every run, optimised in
// the optimisation window's timing mode, whose layout counts propose a
// cutting time per sheet.

struct TPiesaTest {
    int X = 0;
    int Y = 0;
};

// The 200 test panes: X and Y from 500 to 1499, drawn from the linear
// congruential generator seeded with 1000 (x := x * 134775813 + 1 mod 2^32,
// a draw below n is the upper half of x * n).
std::vector<TPiesaTest> PieseTestTimp();

// The proposed time per sheet in milliseconds from the layouts counted over
// `apeluri` counted hook calls (their sum is `suma`): 1,000,000 / (suma /
// apeluri) x 480, halves to
// even. Nothing when nothing was counted; kept within 1 .. 2^31 - 1.
std::optional<int> TimpOptimPropus(std::int64_t suma, std::int64_t apeluri);

// "Timp optim pentru o coala: " ... with its two advice lines.
QString MesajTimpOptim(int milisecunde);

inline const QString MesajInainteDeTest =
    QStringLiteral("Urmeaza un test. Opriti orice program care consuma din resursele microprocesorului!");

} // namespace vitralo
