#pragma once
// Prepared fonts of the bitmap back-end, one per name, pixel height and style,
// kept for the life of the manager.
#include "platform/canvas/CanvasTypes.h"

#include <QFont>
#include <QString>

#include <memory>
#include <vector>

namespace vitralo {

// The bitmap back-end's own style set: bold, italic, underline (no strike-out).
enum TImg32FontStyle : unsigned { img32fsBold = 1, img32fsItalic = 2, img32fsUnderline = 4 };
using TImg32FontStyles = unsigned;

struct TFontCacheRec {
    QFont FontCache;
    QString FontName;
    int FontHeight = 0; // negative pixel height
    TImg32FontStyles FontStyle = 0;
    bool Valid = false; // the name is a font family of this system
};

class TImg32FontManager {
public:
    // The font for a point size at a resolution; the first request of a
    // name, height and style makes the entry, later ones share it.
    const TFontCacheRec& GetFontCache(
        const QString& AFontName, int AFontSize, TImg32FontStyles AFontStyle, int ACanvasDPI);
    int Count() const { return static_cast<int>(FFontCacheList.size()); }

private:
    std::vector<std::unique_ptr<TFontCacheRec>> FFontCacheList;
    QString FLastLoadedFontName;
    bool FLastLoadedValid = false;
};

} // namespace vitralo
