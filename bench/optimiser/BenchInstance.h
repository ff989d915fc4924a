#pragma once
// A bin-packing instance in the CSV form of the shared benchmark set:
// <prefix>_items.csv (ID,WIDTH,HEIGHT[,COPIES,...]) and <prefix>_bins.csv
// (ID,WIDTH,HEIGHT[,COPIES]), and the glass type and stock built from it.

#include "optimisation/model/OptiGeamBaza.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace vitralo::bench {

struct Dreptunghi {
    int latime = 0;
    int inaltime = 0;
    int bucati = 1;
};

struct Instanta {
    QString nume;
    std::vector<Dreptunghi> piese;
    std::vector<Dreptunghi> coli;
    std::int64_t ArieTotalaPiese() const;
    // ceil(pane area / area of the first sheet).
    std::int64_t LimitaInferioara() const;
};

// Reads <prefix>_items.csv and <prefix>_bins.csv; throws std::runtime_error
// with the file name on a missing file or a bad line.
Instanta CitesteInstanta(const QString& APrefix, const QString& ANume);

// Every instance prefix (the part before _items.csv) under AFolder, sorted.
std::vector<QString> PrefixeleDin(const QString& AFolder);

// A glass type "BENCH" with one piece per pane of the instance.
void AdaugaInstanta(TOptiGeamBaza& ABaza, const Instanta& AInstanta, const TSetariProfile& ASetari);

// The stock sheets of the instance; unlimited: a count no run uses up.
TArrayOfTCoala ColiDin(const Instanta& AInstanta, bool ANelimitate);

} // namespace vitralo::bench
