#pragma once

#include "shared/exchange/ExchangeChoosers.h"

#include <vector>

class QListWidget;
class QWidget;

namespace vitralo {

// Fills a check list with the chooser's items and reads the ticks back.
void FillCheckList(QListWidget& list, const std::vector<TChooserItem>& items);
void ReadCheckList(const QListWidget& list, std::vector<TChooserItem>& items);
// Ticks or clears every item.
void TickAll(QListWidget& list, bool ticked);
// Centres a dialog on the screen it is on.
void CentreOnScreen(QWidget& window);

} // namespace vitralo
