#include "updater/UpdaterTexts.h"

namespace vitralo {

QString FormatS(const QString& pattern, const QString& value)
{
    QString result = pattern;
    const qsizetype at = result.indexOf("%s");
    return at < 0 ? result : result.replace(at, 2, value);
}

} // namespace vitralo
