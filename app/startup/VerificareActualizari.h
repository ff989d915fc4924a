#pragma once

#include <QDate>
#include <QString>

namespace vitralo {

class IShell;

// The update program beside this one.
QString ProgramActualizare(const QString& folderProgram);

// Starts the update program without waiting, with this program's release
// number and, for the automatic check, "-b" (it then works hidden). False
// when it cannot be started; nothing is said then.
bool PornesteActualizare(IShell& shell, const QString& folderProgram, bool automat);

// [Updates] "Auto" of "Updates.ini" in the data root: the daily check is on
// (default true).
bool ActualizareAutomata(const QString& dataRoot);
void ScrieActualizareAutomata(const QString& dataRoot, bool activa);

// The daily check of the first showing: when "Auto" is on and [Updates]
// "Auto_Date" is before `azi`, starts the update program for the automatic
// check and records `azi`, so a later start on the same day starts nothing.
// Returns "Auto", which the menu's check item shows.
bool VerificareZilnica(IShell& shell, const QString& dataRoot, const QString& folderProgram, const QDate& azi);

} // namespace vitralo
