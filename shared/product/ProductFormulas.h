#pragma once

#include <QString>

#include <cstdint>

namespace vitralo {

// Quantity of a filling material for one pane of width x height mm, by the
// article's unit code: "S" square metres, "P" metres of perimeter (both with
// the loss percent added), "buc" one piece; any other code (compared exactly)
// gives 0.
double QuantityPerUnitCode(const QString& unitCode, int32_t width, int32_t height, double lossPercent);

// price · (1 − discount/100) · (1 + duty/100) · (1 + other/100).
double PriceWithTaxes(double price, double discountPercent, double dutyPercent, double otherPercent);

// The smallest integer not below x / divisor. Throws EInvalidOp for a zero
// divisor and EIntOverflow when the result leaves 32 bits.
int32_t CeilDiv(int32_t divisor, double x);

// Area in square metres times x.
double AreaTimes(int32_t width, int32_t height, double x);

// Perimeter in metres times x, rounded half to even. Throws EIntOverflow when
// the result leaves 32 bits.
int32_t PerimeterCount(int32_t width, int32_t height, double x);

// Perimeter in metres times x.
double PerimeterTimes(int32_t width, int32_t height, double x);

// (perimeter − deduction) in metres, plus the loss percent.
double PerimeterWithLoss(int32_t width, int32_t height, int32_t deduction, double lossPercent);

// Price of the pieces of one insulating-glass pane, billed at least the
// minimum area per piece.
struct TPanePrice {
    double BilledArea = 0; // m², all pieces
    double Value = 0; // all pieces
    bool Valid = false; // false when the pane has no positive area
};

// An irregular shape adds the percent surcharge to the unit price and the
// fixed surcharge once per piece.
TPanePrice PanePriceMinArea(int32_t width, int32_t height, int32_t count, bool irregular, double pricePerSquareMetre,
    double minArea, double surchargePercent, double fixedSurcharge);

} // namespace vitralo
