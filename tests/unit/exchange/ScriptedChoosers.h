#pragma once

#include "shared/exchange/ExchangeChoosers.h"

#include <QStringList>

#include <deque>
#include <optional>
#include <vector>

namespace vitralo::testing {

// Column choosers that answer from a script and keep what they were shown.
// Made, they become the current choosers; destroyed, they put the previous back.
// A chooser shown without a scripted answer fails the test and is cancelled.
class ScriptedChoosers : public IExchangeChoosers {
public:
    struct Answer {
        bool ok = true;
        std::optional<QStringList> ticked = std::nullopt; // captions to tick, the others cleared; nothing: as shown
        std::optional<bool> dbf = std::nullopt;
        std::optional<bool> update = std::nullopt;
        std::optional<bool> add = std::nullopt;
    };

    ScriptedChoosers();
    ~ScriptedChoosers() override;
    ScriptedChoosers(const ScriptedChoosers&) = delete;
    ScriptedChoosers& operator=(const ScriptedChoosers&) = delete;

    ScriptedChoosers& Export(Answer answer);
    ScriptedChoosers& Import(Answer answer);

    std::vector<TExportColumnsChoice> exportShown;
    std::vector<TImportColumnsChoice> importShown;

    bool ChooseExportColumns(TExportColumnsChoice& choice) override;
    bool ChooseImportColumns(TImportColumnsChoice& choice) override;

private:
    std::deque<Answer> FExportAnswers;
    std::deque<Answer> FImportAnswers;
    IExchangeChoosers* FPrevious = nullptr;
};

// Captions of the ticked items.
QStringList Ticked(const std::vector<TChooserItem>& items);
QStringList Captions(const std::vector<TChooserItem>& items);

} // namespace vitralo::testing
