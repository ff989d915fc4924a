#include "datamodel/archive/DiscArhiva.h"

#include <QDir>
#include <QStorageInfo>

namespace vitralo {

bool TDiscArhiva::Redenumeste(const QString& from, const QString& to) const { return QDir().rename(from, to); }

qint64 TDiscArhiva::SpatiuLiber(const QString& folder) const
{
    const QStorageInfo storage(folder);
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

} // namespace vitralo
