#pragma once

#include <QLocale>

#include <string>
#include <vector>

namespace vitralo::testing {

// The desktop locales the tests of dates run under: two whose own short date
// has a two-digit year (month first, and day first) and the Romanian one.
inline std::vector<QLocale> DesktopLocales()
{
    return {QLocale(QStringLiteral("en_US")), QLocale(QStringLiteral("de_DE")), QLocale(QStringLiteral("ro_RO"))};
}

inline std::string LocaleName(const QLocale& locale) { return locale.name().toStdString(); }

} // namespace vitralo::testing
