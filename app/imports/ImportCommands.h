#pragma once

#include "datamodel/imports/PerechePlanexa.h"

#include <functional>

namespace vitralo {

class IMessageWindow;
class TApplicationContext;
class TSetariModel;

// "Preia Comenzi din Planexa": every waiting pair of every export folder of
// the settings into the orders in work, reported in the message window. The
// caller has posted the pane being typed.
// `arataMesajele` shows the window and returns when the user closed it;
// `reincarcaListaComenzi` refreshes the orders tab afterwards; `progres`
// shows how far the import is.
void PreiaComenziExecute(TApplicationContext& context, const TSetariModel& setari, IMessageWindow& mesaje,
    const std::function<void()>& arataMesajele, const std::function<void()>& reincarcaListaComenzi,
    const TProgresPreluare& progres = {});

} // namespace vitralo
