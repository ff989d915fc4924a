// "Euromec CutterNC": one .iso file; per sheet an optional low-E edge-deletion
// program, then the cutting program.
#include "optimisation/export/CutLines.h"
#include "optimisation/export/ExportHandlers.h"

namespace vitralo {

namespace {

struct TProgramEuromec {
    const char* prefix;
    const char* avans;
    const char* sfarsitTaiere;
    int deplasareX; // the edge-deletion tool sits this far from the cutting head
    bool margini;
};

constexpr TProgramEuromec Taiere {"LA", "F50", "M81", 0, false};
constexpr TProgramEuromec StergereMargini {"LE", "F20", "M84", 115, true};

QString Program(const TProgramEuromec& p, int indice, const TOptimizat& coala, const TArrayOfTLinie& linii)
{
    const long long b = p.deplasareX;
    auto nr = [](long long v) { return QString::number(v); };
    QString text =
        QStringLiteral("/$PG=") + QLatin1String(p.prefix) + CuZerouri(indice + 1, 3) + QStringLiteral("\r\n");
    text +=
        QStringLiteral("/$N1\r\n/X") + nr(coala.X) + QStringLiteral("\r\n/Y") + nr(coala.Y) + QStringLiteral("\r\n");
    text += QStringLiteral("N1 ") + QLatin1String(p.avans) + QStringLiteral("\r\n");
    long long n = 2;
    for (const TLinie& l : linii) {
        text += QLatin1Char('N') + nr(n) + QStringLiteral(" X") + nr(l.X1 - b) + QStringLiteral(" Y") + nr(l.Y1) +
            QStringLiteral(" M80\r\n");
        text += QLatin1Char('N') + nr(n + 1) + QStringLiteral(" X") + nr(l.X2 - b) + QStringLiteral(" Y") + nr(l.Y2) +
            QLatin1Char(' ') + QLatin1String(p.sfarsitTaiere) + QStringLiteral("\r\n");
        n += 2;
    }
    if (p.margini) {
        const long long X = coala.X;
        const long long Y = coala.Y;
        const struct {
            long long x, y;
            const char* cod;
        } blocuri[] = {{1 - b, 0, "M80"}, {X - 1 - b, 0, "M84"}, {1 - b, Y, "M80"}, {X - 1 - b, Y, "M84"},
            {X - b, 1, "M80"}, {X - b, Y - 1, "M84"}, {-b, 1, "M80"}, {-b, Y - 1, "M84"}};
        for (const auto& bloc : blocuri) {
            text += QStringLiteral("N%1 X%2 Y%3 %4\r\n").arg(nr(n), nr(bloc.x), nr(bloc.y), QLatin1String(bloc.cod));
            ++n;
        }
    }
    text += QLatin1Char('N') + nr(n) + QStringLiteral("M85X0Y0M80\r\n");
    text += QLatin1Char('N') + nr(n + 1) + QStringLiteral("M99M02\r\n");
    return text;
}

} // namespace

void HandlerEuromec(const TContextComanda& AContext)
{
    const TGeamOpti& geam = AContext.Geam;
    const QString cale = AContext.Cale(NumeFisierOptimizare(geam) + QStringLiteral(".iso"));
    QString text;
    for (size_t i = 0; i < geam.Opti.size(); ++i) {
        TArrayOfTLinie linii;
        LiniiTaiereOrdonate(geam.Opti[i], linii, true);
        if (geam.Setari.SlefuireLowE)
            text += Program(StergereMargini, static_cast<int>(i), geam.Opti[i], linii);
        text += Program(Taiere, static_cast<int>(i), geam.Opti[i], linii);
    }
    ScrieText(cale, text);
    AContext.Fisiere += QStringLiteral("\r\n") + cale;
}

} // namespace vitralo
