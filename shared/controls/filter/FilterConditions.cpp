#include "shared/controls/filter/FilterConditions.h"

namespace vitralo {

const QStringList& ConditionCycle()
{
    static const QStringList cycle {
        CondAvandInclus, CondTerminaduSeCu, CondDiferitDe, CondVid, CondNonVid, CondIncepandCu};
    return cycle;
}

QString NextCondition(const QString& caption)
{
    const QStringList& cycle = ConditionCycle();
    const int i = cycle.indexOf(caption);
    return i < 0 ? caption : cycle[(i + 1) % cycle.size()];
}

bool ConditionNeedsValue(const QString& caption) { return caption != CondVid && caption != CondNonVid; }

} // namespace vitralo
