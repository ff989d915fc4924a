#pragma once
// "Optimizare Geam": the window in which the glass of one optimisation request
// is cut. It binds the glass list, the setting edits, the run controller and
// the stock application (widget-free, beside it) to its controls, and owns
// the two engines.

#include "app/optimisation/EditareSetariGeam.h"
#include "app/optimisation/ListaGeamuriOpti.h"
#include "app/optimisation/RulareOptimizare.h"
#include "app/optimisation/SetariFereastraOpti.h"
#include "optimisation/engine/OptiGeamBeam.h"
#include "platform/sqldataset/SqlQuery.h"
#include "shared/data/KVClientDataSet.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QTableWidget;
class QTimer;

namespace vitralo {

class IFormSetari;
class IShell;
class IUserPrompt;
class TOptiGeamTabele;

// Shows a report: its name and alternating parameter names and values.
using TProceduraPrevizualizare = std::function<void(const QString& raport, const QStringList& parametri)>;

class TFormOptiGeam : public QDialog {
    Q_OBJECT
public:
    TFormOptiGeam(
        TSqlConnection& conexiune, IUserPrompt& prompt, IShell& shell, IClock& clock, QWidget* parent = nullptr);
    ~TFormOptiGeam() override;

    // The pieces to cut; the caller fills it before Initializari.
    TDataSet& cdsDimOpti() { return FcdsDimOpti; }

    // Prepares the list and both engines; once, before the window is shown.
    // The procedure asks the settings of a glass code seen for the first time;
    // the tree takes the glass codes without sheets in stock.
    void Initializari(TOptiGeamBaza& AOptiGeamBaza, bool DeterminaTimpOptim, TProcSetari AProcAdaugaSetariGeamNou,
        TMessageTree* ATree, std::shared_ptr<IFormSetari> AFormSetariIntf);

    // The configured algorithm of the product ini.
    static int AlgoritmSetat();

    // The report preview ("OptiGeam"); while empty nothing is previewed.
    TProceduraPrevizualizare ProceduraPrevizualizare;
    // The datasets the report reads; filled before a preview when given.
    TOptiGeamTabele* Tabele = nullptr;
    // Books the optimised pieces into the orders, inside the transaction
    // that takes the stock and saves the plans; none: nothing is booked.
    std::function<void()> RezervaComenzile;
    // The plans are in the stock and saved (and the orders booked), whatever
    // came after: the export or the preview may have failed.
    bool Aplicat() const { return FAplicat; }

    TRulareOptimizare& Rulare() { return *FRulare; }
    bool InPrelucrare() const { return FRulare->InPrelucrare(); }

    // Commands (the buttons).
    void ButtonOptiSelClick();
    void ButtonOptiTotClick();
    void ButtonStopOptiClick();
    void btnAplicaClick();
    void btnPreviewClick();
    void Button2Click();
    void Button3Click();
    void btnDetaliiClick();
    // Runs the glass types without a result (the report previews).
    void OptimizeazaListaGeamuri();

    // Controls, named as the ini keys and the tests know them.
    QTableWidget* StringGrid1 = nullptr;
    QLineEdit* edtAruncaXsauY = nullptr;
    QLineEdit* edtAruncaXsiY = nullptr;
    QSlider* tbrRefolosireResturi = nullptr;
    QLineEdit* LatMinTaiere = nullptr;
    QLineEdit* GrosimeDisc = nullptr;
    QCheckBox* cbxRotire = nullptr;
    QCheckBox* cbxSlefuireLowE = nullptr;
    QRadioButton* rbtnPrimaIndiferent = nullptr;
    QRadioButton* rbtnPrimaOriz = nullptr;
    QRadioButton* rbtnPrimaVert = nullptr;
    QCheckBox* SalveazaSetari = nullptr;
    QCheckBox* cbxOptiAfiseazaCoord = nullptr;
    QCheckBox* cbxOptiAfiseazaDim = nullptr;
    QCheckBox* cbxNuModificaStocul = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* btnDetalii = nullptr;
    QGroupBox* grbInformatiiAfis = nullptr;
    QLabel* lblPierdere = nullptr;
    QLabel* lblCapeti = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblNrCapetiOut = nullptr;
    QLabel* lblNrBare = nullptr;
    QLabel* lblNrCapetiIn = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* ButtonOptiSel = nullptr;
    QPushButton* ButtonOptiTot = nullptr;
    QWidget* PanelProgressBar = nullptr;
    QLabel* lblNrColiOpti = nullptr;
    QLabel* lblNrIncerc = nullptr;
    QLabel* lblNrIncerc1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* ButtonStopOpti = nullptr;
    QLabel* lblTimpEstimat = nullptr;
    QLabel* lblTimpOpti = nullptr;
    QWidget* PanelSetari = nullptr;
    QWidget* PanelDetalii1 = nullptr;
    QSlider* trEfort = nullptr;
    QLineEdit* edtTimpPerCoala = nullptr;
    QComboBox* cboxAlgoritm = nullptr;
    QPushButton* btnPreview = nullptr;
    QPushButton* btnAplica = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* lblNuModificaStocul = nullptr;
    QTimer* TimerTimp = nullptr;
    QTimer* TimerTest = nullptr;

    // Whether the end sound may play (a sound file was found at Initializari).
    bool swSunetDupaOptimizare = false;

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ConstruiesteControalele();
    void ConecteazaMotor(TOptiGeam& motor);
    void ConecteazaControalele(); // the controls' signals, once
    void LeagaRularea(); // what the controller asks of the window, after each creation
    int RandSelectat() const; // glass index, -1 when none
    void SelecteazaGeam(int index);
    void StringGrid1Click();
    void AfiseazaRezultate(int index);
    void RefaceColiRamase();
    void UmpleGrila();
    void EmiteSunetSfarsit();
    void PregatesteSunetul();
    void InitializeazaEfort();
    void AfiseazaNuModificaStocul();
    void Previzualizeaza(int indexGeam); // -1: every glass type
    QStringList ParametriRaport() const;
    void SchimbaNumar(QLineEdit* edit, TSetareNumerica setare);
    void AplicaDetalii(bool extins);

    TSqlConnection& FConexiune;
    IUserPrompt& FPrompt;
    IShell& FShell;
    IClock& FClock;
    TKVClientDataSet FcdsDimOpti {QStringLiteral("cdsDimOpti")};
    TSqlQuery FSetariGeam; // the per-glass settings handed to the procedure
    TOptiGeamBaza* FBaza = nullptr;
    TOptiGeamBaza FBazaInitiala; // until Initializari binds the process-wide one
    TOptiGeam FOptiGeam;
    TOptiGeamBeam FOptiGeamBeam;
    TMotorClasic FMotorClasic {FOptiGeam};
    TMotorBeam FMotorBeam {FOptiGeamBeam};
    std::unique_ptr<TRulareOptimizare> FRulare;
    std::unique_ptr<TEditareSetariGeam> FEditare;
    std::shared_ptr<IFormSetari> FFormSetariIntf;
    std::shared_ptr<IGenericProgressBar> FProg;
    TSetariFereastraOpti FSetari;
    QString FFisierSunet;
    bool FAfiseazaNeAplicatInStoc = true;
    bool FAplicat = false; // the plans are in the stock and saved
    bool swDeterminaTimpOptim = false;
    bool FInitializat = false;
    QString FTimpValid = QStringLiteral("3000");
};

} // namespace vitralo
