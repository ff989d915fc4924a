#pragma once

#include "shared/exchange/ExchangeChoosers.h"

#include <QDialog>

class QCheckBox;
class QListWidget;
class QPushButton;

namespace vitralo {

// The import column chooser: a check list of the sheet's columns above a
// panel with "Toate", "Actualizare articole vechi", "Adaugă articolele noi" and "OK".
class TFormCreazaListaCampuri : public QDialog {
public:
    explicit TFormCreazaListaCampuri(QWidget* parent = nullptr);

    void Load(const TImportColumnsChoice& choice);
    void Store(TImportColumnsChoice& choice) const;

    QListWidget* List;
    QCheckBox* Toate;
    QCheckBox* Update;
    QCheckBox* Add;
    QPushButton* OK;
};

} // namespace vitralo
