#pragma once

#include "datamodel/orders/PaneCodes.h"
#include "datamodel/orders/PaneView.h"

#include <QWidget>

#include <array>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vitralo {

class TKVComboBox;

// The entry panel above the pane grid: the order being filled in, its
// insulating-glass type and the five layer codes that every new pane line
// takes, with their descriptions and the total thickness. The type and the
// codes follow each other both ways.
class TPanouComenziNoi : public QWidget {
    Q_OBJECT
public:
    explicit TPanouComenziNoi(QWidget* parent = nullptr);

    // Fills the code combos from the articles (item i is element i of its
    // list) and the type combo from the types, an empty item first; all
    // select their first item.
    void IncarcaListe(TListeGeamDist liste, std::vector<TTipTermopan> tipuri);

    // The values a line inserted now takes.
    TValoriPanou Valori(qint64 idCom, const QString& fisier) const;
    TCoduriStraturi Coduri() const;

    // Selects item i of each code combo, glass 1 to 3 then spacer 1 and 2,
    // each followed by its change (description, thickness, matching type).
    void SelecteazaCoduri(const std::array<int, 5>& indexuri);
    const TListeGeamDist& Liste() const { return FListe; }

    double CalculeazaGrosime();
    void CautaTermopanDupaCoduri();

    QLabel* lblFisier = nullptr;
    TKVComboBox* cbxDenTermopan = nullptr;
    TKVComboBox* cbxCodGeam1 = nullptr;
    TKVComboBox* cbxCodGeam2 = nullptr;
    TKVComboBox* cbxCodGeam3 = nullptr;
    TKVComboBox* cbxCodDist1 = nullptr;
    TKVComboBox* cbxCodDist2 = nullptr;
    QLineEdit* edtDenGeam1 = nullptr;
    QLineEdit* edtDenGeam2 = nullptr;
    QLineEdit* edtDenGeam3 = nullptr;
    QLineEdit* edtDenDist1 = nullptr;
    QLineEdit* edtDenDist2 = nullptr;
    QLabel* lblGrosime = nullptr;
    QPushButton* btnInchide = nullptr;

    // The code combos in the order of TCoduriStraturi.
    std::array<TKVComboBox*, 5> CombouriCoduri() const;

private:
    void CodChange(size_t strat);
    void cbxDenTermopanChange();
    const TGeamDist* Element(size_t strat) const;

    TListeGeamDist FListe;
    std::vector<TTipTermopan> FTipuri;
    std::array<QLineEdit*, 5> FDenumiri {};
    bool FDenTermopanDetasat = false; // the type combo's change handler is off
};

} // namespace vitralo
