#include "datamodel/schema/ColumnText.h"

namespace vitralo {

TTextColoana TextPentruColoana(const QString& text, int width)
{
    const QChar nul(u'\0');
    TTextColoana result {text, false};
    if (result.Text.contains(nul))
        result.Text.remove(nul);
    if (width <= 0 || result.Text.size() <= width)
        return result;
    qsizetype position = 0;
    for (int characters = 0; characters < width && position < result.Text.size(); ++characters) {
        const bool pair = result.Text[position].isHighSurrogate() && position + 1 < result.Text.size() &&
            result.Text[position + 1].isLowSurrogate();
        position += pair ? 2 : 1;
    }
    if (position < result.Text.size()) {
        result.Text.truncate(position);
        result.Taiat = true;
    }
    return result;
}

} // namespace vitralo
