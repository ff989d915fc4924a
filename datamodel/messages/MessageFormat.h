#pragma once

#include <QString>
#include <QStringList>

namespace vitralo {

// Fills the %s and %d placeholders of a message text in order with the
// arguments; "%%" is a percent sign. Missing arguments leave nothing.
QString FormatMessage(const QString& pattern, const QStringList& arguments);

} // namespace vitralo
