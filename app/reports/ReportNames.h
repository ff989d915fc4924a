#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace vitralo {

// The name a prepared report is shown under: the template's file name without
// its extension; a name of more than 200 characters keeps its first 194
// followed by "....)".
QString NumeRaport(const QString& fisierSablon);

// The named parameters of a report from alternating names and values. A name
// given twice, or a name without its value, raises EReportError naming it, so
// that nothing is prepared with half the parameters.
QMap<QString, QString> VariabileRaport(const QStringList& parametrii);

// The template file of report `nume` in the report folder (ending with '/').
QString FisierSablonRaport(const QString& folderRapoarte, const QString& nume);

} // namespace vitralo
