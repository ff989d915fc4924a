#pragma once
// The report handed to the mail program: its pages written into the mail
// folder (one JPEG a page or one PDF) and the desktop's mail program opened
// with them attached.
#include "platform/report/PreparedReport.h"

#include <QStringList>

namespace vitralo {

enum class TMailExportKind { Jpeg = 0, Pdf = 1 };

// Empties the folder of earlier "Pg*" files of the kind (those that cannot be
// deleted are left and kept out of the result), creates it when missing,
// writes the pages ("Pg1.jpg", "Pg2.jpg", ... or "Pg.pdf") and returns the
// full names of the new files. Any failure gives an empty list.
QStringList ExportPagesForMail(const TPreparedReport& report, const QString& folder, TMailExportKind kind);

// Opens a new message of the desktop's mail program with the files attached;
// false when the program cannot be started.
bool SendFilesByMail(const QStringList& files);

} // namespace vitralo
