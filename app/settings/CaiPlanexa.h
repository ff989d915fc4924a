#pragma once

#include <QString>
#include <QStringList>

namespace vitralo {

// Planexa's export folder for this program, "Planexa3/ExportVitralo/" beside
// the folder that holds the program's folder; empty when it does not exist.
QString FolderExportPlanexa(const QString& programDir);

// The folder (ending with '/') of a chosen "ExportVitralo.sgn", its name in
// any letter case; empty for any other file.
QString FolderDinMarcajPlanexa(const QString& fisier);

// Adds the folder to the import folders unless it is empty or already there;
// true when added.
bool AdaugaCaleImport(QStringList& cai, const QString& folder);

} // namespace vitralo
