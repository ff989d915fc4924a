#include "shared/product/OptimizerVariantNames.h"

namespace vitralo {

const QStringList& OptimizerVariantNames()
{
    static const QStringList names {
        QStringLiteral("Clasic"), QStringLiteral("Beam (nou)"), QStringLiteral("Ambele - pastreaza cel mai bun")};
    return names;
}

} // namespace vitralo
