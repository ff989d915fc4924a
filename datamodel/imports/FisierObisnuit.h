#pragma once

#include <QString>

namespace vitralo {

// Whether the path names a regular file (a link is followed). Reading a FIFO,
// a device or a socket may block for ever or never end, so what comes from
// outside is read only when this holds.
bool EsteFisierObisnuit(const QString& path);

} // namespace vitralo
