#include "shared/graphics/Img32FontManager.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <cmath>

namespace vitralo {

namespace {

// Families the system knows, directly or through a metric-compatible alias
// (an alias resolves to another family than a name nobody knows).
bool familyKnown(const QString& name)
{
    if (name.isEmpty())
        return false;
    if (QFontDatabase::hasFamily(name))
        return true;
    const QString unknown = QFontInfo(QFont(QStringLiteral("Vitralo No Such Family"))).family();
    return QFontInfo(QFont(name)).family() != unknown;
}

} // namespace

const TFontCacheRec& TImg32FontManager::GetFontCache(
    const QString& AFontName, int AFontSize, TImg32FontStyles AFontStyle, int ACanvasDPI)
{
    const int h = static_cast<int>(std::nearbyint(ACanvasDPI / 96.0 * AFontSize));
    // Points to pixels at 96 per inch, kept negative as a cell height.
    const int pixelHeight = h > 0 ? -static_cast<int>(std::nearbyint(h * 96.0 / 72.0)) : h;
    for (const auto& entry : FFontCacheList)
        if (entry->FontName == AFontName && entry->FontHeight == pixelHeight && entry->FontStyle == AFontStyle)
            return *entry;
    if (AFontName != FLastLoadedFontName) {
        FLastLoadedFontName = AFontName;
        FLastLoadedValid = familyKnown(AFontName);
    }
    auto entry = std::make_unique<TFontCacheRec>();
    entry->FontName = AFontName;
    entry->FontHeight = pixelHeight;
    entry->FontStyle = AFontStyle;
    entry->Valid = FLastLoadedValid;
    QFont font(AFontName);
    font.setPixelSize(std::max(1, std::abs(pixelHeight)));
    font.setBold(AFontStyle & img32fsBold);
    font.setItalic(AFontStyle & img32fsItalic);
    font.setUnderline(AFontStyle & img32fsUnderline);
    font.setKerning(false);
    entry->FontCache = font;
    FFontCacheList.push_back(std::move(entry));
    return *FFontCacheList.back();
}

} // namespace vitralo
