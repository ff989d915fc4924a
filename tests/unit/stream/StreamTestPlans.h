#pragma once
// A small cutting plan in memory and the same plan as a record description.

#include "RecordBuilder.h"

#include "optimisation/model/GeamOpti.h"

#include <gtest/gtest.h>

namespace vitralo::testing {

// Two used rectangles: a sheet with two panes and three leaves, and an
// offcut with no pane (a one-node tree).
TGeamOpti PlanExemplu();
// The record of PlanExemplu as version nr writes it (fields the version lacks
// left out).
InregistrareDesc DescExemplu(int nr);

// A glass type unlike the example, with fields that no record stores.
TGeamOpti TintaDiferita();

// Stored fields of a glass type plus the lists a read clears; equal
// snapshots mean the read left the glass type as it was.
QByteArray Instantaneu(TGeamOpti& g);

void ExpectPanouriEgale(const TDeOptimizat& a, const TDeOptimizat& b);
void ExpectArboriEgali(const TPasTaiere* a, const TPasTaiere* b);
void ExpectPlanuriEgale(const TGeamOpti& a, const TGeamOpti& b);

} // namespace vitralo::testing
