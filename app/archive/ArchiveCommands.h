#pragma once

#include <functional>

class QWidget;

namespace vitralo {

class TApplicationContext;

// "Creaza o arhiva a datelor": the data folders and a snapshot of the local
// database into a ".VL5" file the user chooses.
void Arhiveazabazadedate(TApplicationContext& context, QWidget* parent);

// "Incarca date dintr-o arhiva": after the warning and the file choice, the
// archive is checked, the data replaced and the program restarted. True when
// the program must now end (a new instance has been started); on any failure
// the old data stays, the user is told and the program goes on.
// `elibereazaInstanta` releases the single-instance guard before the restart.
bool Incarcadatedinarhiva(
    TApplicationContext& context, QWidget* parent, const std::function<void()>& elibereazaInstanta);

} // namespace vitralo
