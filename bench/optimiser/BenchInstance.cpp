#include "bench/optimiser/BenchInstance.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <stdexcept>

namespace vitralo::bench {

namespace {

std::vector<Dreptunghi> CitesteCsv(const QString& ACale)
{
    QFile f(ACale);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("cannot open " + ACale.toStdString());
    QTextStream in(&f);
    const QStringList antet = in.readLine().trimmed().split(QLatin1Char(','));
    const qsizetype cLatime = antet.indexOf(QStringLiteral("WIDTH"));
    const qsizetype cInaltime = antet.indexOf(QStringLiteral("HEIGHT"));
    const qsizetype cBucati = antet.indexOf(QStringLiteral("COPIES"));
    if (cLatime < 0 || cInaltime < 0)
        throw std::runtime_error("no WIDTH and HEIGHT columns in " + ACale.toStdString());
    std::vector<Dreptunghi> rezultat;
    int linie = 1;
    while (!in.atEnd()) {
        const QString text = in.readLine().trimmed();
        ++linie;
        if (text.isEmpty())
            continue;
        const QStringList campuri = text.split(QLatin1Char(','));
        auto numar = [&](qsizetype coloana) {
            bool ok = false;
            const int v = coloana < campuri.size() ? campuri[coloana].toInt(&ok) : 0;
            if (!ok || v < 0)
                throw std::runtime_error("bad number on line " + std::to_string(linie) + " of " + ACale.toStdString());
            return v;
        };
        Dreptunghi d;
        d.latime = numar(cLatime);
        d.inaltime = numar(cInaltime);
        d.bucati = cBucati >= 0 ? numar(cBucati) : 1;
        rezultat.push_back(d);
    }
    return rezultat;
}

} // namespace

std::int64_t Instanta::ArieTotalaPiese() const
{
    std::int64_t total = 0;
    for (const Dreptunghi& p : piese)
        total += std::int64_t(p.latime) * p.inaltime * p.bucati;
    return total;
}

std::int64_t Instanta::LimitaInferioara() const
{
    if (coli.empty())
        return 0;
    const std::int64_t arieColi = std::int64_t(coli[0].latime) * coli[0].inaltime;
    return (ArieTotalaPiese() + arieColi - 1) / arieColi;
}

Instanta CitesteInstanta(const QString& APrefix, const QString& ANume)
{
    Instanta inst;
    inst.nume = ANume;
    inst.piese = CitesteCsv(APrefix + QStringLiteral("_items.csv"));
    inst.coli = CitesteCsv(APrefix + QStringLiteral("_bins.csv"));
    return inst;
}

std::vector<QString> PrefixeleDin(const QString& AFolder)
{
    std::vector<QString> prefixe;
    QDirIterator it(AFolder, {QStringLiteral("*_items.csv")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString cale = it.next();
        prefixe.push_back(cale.left(cale.size() - qsizetype(sizeof("_items.csv") - 1)));
    }
    std::sort(prefixe.begin(), prefixe.end());
    return prefixe;
}

void AdaugaInstanta(TOptiGeamBaza& ABaza, const Instanta& AInstanta, const TSetariProfile& ASetari)
{
    int nr = 0;
    for (const Dreptunghi& p : AInstanta.piese)
        for (int i = 0; i < p.bucati; ++i) {
            ++nr;
            ABaza.AdaugaGeamLaListaInit(QStringLiteral("BENCH"), AInstanta.nume, AInstanta.nume, QString::number(nr),
                nr, p.latime, p.inaltime, TSursaGeam::sgStraturi);
        }
    for (TGeamOpti& g : ABaza.ListaGeamuri)
        if (g.Cod == QStringLiteral("BENCH")) {
            g.Setari = ASetari;
            g.StocColi = 1;
        }
}

TArrayOfTCoala ColiDin(const Instanta& AInstanta, bool ANelimitate)
{
    TArrayOfTCoala coli;
    int nr = 0;
    for (const Dreptunghi& c : AInstanta.coli) {
        TCoala coala;
        coala.X = c.latime;
        coala.Y = c.inaltime;
        coala.NrBuc = ANelimitate ? 1000000 : c.bucati;
        coala.CodCoala = QStringLiteral("S") + QString::number(++nr);
        coli.push_back(coala);
    }
    return coli;
}

} // namespace vitralo::bench
