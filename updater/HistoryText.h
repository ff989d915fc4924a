#pragma once

#include <QByteArray>
#include <QString>

namespace vitralo {

// The release history as text: a byte-order mark selects UTF-8 or UTF-16,
// otherwise the bytes are in the ANSI code page.
QString TextIstoric(const QByteArray& bytes);

} // namespace vitralo
