#pragma once

#include "platform/sqldataset/SqlQuery.h"
#include "shared/product/SharedRecords.h"

#include <QWidget>

#include <functional>

class QAction;
class QComboBox;
class QMenu;
class QSplitter;
class QTimer;
class QToolButton;

namespace vitralo {

class TApplicationContext;
class TDBGrid;
class TDBGridFilter;

// "Comenzi executate": the executed orders of the month their cutting began,
// and below them the executed panes of the orders marked in the list. Marked
// orders can go back to work.
class TTabComenziExecutate : public QWidget {
    Q_OBJECT
public:
    explicit TTabComenziExecutate(TApplicationContext& context, QWidget* parent = nullptr);
    ~TTabComenziExecutate() override;

    // Run after orders came back to work, so the orders tab shows them.
    std::function<void()> ReincarcaListaComenzi;

    // The month list from the first executed order to the server's month.
    void ReincarcaLuniComExec();
    void cobxLunaComExecChange();
    // Loads the panes of the marked orders (the 50 ms timer's work).
    void TimerComExecTimer();
    void MutaComenzileSelectateInapoiInLucru();

    // The height of the executed-orders grid, kept by the main window in the
    // product ini; the panes below take the rest of the tab.
    int InaltimeComenzi() const;
    void SetInaltimeComenzi(int inaltime);

    // One element per marked order, in the grid's order.
    const TArrayOfFisiere& FisiereExec() const { return FFisiereExec; }

    QComboBox* cobxLunaComExec() const { return FLuna; }
    TDBGridFilter* dbgfComExec() const { return FComenzi; }
    TDBGrid* dbgDimExec() const { return FPanouri; }
    QTimer* TimerComExec() const { return FTimer; }
    QAction* MutaInapoiInLucru() const { return FMutaInapoi; }
    TSqlQuery& uqComExecV() { return FuqComExecV; }
    TSqlQuery& uqDimExecV() { return FuqDimExecV; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    static constexpr int InaltimeComenziImplicita = 260;
    TApplicationContext& FContext;
    TSqlQuery FuqComExecV;
    TSqlQuery FuqDimExecV;
    QComboBox* FLuna = nullptr;
    QToolButton* FFiltruVizibil = nullptr;
    TDBGridFilter* FComenzi = nullptr;
    TDBGrid* FPanouri = nullptr;
    QSplitter* FSplitter = nullptr;
    // The orders' height last set: what the tab has until its splitter is laid out.
    int FInaltimeCeruta = InaltimeComenziImplicita;
    bool FAratat = false;
    QTimer* FTimer = nullptr;
    QMenu* FMeniu = nullptr;
    QAction* FMutaInapoi = nullptr;
    TArrayOfFisiere FFisiereExec;
};

} // namespace vitralo
