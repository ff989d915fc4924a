#include "datamodel/imports/FisierObisnuit.h"

#include <QFile>

#include <sys/stat.h>

namespace vitralo {

bool EsteFisierObisnuit(const QString& path)
{
    struct stat info { };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace vitralo
