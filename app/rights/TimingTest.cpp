#include "app/rights/TimingTest.h"

#include <cmath>
#include <limits>

namespace vitralo {

namespace {

class TGeneratorTest {
public:
    explicit TGeneratorTest(std::uint32_t seed) : FX(seed) { }
    int Next(std::uint32_t n)
    {
        FX = FX * 134775813u + 1u;
        return static_cast<int>((static_cast<std::uint64_t>(FX) * n) >> 32);
    }

private:
    std::uint32_t FX;
};

} // namespace

std::vector<TPiesaTest> PieseTestTimp()
{
    TGeneratorTest generator(1000);
    std::vector<TPiesaTest> piese(200);
    for (TPiesaTest& piesa : piese) {
        piesa.X = generator.Next(1000) + 500;
        piesa.Y = generator.Next(1000) + 500;
    }
    return piese;
}

std::optional<int> TimpOptimPropus(std::int64_t suma, std::int64_t apeluri)
{
    if (apeluri <= 0 || suma <= 0)
        return std::nullopt;
    const double medie = static_cast<double>(suma) / static_cast<double>(apeluri);
    const double v = std::nearbyint(1000000.0 / medie * 480.0);
    if (!std::isfinite(v))
        return std::numeric_limits<int>::max();
    if (v < 1)
        return 1;
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

QString MesajTimpOptim(int milisecunde)
{
    return QStringLiteral("Timp optim pentru o coala: ") + QString::number(milisecunde) +
        QStringLiteral(" ms\rOptimizarea este mai buna pentru timpi mai mari.\rPuteti incerca chiar si valori de 5 "
                       "sau 10 ori mai mari.");
}

} // namespace vitralo
