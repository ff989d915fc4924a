#pragma once

#include "datamodel/orders/PaneView.h"
#include "platform/sqldataset/SqlQuery.h"
#include "shared/product/SharedRecords.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QSplitter;
class QToolBar;
class QToolButton;

namespace vitralo {

class IUserPrompt;
class TDateGeamSQL;
class TDBGridFilter;
class TPanouComenziNoi;

// What the new-order dialog gives back on OK.
struct TComandaCeruta {
    QString NumeComplet;
    QString CodIntern;
    QDate DataLivrare;
};

// "Comenzi in lucru", the first tab of the main window: the orders in work as
// a check list, the panes of the ticked orders in a grid, and the entry panel
// through which an order's panes are typed. Ticking orders chooses what the
// other commands work on. The tab owns the pane view; the main window puts
// the tab's actions into its "Actiuni" menu and shows the pane count.
class TTabComenziInLucru : public QWidget {
    Q_OBJECT
public:
    TTabComenziInLucru(TDateGeamSQL& data, IUserPrompt& prompt, QWidget* parent = nullptr);
    ~TTabComenziInLucru() override;

    // Opens the pane view (nothing shown), restores the grid's columns and
    // loads the order list and the article lists.
    void Deschide();

    void ReincarcaListaComenzi();
    // The pane view and the order list read again after orders or panes were
    // written outside the tab (an import, a booked optimisation, orders moved
    // back): the view then holds every pane a ticked order has, so ticking
    // shows them and sets their counts to cut.
    void ReincarcaComenzile();
    // The same, the orders ticked before that are still in work ticked again
    // with their panes shown (after an import, which adds orders).
    void ReincarcaComenzilePastrandBifele();
    void IncarcaListeGeamDist();
    void clbComenziClickCheck();
    void CalculeazaNrGeamuri();
    void btnInchideClick();

    void ComandaNouaExecute();
    void ModificaComandaExecute();
    void StergeComenzileselectate1Click();
    void ModificaDataComenzii1Click();
    void ModificadenumireaComenzii1Click();
    void ExportainformatExcel1Click();
    void ExportatoatecomenzileinformatExcel1Click();
    void ImportaDinFormatExcelClick();

    // Posts a pending pane edit; on a failure says why and returns false, the
    // typed values staying in the grid.
    bool PosteazaGeamuri();

    // The width of the order list, kept by the main window in the product ini.
    int LatimeListaComenzi() const;
    void SetLatimeListaComenzi(int latime);

    // Ticks (or unticks) the order list's item as the user does.
    void BifeazaComanda(int index, bool ales);
    // Ticks the order with that key as the user does, showing its panes;
    // its index in the list, -1 when the list has no such order.
    int BifeazaComandaDupaId(qint64 id);
    bool PanouVizibil() const;

    TSqlQuery uqDimNeexecV;
    TArrayOfFisiere Fisiere;
    qint64 IDComFisierModif = -1;
    QString FisierModif;
    QString FisierModif_CodIntern;
    bool DimNeexecOrdCrescator = true;
    QString DimNeexecCampOrd;

    QListWidget* clbComenzi = nullptr;
    TDBGridFilter* dbgDimNeexec = nullptr;
    TPanouComenziNoi* PanelComenziNoi = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QToolButton* btnNavInsert = nullptr;
    QToolButton* btnNavDelete = nullptr;
    QToolButton* btnNavCancel = nullptr;
    QMenu* PopupMenuDimNeexec = nullptr;
    QAction* ImportaDinFormatExcel = nullptr;

    // The actions of the tool bar, shared with the main window's menu. The
    // tab carries out "Comanda Noua" and "Modifica Comanda  Selectata"; the
    // main window connects the others.
    QAction* ComandaNoua = nullptr;
    QAction* PreiaComenziExterne = nullptr;
    QAction* ModificaComanda = nullptr;
    QAction* PreiaComenzi = nullptr;
    QAction* Optimizare = nullptr;

    // The main window's "Actiuni" menu, switched off while an order is filled in.
    QPointer<QMenu> Actiuni1;
    // Where the pane count goes (the main window's status panel 1).
    std::function<void(const QString&)> AfisareNrGeamuri;
    // Asks for a new order; the default shows "Creare Comanda".
    std::function<std::optional<TComandaCeruta>()> CereComandaNoua;

    TGeamuriComenzi& Geamuri() { return *FGeamuri; }

private:
    void DeschidePanoul(const TFisiere& comanda);
    void SeteazaActiuni(bool activ, bool siActiunile);
    void Mesaj(const QString& text);
    int IndexComanda(qint64 id) const;
    int ComandaSelectata();
    void RescrieElement(int index);
    void dbgDimNeexecKeyDown(int key, bool& handled);
    void dbgDimNeexecTitleClick(int column);
    void dbgDimNeexecDrawColumnCell(QPainter& painter, const QRect& rect, int column, int row);
    std::optional<TComandaCeruta> ArataCreareComanda();

    bool eventFilter(QObject* watched, QEvent* event) override;

    TDateGeamSQL& FData;
    IUserPrompt& FPrompt;
    std::unique_ptr<TGeamuriComenzi> FGeamuri;
    QSplitter* FSplitter = nullptr;
    std::function<void(QPainter&, const QRect&, int, int)> FDesenGrila;
    bool FInBifare = false;
};

} // namespace vitralo
