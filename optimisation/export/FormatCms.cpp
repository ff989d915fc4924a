// "CMS": one G-code file per sheet, each cut a move with the head up, the
// head turned to the cut's direction, then a cutting move.
#include "optimisation/export/CutLines.h"
#include "optimisation/export/ExportHandlers.h"

namespace vitralo {

void HandlerCMS(const TContextComanda& AContext)
{
    const TGeamOpti& geam = AContext.Geam;
    const QString numar = QString::number(geam.NrOpti);
    for (size_t i = 0; i < geam.Opti.size(); ++i) {
        const QString cale = AContext.Cale(numar + QLatin1Char('N') + QString::number(i) + QStringLiteral(".MPF"));
        TArrayOfTLinie linii;
        LiniiTaiereOrdonate(geam.Opti[i], linii, true);
        QString text = QStringLiteral("TRANS\r\nG54\r\nF100000\r\n");
        long long a = 30;
        auto n = [&](long long v) { return QLatin1Char('N') + QString::number(v); };
        for (const TLinie& l : linii) {
            const QString unghi = l.DirTaiere == TDirTaiere::dtVERT ? QStringLiteral("90") : QStringLiteral("0");
            text += n(a) + QStringLiteral(" M93\r\n");
            text += n(a + 10) + QStringLiteral(" X") + QString::number(l.X1) + QStringLiteral(" Y") +
                QString::number(l.Y1) + QStringLiteral(" C") + unghi + QStringLiteral(" G0\r\n");
            text += n(a + 20) + QStringLiteral(" M92\r\n");
            text += n(a + 30) + QStringLiteral(" X") + QString::number(l.X2) + QStringLiteral(" Y") +
                QString::number(l.Y2) + QStringLiteral(" G1\r\n");
            a += 40;
        }
        text += n(a) + QStringLiteral(" M93\r\n");
        text += n(a + 10) + QStringLiteral(" G53 X0 Y0 C0 G0\r\n");
        text += n(a + 20) + QStringLiteral(" M30\r\n");
        ScrieText(cale, text);
        AContext.Fisiere += QStringLiteral("\r\n") + cale;
    }
}

} // namespace vitralo
