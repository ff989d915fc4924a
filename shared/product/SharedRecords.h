#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace vitralo {

// One order of the main window's order lists.
struct TFisiere {
    int64_t IDCom = 0; // order key
    QString Fisier; // its file or order name
    QString CodIntern; // internal code
    bool Ales = false; // ticked
};
using TArrayOfFisiere = std::vector<TFisiere>;

// The product line a consumption formula is evaluated for.
struct TProdus {
    QString CodInternCom; // the order's internal code
    QString Cod; // article code
    QString Descriere;
    int32_t Cantitate = 0; // count of pieces
    double Suprafata = 0; // area in square metres
};

// A glass or spacer article of the main window's code lists.
struct TGeamDist {
    QString Cod;
    QString Denumire;
    double Grosime = 0; // thickness in mm
};
using ArrayOf_TGeamDist = std::vector<TGeamDist>;

} // namespace vitralo
