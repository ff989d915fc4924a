#pragma once

#include "datamodel/archive/DiscArhiva.h"

namespace vitralo::testing {

// A disk whose renames fail, or stop the program as a kill would, from a
// chosen call on, and whose free space is set by the test.
class DiscDeTest : public TDiscArhiva {
public:
    struct Oprire { }; // not an exception of the program: nothing handles it

    int EsuatDeLa = 0; // the first failing rename (1-based); 0: none fails
    int EsuatPanaLa = 0; // the last failing one; 0: every one after the first
    int OpritLa = 0; // the rename at which the program is killed; 0: never
    qint64 Liber = -2; // the free space; -2: the real disk's
    mutable int Apeluri = 0;

    bool Redenumeste(const QString& from, const QString& to) const override
    {
        ++Apeluri;
        if (OpritLa != 0 && Apeluri == OpritLa)
            throw Oprire {};
        if (EsuatDeLa != 0 && Apeluri >= EsuatDeLa && (EsuatPanaLa == 0 || Apeluri <= EsuatPanaLa))
            return false;
        return TDiscArhiva::Redenumeste(from, to);
    }
    qint64 SpatiuLiber(const QString& folder) const override
    {
        return Liber == -2 ? TDiscArhiva::SpatiuLiber(folder) : Liber;
    }
};

} // namespace vitralo::testing
