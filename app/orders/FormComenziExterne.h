#pragma once

#include "datamodel/orders/PaneCodes.h"
#include "platform/dataset/MemDataSet.h"
#include "platform/numerics/DateTime.h"

#include <QDialog>
#include <QPersistentModelIndex>

#include <array>
#include <vector>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTreeView;

namespace vitralo {

class IUserPrompt;
class TDBGrid;

// "Comenzi externe": a folder tree, the order files of the chosen folder with
// their header data, the pieces of the selected file, and the composition of
// the insulating glass the pieces will be made of.
class TFormComenziExterne : public QDialog {
    Q_OBJECT
public:
    TFormComenziExterne(
        TListeGeamDist liste, std::vector<TTipTermopan> tipuri, IUserPrompt& prompt, QWidget* parent = nullptr);
    ~TFormComenziExterne() override;

    // "CreatDe - Comanda" of the selected file.
    QString NumeComanda() const;
    TDateTime DataLivrare() const;
    // The selected file's pieces as a client-dataset packet.
    QByteArray Lista() const;
    // The five chosen codes and the chosen type's name.
    TCoduriStraturi Coduri() const;
    QString DenTermopan() const;
    // "<thickness> mm" of the chosen layers.
    QString TextGrosimeAleasa() const;
    double CalculeazaGrosime() const;
    // The item chosen in each code combo, glass 1 to 3 then spacer 1 and 2.
    std::array<int, 5> IndexuriCoduri() const;

    // The folder whose order files are listed.
    QString Cale() const { return FCale; }
    void ShellTreeView1Click(const QString& folder);
    void btnOKClick();
    void btnRadacinaClick();
    void btnAnuleazaRadacinaClick();

    TDBGrid* dbgCom() const { return FdbgCom; }
    TDBGrid* dbgLista() const { return FdbgLista; }
    TMemDataSet& cdsCom() { return FcdsCom; }
    QComboBox* CodCombo(int i) const { return FCoduri.at(static_cast<size_t>(i)); }
    QComboBox* cbxDenTermopan() const { return FTermopan; }
    QLabel* lblGrosime() const { return FGrosime; }

protected:
    void done(int result) override;
    void showEvent(QShowEvent* event) override;

private:
    // Scrolls the folder tree to the current folder, and has it follow the folder from now on.
    void ArataDosarulCurent();
    // Scrolls to the current folder again, soon, while the tree follows it.
    void UrmaresteDosarulCurent();
    void cdsComAfterScroll();
    void CodSchimbat(int i);
    void cbxDenTermopanChange();

    TListeGeamDist FListe;
    std::vector<TTipTermopan> FTipuri;
    IUserPrompt& FPrompt;
    QString FFisIni;
    QString FCale;
    TMemDataSet FcdsCom;
    TMemDataSet FcdsLista;
    QSplitter* FSplitter = nullptr;
    QTreeView* FTree = nullptr;
    QFileSystemModel* FFolders = nullptr;
    TDBGrid* FdbgCom = nullptr;
    TDBGrid* FdbgLista = nullptr;
    std::array<QComboBox*, 5> FCoduri {};
    std::array<QLineEdit*, 5> FDenumiri {};
    QComboBox* FTermopan = nullptr;
    QLabel* FGrosime = nullptr;
    bool FSincronizare = false;
    QPersistentModelIndex FDosarCurent; // the folder of FCale in the tree
    bool FUrmarireDosar = false; // the tree follows the current folder
    bool FInDerulare = false;
    bool FDerularePlanificata = false;
};

} // namespace vitralo
