#pragma once

#include <QString>
#include <QStringList>

namespace vitralo {

// Captions of the condition button of a text column, in the order the button
// cycles through them; the first is the default.
inline const QString CondAvandInclus = QStringLiteral("avand inclus");
inline const QString CondTerminaduSeCu = QStringLiteral("terminadu-se cu");
inline const QString CondDiferitDe = QStringLiteral("diferit de");
inline const QString CondVid = QStringLiteral("vid");
inline const QString CondNonVid = QStringLiteral("non vid");
inline const QString CondIncepandCu = QStringLiteral("incepand cu");

const QStringList& ConditionCycle();
// The caption after `caption` in the cycle; an unknown caption stays.
QString NextCondition(const QString& caption);
// "vid" and "non vid" need no value.
bool ConditionNeedsValue(const QString& caption);

} // namespace vitralo
