// "Turomas": one .R01 file, a block per sheet; every step of the cut tree is a
// line with its depth's letter and its length in tenths of a millimetre, the
// pane it frees quoted after it.
#include "optimisation/export/ExportHandlers.h"

namespace vitralo {

namespace {

const QString Litere = QStringLiteral("XYZVWQRSTU");

class ScriereTuromas {
public:
    explicit ScriereTuromas(QString& text) : FText(text) { }

    void Nod(const TPasTaiere* nod, int d)
    {
        if (!nod || !nod->Geam)
            return;
        const TPasTaiere& n = *nod;
        const bool impar = d % 2 != 0;
        if (n.PrimaTaiere == TDirTaiere::dtVERT) {
            if (impar) {
                Potrivire(n, d);
                Nod(n.Rest1.get(), d);
            } else {
                Pas(d, n.Y, nullptr);
                Potrivire(n, d + 1);
                Nod(n.Rest1.get(), d + 1);
            }
        } else {
            if (!impar) {
                PotrivireH(n, d);
                Nod(n.Rest1.get(), d);
            } else {
                Pas(d, n.X, nullptr);
                PotrivireH(n, d + 1);
                Nod(n.Rest1.get(), d + 1);
            }
        }
    }

private:
    void Pas(int d, int v, const TDeOptimizat* geam)
    {
        if (d > Litere.size()) {
            AfiseazaMesajCNC(QStringLiteral("Capat de domeniu pentru CNC Turomas!"));
            return;
        }
        FText += Litere[d - 1] + QString::number(static_cast<long long>(v) * 10) + QStringLiteral(".000");
        if (geam) {
            QString crtFata = QString::number(geam->NrCrt) + QLatin1Char('-');
            if (!geam->Fata.isNull())
                crtFata += geam->Fata;
            auto camp = [](const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); };
            FText += QLatin1Char('*') + camp(QString(12, QLatin1Char(' '))) + QLatin1Char(',') +
                camp(geam->NumeCom.left(12)) + QLatin1Char(',') + camp(geam->NrComanda.left(12)) + QLatin1Char(',') +
                camp(crtFata.left(16)) + QLatin1Char(',') + camp(geam->Descriere.left(12));
        }
        FText += QStringLiteral("\r\n");
    }

    // The pane's width at depth a, and its height one deeper when shorter than the node.
    void Potrivire(const TPasTaiere& n, int a)
    {
        if (n.YGeam() < n.Y) {
            Pas(a, n.XGeam(), nullptr);
            Pas(a + 1, n.YGeam(), n.Geam.get());
            Nod(n.Rest2.get(), a + 1);
        } else {
            Pas(a, n.XGeam(), n.Geam.get());
        }
    }

    void PotrivireH(const TPasTaiere& n, int a)
    {
        if (n.XGeam() < n.X) {
            Pas(a, n.YGeam(), nullptr);
            Pas(a + 1, n.XGeam(), n.Geam.get());
            Nod(n.Rest2.get(), a + 1);
        } else {
            Pas(a, n.YGeam(), n.Geam.get());
        }
    }

    QString& FText;
};

} // namespace

void HandlerTuromas(const TContextComanda& AContext)
{
    const TGeamOpti& geam = AContext.Geam;
    const QString cale = AContext.Cale(NumeFisierOptimizare(geam) + QStringLiteral(".R01"));
    QString text;
    for (size_t i = 0; i < geam.Opti.size(); ++i) {
        const TOptimizat& coala = geam.Opti[i];
        text += QStringLiteral("\r\n\x02\r\n");
        text += QLatin1Char('P') + CuZerouri(static_cast<int>(i) + 1, 3) + QStringLiteral("\r\n");
        text += QStringLiteral("/\r\nN01\r\n");
        text += QLatin1Char('H') + QString::number(static_cast<long long>(coala.Y) * 10) + QStringLiteral("\r\n");
        text += QLatin1Char('L') + QString::number(static_cast<long long>(coala.X) * 10) + QStringLiteral("\r\n");
        text += QStringLiteral("MATERIAL:") + geam.Cod + QStringLiteral("\r\n");
        text += QStringLiteral("x0.000\r\ny0.000\r\n");
        ScriereTuromas(text).Nod(coala.PasTaiere.get(), 1);
        text += QStringLiteral("\x03\r\n\r\n\r\n\r\n");
    }
    ScrieText(cale, text);
    AContext.Fisiere += cale;
}

} // namespace vitralo
