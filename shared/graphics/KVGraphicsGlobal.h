#pragma once
// The companion that facades of one process share: it owns the font cache of
// the bitmap back-end.
#include "shared/graphics/Img32FontManager.h"

namespace vitralo {

class TKVGraphicsGlobal {
public:
    TImg32FontManager& Img32FontManager() { return FImg32FontManager; }

private:
    TImg32FontManager FImg32FontManager;
};

} // namespace vitralo
