#pragma once

#include "platform/sqldataset/SqlQuery.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vitralo {

class TApplicationContext;
class TDBGridFilter;
class TOptiGeamBaza;

// "Optimizari executate": the stored optimisations of a month, the figures
// of the selected one, its cut plans again on screen or on the cutting
// tables, and the month's average loss per glass type.
class TTabOptimizariExecutate : public QWidget {
    Q_OBJECT
public:
    explicit TTabOptimizariExecutate(TApplicationContext& context, QWidget* parent = nullptr);
    ~TTabOptimizariExecutate() override;

    // "Previzualizare" of the result object's plans (the report "OptiGeam"),
    // with the two display ticks.
    std::function<void(TOptiGeamBaza&, bool afiseazaCoord, bool afiseazaDim)> PrevizualizeazaOptimizarea;
    // "Exportă CNC": the result object's programs for the cutting tables.
    std::function<void(TOptiGeamBaza&)> ExportaCNC;

    void ReincarcaLuniOptimizari();
    void cobxLunaOptimizariChange();
    // Loads the current optimisation into the result object and the labels.
    void cdsOptimizariVAfterScroll();
    void Button2Click();
    void btnComEx_ExportaCNCClick();
    // The month's average loss per glass code, shown as one message.
    void btnPierdereMediePeLunaClick();

    QComboBox* cobxLunaOptimizari() const { return FLuna; }
    TDBGridFilter* dbgfOptimizari() const { return FOptimizari; }
    QPushButton* btnPierdereMediePeLuna() const { return FPierdere; }
    QLabel* lblPierdere() const { return FlblPierdere; }
    QLabel* lblCapeti() const { return FlblCapeti; }
    QLabel* lblTotal() const { return FlblTotal; }
    QLabel* lblNrBare() const { return FlblNrBare; }
    QLineEdit* edtCodOpti() const { return FedtCodOpti; }
    QCheckBox* cbxAfiseazaCoord() const { return FAfiseazaCoord; }
    QCheckBox* cbxAfiseazaDim() const { return FAfiseazaDim; }
    TSqlQuery& uqOptimizariV() { return FuqOptimizariV; }

private:
    QLabel* Valoare(const QString& name);

    TApplicationContext& FContext;
    TSqlQuery FuqOptimizariV;
    QComboBox* FLuna = nullptr;
    QToolButton* FFiltruVizibil = nullptr;
    TDBGridFilter* FOptimizari = nullptr;
    QLineEdit* FedtCodOpti = nullptr;
    QLineEdit* FedtDenOpti = nullptr;
    QLabel* FlblNrBare = nullptr;
    QLabel* FlblNrCapetiIn = nullptr;
    QLabel* FlblPierdere = nullptr;
    QLabel* FlblCapeti = nullptr;
    QLabel* FlblTotal = nullptr;
    QLabel* FlblNrCapetiOut = nullptr;
    QPushButton* FPrevizualizare = nullptr;
    QPushButton* FExportaCNC = nullptr;
    QPushButton* FPierdere = nullptr;
    QCheckBox* FAfiseazaCoord = nullptr;
    QCheckBox* FAfiseazaDim = nullptr;
};

} // namespace vitralo
