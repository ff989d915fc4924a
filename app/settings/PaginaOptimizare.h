#pragma once

#include "optimisation/results/DrawingFonts.h"

#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace vitralo {

class IUserPrompt;
class TSetariModel;

// "Optimizare": numbering, stage limit, sound, the fonts of the cut sheets and
// the export to the cutting tables.
class TPaginaOptimizare : public QWidget {
    Q_OBJECT
public:
    TPaginaOptimizare(TSetariModel& setari, IUserPrompt& prompt, QWidget* parent = nullptr);

    void Incarca(const TSetariModel& setari);
    void Preia(TSetariModel& setari) const;

    // The font choice of the two font buttons; nothing when cancelled.
    std::function<std::optional<TFontDesen>(const TFontDesen&)> AlegeFont;

    QLineEdit* edtNrUltimeiOpti = nullptr;
    QLineEdit* edtNivelMax = nullptr;
    QCheckBox* cbxSunetSfarsitOpti = nullptr;
    QLineEdit* edtFiserSunetSfarsitOpti = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QPushButton* btnFontDim = nullptr;
    QPushButton* btnFontDesc = nullptr;
    QCheckBox* cbxFontDimRotit90 = nullptr;
    QCheckBox* cbxExportaOpti = nullptr;
    QListWidget* clbxFormatDebitareCNC = nullptr;
    QCheckBox* SalveazaAutomatPeDisketaComUtil = nullptr;
    QLineEdit* edtAdresaSalvareComUtil = nullptr;
    QSpinBox* sedtNrProgramBavelloni = nullptr;
    QSpinBox* sedtDistGaura = nullptr;
    QSpinBox* sedtDiametruGaura = nullptr;

private:
    QWidget* Numerotare();
    QWidget* Afisare();
    QWidget* Export();
    void AlegeSunet();

    TSetariModel& FSetari;
    IUserPrompt& FPrompt;
};

} // namespace vitralo
