#pragma once

#include "datamodel/archive/DiscArhiva.h"

#include <QString>

#include <functional>

class QWidget;

namespace vitralo {

class IUserPrompt;
class TApplicationContext;

// "Creaza o arhiva a datelor": the data folders and a snapshot of the local
// database into a ".VL5" file the user chooses.
void Arhiveazabazadedate(TApplicationContext& context, QWidget* parent);

// "Incarca date dintr-o arhiva": after the warning and the file choice, the
// archive is checked, the data replaced and the program restarted. True when
// this instance must now end: after a restore (a new instance has been
// started), or, without a restart, after a failure that left the old data
// set aside (the next start puts it back) or the database closed. On any
// other failure the old data stays, the user is told and the program goes on.
// `elibereazaInstanta` releases the single-instance guard before the restart.
bool Incarcadatedinarhiva(TApplicationContext& context, QWidget* parent,
    const std::function<void()>& elibereazaInstanta, const TDiscArhiva& disc = TDiscArhiva());

// At start-up, before the data is opened: puts back the data of a restore
// that a kill interrupted and clears the leftovers of restores and backups.
// False, the user told where the old data waits, when it cannot: the program
// must then end without touching the data.
bool RecupereazaRestaurareLaPornire(const QString& dataRoot, IUserPrompt& prompt);

} // namespace vitralo
