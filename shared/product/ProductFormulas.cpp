#include "shared/product/ProductFormulas.h"

#include "platform/numerics/DelphiMath.h"
#include "shared/product/MessageTable.h"

namespace vitralo {

namespace {

// Perimeter in mm, kept wide so that large sizes do not wrap.
double PerimeterMm(int32_t width, int32_t height)
{
    return static_cast<double>(2 * static_cast<int64_t>(width) + 2 * static_cast<int64_t>(height));
}

} // namespace

double QuantityPerUnitCode(const QString& unitCode, int32_t width, int32_t height, double lossPercent)
{
    const double withLoss = 1 + lossPercent / 100;
    if (unitCode == MessageTable(49))
        return withLoss * width * height / 1000000;
    if (unitCode == MessageTable(50))
        return withLoss * PerimeterMm(width, height) / 1000;
    if (unitCode == MessageTable(51))
        return 1;
    return 0;
}

double PriceWithTaxes(double price, double discountPercent, double dutyPercent, double otherPercent)
{
    return price * (1 - discountPercent / 100) * (1 + dutyPercent / 100) * (1 + otherPercent / 100);
}

int32_t CeilDiv(int32_t divisor, double x)
{
    // A zero divisor gives an infinity or NaN, which Ceil refuses.
    return CheckedInt32(Ceil(x / divisor));
}

double AreaTimes(int32_t width, int32_t height, double x) { return static_cast<double>(width) * height * x / 1000000; }

int32_t PerimeterCount(int32_t width, int32_t height, double x)
{
    return CheckedInt32(Round(PerimeterTimes(width, height, x)));
}

double PerimeterTimes(int32_t width, int32_t height, double x) { return PerimeterMm(width, height) / 1000 * x; }

double PerimeterWithLoss(int32_t width, int32_t height, int32_t deduction, double lossPercent)
{
    return (PerimeterMm(width, height) - deduction) / 1000 * (1 + lossPercent / 100);
}

TPanePrice PanePriceMinArea(int32_t width, int32_t height, int32_t count, bool irregular, double pricePerSquareMetre,
    double minArea, double surchargePercent, double fixedSurcharge)
{
    TPanePrice result;
    const double area = static_cast<double>(width) * height / 1000000;
    if (!(area > 0))
        return result;
    const double billed = minArea > area ? minArea : area;
    double unit = pricePerSquareMetre;
    if (irregular) {
        unit = unit + unit * surchargePercent / 100;
        unit = unit + fixedSurcharge / billed;
    }
    result.BilledArea = count * billed;
    result.Value = unit * billed * count;
    result.Valid = true;
    return result;
}

} // namespace vitralo
