#pragma once

// TODO(merge): the result model's own headers replace this stand-in once they
// land; it repeats only what the export reads, under the same names.

#include <QChar>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace vitralo {

enum class TDirTaiere : std::uint8_t { dtORIZ, dtVERT };

struct TDeOptimizat {
    int X = 0;
    int Y = 0;
    QString NumeCom;
    QString Descriere;
    QString NrComanda;
    int NrCrt = 0;
    QChar Fata;
};

struct TSetariProfile {
    bool SlefuireLowE = false;
};

struct TPasTaiere {
    int X = 0;
    int Y = 0;
    int CodRest = 0;
    std::unique_ptr<TDeOptimizat> Geam;
    bool Rotit = false;
    TDirTaiere PrimaTaiere = TDirTaiere::dtORIZ;
    std::unique_ptr<TPasTaiere> Rest1;
    std::unique_ptr<TPasTaiere> Rest2;
    int NrPas = 0;

    int XGeam() const { return Rotit ? Geam->Y : Geam->X; }
    int YGeam() const { return Rotit ? Geam->X : Geam->Y; }
};

struct TOptimizat {
    int X = 0;
    int Y = 0;
    int CodRest = 0;
    bool Coala = false;
    QString CodCoala;
    std::unique_ptr<TPasTaiere> PasTaiere;
};
using TListaOptimizata = std::vector<TOptimizat>;

struct TGeamOpti {
    QString Cod;
    double Grosime = 0.0;
    TSetariProfile Setari;
    TListaOptimizata Opti;
    int NrOpti = 0;
};

}  // namespace vitralo
