#pragma once

#include "shared/exchange/ExchangeChoosers.h"

#include <QDialog>

class QCheckBox;
class QListWidget;
class QPushButton;
class QWidget;

namespace vitralo {

// The export column chooser: a check list of the dataset's columns above a
// panel with "Toate", "dBase (*.dbf)" and "OK".
class TFormSetariDS2Excel : public QDialog {
public:
    explicit TFormSetariDS2Excel(QWidget* parent = nullptr);

    void Load(const TExportColumnsChoice& choice);
    void Store(TExportColumnsChoice& choice) const;

    QListWidget* CL;
    QWidget* pnl;
    QCheckBox* cbxToate;
    QCheckBox* cbxDBF;
    QPushButton* btnOK;

private:
    void cbxToateClick();
};

} // namespace vitralo
