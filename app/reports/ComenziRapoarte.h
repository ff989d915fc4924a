#pragma once

#include "shared/product/SharedRecords.h"

#include <QString>

namespace vitralo {

class TApplicationContext;
class TDataSet;
class TModulRapoarte;

// The tab the "Document" and "Export" commands work on.
enum class TTabRapoarte { ComenziInLucru, ComenziExecutate, Altul };

// The data of the active tab: its order list (Ales marks the orders ticked
// on the first tab and marked on the second), its pane view and order
// dataset, and on the second tab the executed order of the grid's row.
struct TTabCurent {
    TTabRapoarte Tab = TTabRapoarte::Altul;
    TArrayOfFisiere Fisiere;
    TDataSet* Panouri = nullptr; // uqDimNeexecV or uqDimExecV
    TDataSet* Comenzi = nullptr; // uqComNeexec or uqComExecV
    TFisiere ComandaCurenta; // second tab only; no Fisier when the grid has no order
};

// "Document": the consumption reports over the tab's orders; nothing is shown
// when nothing could be calculated (the executed panes not loaded, another tab).
void ListConsumpepozitie(TApplicationContext& context, TModulRapoarte& rapoarte, const TTabCurent& tab);
void ListConsumpecomanda(TApplicationContext& context, TModulRapoarte& rapoarte, const TTabCurent& tab);
void Consumpecomenzicumulate(TApplicationContext& context, TModulRapoarte& rapoarte, const TTabCurent& tab);
void Consumpetipuridetermopane(TApplicationContext& context, TModulRapoarte& rapoarte, const TTabCurent& tab);

// "Etichete termopan" (varianta 1) and "Etichete termopan (2)" (varianta 2).
void ListEtichetetermopan(TModulRapoarte& rapoarte, const TTabCurent& tab, int varianta);
// "Etichete geam".
void Etichetegeam(TModulRapoarte& rapoarte, const TTabCurent& tab);

// "Dimensiuni termopane", "Dimensiuni distantieri", "Proforma termopan".
void Dimensiunitermopane(TModulRapoarte& rapoarte, const TTabCurent& tab);
void Dimensiunidistantieri(TModulRapoarte& rapoarte, const TTabCurent& tab);
void Proformatermopan(TApplicationContext& context, TModulRapoarte& rapoarte, const TTabCurent& tab);

// "Modifica documentele": the template shown last, in the desktop's editor.
void Modificare(TApplicationContext& context, TModulRapoarte& rapoarte);

// "Export": one export per ticked order on the first tab, of the grid's
// executed order on the second.
void Exportaconsumulcomenziiselectate(TApplicationContext& context, TModulRapoarte& rapoarte, const TTabCurent& tab);
void Exportaconsumulpetermopan(TApplicationContext& context, TModulRapoarte& rapoarte, const TTabCurent& tab);
void Exportaconsumultotalalcomenziiselectate(
    TApplicationContext& context, TModulRapoarte& rapoarte, const TTabCurent& tab);

} // namespace vitralo
