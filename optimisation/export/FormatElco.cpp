// "Picola ELCO EM19": a list file and one file per sheet of value lines
// ("Z 1250.00") and end lines ("EZ"). An end line replaces an end line just
// written, and a value line replaces the end line of its own letter.
#include "optimisation/export/ExportHandlers.h"

namespace vitralo {

namespace {

class ScriereElco {
public:
    void Linie(const QString& text)
    {
        FLinii << text;
        FUltimaSfarsit = 0;
    }

    void Valoare(char litera, int v)
    {
        if (FUltimaSfarsit == litera)
            FLinii.removeLast();
        FLinii << QString(QLatin1Char(litera)) + QLatin1Char(' ') + QString::number(v) + QStringLiteral(".00");
        FUltimaSfarsit = 0;
    }

    void Sfarsit(char litera)
    {
        if (FUltimaSfarsit != 0)
            FLinii.removeLast();
        FLinii << QStringLiteral("E") + QLatin1Char(litera);
        FUltimaSfarsit = litera;
    }

    void Incheie()
    {
        if (FUltimaSfarsit != 0)
            FLinii.removeLast();
        FLinii << QStringLiteral("END");
    }

    QString Text() const { return FLinii.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"); }

    void Nod(const TPasTaiere* nod, char etapa)
    {
        if (!nod || !nod->Geam)
            return;
        const TPasTaiere& n = *nod;
        const int w = n.XGeam();
        const int h = n.YGeam();
        bool rest1 = false, rest2 = false, mesaj = false;
        auto mergi = [&](bool& parcurs, const TPasTaiere* copil, char litera) {
            parcurs = true;
            Nod(copil, litera);
        };
        if (n.PrimaTaiere == TDirTaiere::dtVERT) {
            if (etapa == 'X' || etapa == 'Y' || etapa == 'Z') {
                const char prima = etapa == 'X' ? 'X' : 'Z';
                const char doua = etapa == 'X' ? 'Y' : 'V';
                if (w < n.X)
                    Valoare(prima, w);
                if (h < n.Y) {
                    Valoare(doua, h);
                    Sfarsit(doua);
                    mergi(rest2, n.Rest2.get(), doua);
                }
                if (w < n.X) {
                    Sfarsit(prima);
                    mergi(rest1, n.Rest1.get(), prima);
                }
            } else {
                if (w < n.X)
                    Valoare('W', w);
                if (h < n.Y)
                    mesaj = true;
            }
        } else if (etapa == 'W') {
            mesaj = true;
        } else {
            const bool primaEtapa = etapa == 'X' || etapa == 'Y';
            const char linie = primaEtapa ? 'Y' : 'V';
            if (h < n.Y) {
                Valoare(linie, h);
                if (w < n.X) {
                    Valoare(primaEtapa ? 'Z' : 'W', w);
                    if (primaEtapa)
                        Sfarsit('Z');
                    mergi(rest2, n.Rest2.get(), primaEtapa ? 'Z' : 'W');
                }
                Sfarsit(linie);
                mergi(rest1, n.Rest1.get(), linie);
            } else if (w < n.X) {
                const char sfarsit = primaEtapa ? 'X' : 'Z';
                Valoare(etapa == 'X' || etapa == 'Z' ? etapa : (etapa == 'Y' ? 'Z' : 'W'), w);
                Sfarsit(sfarsit);
                mergi(rest2, n.Rest2.get(), sfarsit);
            }
        }
        // A branch this format cannot hold is never dropped without a word.
        if (!mesaj && ((!rest1 && AreGeamuri(n.Rest1.get())) || (!rest2 && AreGeamuri(n.Rest2.get()))))
            mesaj = true;
        if (mesaj)
            AfiseazaMesajCNC(CapatDeDomeniu);
    }

private:
    QStringList FLinii;
    char FUltimaSfarsit = 0; // letter of the end line written last, 0 after any other line
};

} // namespace

void HandlerELCO(const TContextComanda& AContext)
{
    const TGeamOpti& geam = AContext.Geam;
    const QString numar = QString::number(geam.NrOpti);
    const QString caleLista = AContext.Cale(numar + QStringLiteral(".LST"));
    // The list names the sheets' programs, so it replaces the old one only
    // once every program was written.
    QString lista;
    AContext.Fisiere += caleLista;
    for (size_t i = 0; i < geam.Opti.size(); ++i) {
        const TOptimizat& coala = geam.Opti[i];
        const QString nume = numar + QLatin1Char('-') + QString::number(i);
        const QString cale = AContext.Cale(nume + QStringLiteral(".PLC"));
        ScriereElco scriere;
        scriere.Linie(QLatin1Char('L') + QString::number(coala.X) + QStringLiteral(".00"));
        scriere.Linie(QLatin1Char('H') + QString::number(coala.Y) + QStringLiteral(".00"));
        scriere.Linie(QStringLiteral("N01"));
        scriere.Sfarsit('X');
        scriere.Nod(coala.PasTaiere.get(), 'X');
        scriere.Incheie();
        ScrieText(cale, scriere.Text());
        lista += nume + QStringLiteral("\r\n");
        AContext.Fisiere += QStringLiteral("\r\n") + cale;
    }
    ScrieText(caleLista, lista);
}

} // namespace vitralo
