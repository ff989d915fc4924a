#pragma once

#include <QDialog>

class QMenu;
class QPushButton;
class QSplitter;
class QToolButton;

namespace vitralo {

class IUserPrompt;
class TDateGeamSQL;
class TDBGrid;
class TKVDBGrid;

// "Stoc Geam": the glass stock, full sheets and reusable offcuts per glass
// code. The fillings list on the left; a button adds a stock row for the
// selected glass. The stock query is left closed and unfiltered afterwards,
// since the optimisation window opens it itself.
class TFormEditStocGeam : public QDialog {
    Q_OBJECT
public:
    TFormEditStocGeam(TDateGeamSQL& data, IUserPrompt& prompt, QWidget* parent = nullptr);
    ~TFormEditStocGeam() override;

    TDBGrid* Umpluturi() const { return FUmpluturi; }
    TKVDBGrid* Stoc() const { return FStoc; }
    QPushButton* Filtru() const { return FFiltru; }
    QPushButton* Sortare() const { return FSortare; }
    QMenu* MeniuFiltru() const { return FMeniuFiltru; }
    QMenu* MeniuSortare() const { return FMeniuSortare; }

    // SpeedButton1: a stock row for the selected glass, one piece, no size.
    void AdaugaRandPentruGeam();
    void Nefiltrat();
    void FiltruDupaCod();
    void SortareXY();
    void SortareCodRest();
    // Posts a pending stock edit; on a failure says why and returns false.
    bool PosteazaEditarea();

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void AscundeColoaneleDeSortare();

    TDateGeamSQL& FData;
    IUserPrompt& FPrompt;
    QSplitter* FSplitter = nullptr;
    TDBGrid* FUmpluturi = nullptr;
    TKVDBGrid* FStoc = nullptr;
    QPushButton* FFiltru = nullptr;
    QPushButton* FSortare = nullptr;
    QMenu* FMeniuFiltru = nullptr;
    QMenu* FMeniuSortare = nullptr;
};

} // namespace vitralo
