#pragma once

#include "app/settings/SetariGeamNou.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;

namespace vitralo {

class IUserPrompt;
class TDataSet;

// "Setari Optimizare Geam": the cutting settings of a glass code seen for the
// first time. It closes only with values that read, whichever way it is closed.
class TFormSetariOptiGeam : public QDialog {
    Q_OBJECT
public:
    TFormSetariOptiGeam(IUserPrompt& prompt, QWidget* parent = nullptr);

    // Asks for the settings of the glass code, then appends them to the
    // per-glass settings as the current row (the optimisation window's
    // procedure for a new glass).
    static void ShowAndAppend(TDataSet& ASetari, const QString& ACod, const QString& ADen);

    void SetGeam(const QString& cod, const QString& denumire);
    // The values as they stand in the controls.
    TSetariGeamNou Valori() const;
    // 0 "Indiferent", 1 "Orizontal", 2 "Vertical".
    int DirPrimaTaietura() const;

    void done(int result) override;

private:
    IUserPrompt& FPrompt;
    // The form's own component names, without the field prefix.
    // NOLINTBEGIN(readability-identifier-naming)
    QLabel* CodGeam = nullptr;
    QLabel* DenumireGeam = nullptr;
    QLineEdit* edtAruncaXsauY = nullptr;
    QLineEdit* edtAruncaXsiY = nullptr;
    QSlider* tbrRefolosireResturi = nullptr;
    QLineEdit* LatMinTaiere = nullptr;
    QLineEdit* GrosimeDisc = nullptr;
    // NOLINTEND(readability-identifier-naming)
    QCheckBox* cbxRotire = nullptr;
    QCheckBox* cbxSlefuireLowE = nullptr;
    QRadioButton* rbtnPrimaIndiferent = nullptr;
    QRadioButton* rbtnPrimaOriz = nullptr;
    QRadioButton* rbtnPrimaVert = nullptr;
};

} // namespace vitralo
