#pragma once
// The optimisation result object: the glass types of one optimisation with
// their pieces, stock, cut trees and statistics. One instance lives for the
// whole process; the optimisation window fills it, the engines write results
// into it, the stream, drawing and export read it.

#include "optimisation/model/GeamOpti.h"

#include <QString>

namespace vitralo {

class TOptiGeamBaza {
public:
    TOptiGeamBaza() = default;
    TOptiGeamBaza(const TOptiGeamBaza&) = delete;
    TOptiGeamBaza& operator=(const TOptiGeamBaza&) = delete;
    ~TOptiGeamBaza() { FreeListaGeamuri(); }

    ArrayOfTListaGeamuri ListaGeamuri;

    // Frees every glass type with its lists and trees and empties the list.
    void FreeListaGeamuri();
    // Frees the result of one glass type and zeroes its five main figures;
    // an index outside the list changes nothing.
    void FreeListaGeamuriOpti(int Pozitie);
    // Finds the glass type with exactly this code, or appends one with this
    // name and origin (an existing one keeps its own), and appends the piece.
    PDeOptimizat AdaugaGeamLaListaInit(const QString& Cod, const QString& Den, const QString& NumeCom,
        const QString& Descriere, int ANrCrt, int X, int Y, TSursaGeam ASursaGeam);
};

// True when a free rectangle of X x Y is waste: a side below AruncaXsauY, or
// both sides below AruncaXsiY. Otherwise it is a reusable offcut.
inline bool EsteRestPierdere(int AruncaXsauY, int AruncaXsiY, int X, int Y)
{
    return X < AruncaXsauY || Y < AruncaXsauY || (X < AruncaXsiY && Y < AruncaXsiY);
}

// The longest prefix of AText made of the digits 0 to 9.
QString CifreDeInceput(const QString& AText);

} // namespace vitralo
