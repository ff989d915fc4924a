#pragma once

#include <QString>

#include <vector>

namespace vitralo {

// One line of a column chooser: its caption and tick.
struct TChooserItem {
    QString Caption;
    bool Checked = false;
};

// What the export chooser shows and gives back.
struct TExportColumnsChoice {
    std::vector<TChooserItem> Items;
    bool All = false; // "Toate"
    bool Dbf = false; // "dBase (*.dbf)"
};

// What the import chooser shows and gives back.
struct TImportColumnsChoice {
    std::vector<TChooserItem> Items;
    bool All = false; // "Toate"
    bool Update = false; // "Actualizare articole vechi"
    bool Add = false; // "Adaugă articolele noi"
    bool OptionsEnabled = true; // false: update and add are shown but cannot change
};

// The two column choosers of the spreadsheet exchange, modal dialogs in the
// program and scripted in tests. Each edits the choice in place and returns
// true when closed with OK.
class IExchangeChoosers {
public:
    virtual ~IExchangeChoosers() = default;
    virtual bool ChooseExportColumns(TExportColumnsChoice& choice) = 0;
    virtual bool ChooseImportColumns(TImportColumnsChoice& choice) = 0;
};

// The process-wide choosers: the ones installed (the dialogs in a window
// program, scripted ones in tests); with none, every choice is cancelled.
IExchangeChoosers& ExchangeChoosers();
// Installs choosers (nullptr: none) and returns the previous ones.
IExchangeChoosers* SetExchangeChoosers(IExchangeChoosers* choosers);

} // namespace vitralo
