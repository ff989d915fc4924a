#pragma once

#include <QString>

namespace vitralo {

// A text as a column of `width` characters holds it on every server: without
// NUL characters (PostgreSQL refuses them) and cut to at most `width`
// characters, counted as the servers count them (a character outside the
// basic plane is one, never split in half). A width of 0 or less cuts nothing.
struct TTextColoana {
    QString Text;
    bool Taiat = false; // characters beyond the width were dropped
};
TTextColoana TextPentruColoana(const QString& text, int width);

} // namespace vitralo
