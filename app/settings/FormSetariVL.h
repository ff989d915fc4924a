#pragma once

#include "app/settings/SetariModel.h"

#include <QDialog>

#include <memory>

class QPushButton;
class QTabWidget;

namespace vitralo {

class IFormSetari;
class IUserPrompt;
class TDBGridFilter;
class TDateGeamSQL;
class TOptiGeamBaza;
class TPaginaConectare;
class TPaginaConsum;
class TPaginaExportConsum;
class TPaginaOptimizare;
class TPaginaPlanexa;

// "Setari": the shop's settings. Made once at start and kept for the whole
// run; its settings (Setari()) are what the optimisation, the import and the
// consumption export read. Every show reads the files again, OK saves them,
// Anuleaza reads them again. Made, it becomes the process-wide FormSetariVL.
class TFormSetariVL : public QDialog {
    Q_OBJECT
public:
    TFormSetariVL(TDateGeamSQL& sql, TOptiGeamBaza& opti, IUserPrompt& prompt, TCaiSetari cai = TCaiSetari::Program(),
        QWidget* parent = nullptr);
    ~TFormSetariVL() override;

    TSetariModel& Setari() { return FSetari; }
    // The settings interface of one optimisation request.
    std::shared_ptr<IFormSetari> Interfata();

    // Reads the files into the controls / writes the controls to the files.
    void CitesteSetari();
    void SalveazaSetari();
    // The cutting-table programs of the process-wide result.
    void ExportaCNC();

    QTabWidget* Pagini() const { return FPagini; }
    TPaginaPlanexa* PaginaPlanexa() const { return FPlanexa; }
    TPaginaOptimizare* PaginaOptimizare() const { return FOptimizare; }
    TDBGridFilter* dbgfSetariOptiGeam() const { return FSetariOptiGeam; }
    TPaginaExportConsum* PaginaExportConsum() const { return FExportConsum; }
    TPaginaConsum* PaginaConsum() const { return FConsum; }
    TPaginaConectare* PaginaConectare() const { return FConectare; }
    QPushButton* Button1() const { return FButton1; }
    QPushButton* Button4() const { return FButton4; }

    // Closes only when the pending edits of the per-glass settings and the
    // currencies post; then OK saves and Anuleaza reads the files again.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void IncarcaControalele();
    void PreiaControalele();
    bool PosteazaEditarile();
    void AfiseazaEroare(const std::exception& eroare);

    TDateGeamSQL& FSql;
    TOptiGeamBaza& FOpti;
    IUserPrompt& FPrompt;
    TSetariModel FSetari;
    TFormSetariVL* FPrevious = nullptr;

    QTabWidget* FPagini = nullptr;
    TPaginaPlanexa* FPlanexa = nullptr;
    TPaginaOptimizare* FOptimizare = nullptr;
    TDBGridFilter* FSetariOptiGeam = nullptr;
    TPaginaExportConsum* FExportConsum = nullptr;
    TPaginaConsum* FConsum = nullptr;
    TPaginaConectare* FConectare = nullptr;
    QPushButton* FButton1 = nullptr;
    QPushButton* FButton4 = nullptr;
};

// The settings window of the program; nullptr while there is none.
extern TFormSetariVL* FormSetariVL;

} // namespace vitralo
