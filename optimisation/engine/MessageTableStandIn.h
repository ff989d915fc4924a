#pragma once
// TODO(merge): stand-in for the product message table until it lands in
// shared/product; only the two texts the optimiser reads.

#include <QString>

namespace vitralo::engine_texts {

inline QString SolutiiInMs() { return QStringLiteral("Solutii in %d ms.:"); }
inline QString GeamDepasesteColile()
{
    return QStringLiteral("Geam %s depaseste dimensiunea colilor si este eliminat din optimizare!");
}

} // namespace vitralo::engine_texts
