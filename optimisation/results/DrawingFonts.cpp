#include "optimisation/results/DrawingFonts.h"

#include "platform/ini/MemIniFile.h"
#include "shared/product/CaleSetariIni.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace vitralo {
namespace {

const QString Sectiune = QStringLiteral("ListOpti");

int Scaleaza(int ASize, int DPI, int APpi)
{
    // Halves go to the even number; sizes typed into the ini cannot overflow.
    const double marime = std::nearbyint(static_cast<double>(std::int64_t(DPI) * ASize) / APpi);
    return static_cast<int>(std::clamp(marime, double(INT_MIN), double(INT_MAX)));
}

} // namespace

TFonturiDesen CitesteFonturiDesen(const QString& ACaleIni)
{
    TFonturiDesen f;
    if (ACaleIni.isEmpty())
        return f;
    const TMemIniFile ini(ACaleIni);
    f.FontDim.Name = ini.ReadString(Sectiune, QStringLiteral("FontDim_Name"), f.FontDim.Name);
    f.FontDim.Size = ini.ReadInteger(Sectiune, QStringLiteral("FontDim_Size"), f.FontDim.Size);
    f.FontDimRotit90 = ini.ReadBool(Sectiune, QStringLiteral("FFontDimRotit90"), f.FontDimRotit90);
    f.FontDesc.Name = ini.ReadString(Sectiune, QStringLiteral("FontDesc_Name"), f.FontDesc.Name);
    f.FontDesc.Size = ini.ReadInteger(Sectiune, QStringLiteral("FontDesc_Size"), f.FontDesc.Size);
    return f;
}

TFonturiDesen ScaleazaFonturi(TFonturiDesen AFonturi, int DPI, int ACanvasPixelsPerInch)
{
    if (ACanvasPixelsPerInch <= 0)
        return AFonturi;
    AFonturi.FontDim.Size = Scaleaza(AFonturi.FontDim.Size, DPI, ACanvasPixelsPerInch);
    AFonturi.FontDesc.Size = Scaleaza(AFonturi.FontDesc.Size, DPI, ACanvasPixelsPerInch);
    return AFonturi;
}

TFonturiDesen IncarcaFonturi(int ACanvasPixelsPerInch, int DPI)
{
    return ScaleazaFonturi(CitesteFonturiDesen(CaleSetariIni), DPI, ACanvasPixelsPerInch);
}

} // namespace vitralo
