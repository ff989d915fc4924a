#include "ScriptedChoosers.h"

#include <gtest/gtest.h>

namespace vitralo::testing {

namespace {

void ApplyTicks(const std::optional<QStringList>& ticked, std::vector<TChooserItem>& items)
{
    if (!ticked)
        return;
    for (TChooserItem& item : items)
        item.Checked = ticked->contains(item.Caption);
}

} // namespace

ScriptedChoosers::ScriptedChoosers() : FPrevious(SetExchangeChoosers(this)) { }

ScriptedChoosers::~ScriptedChoosers()
{
    SetExchangeChoosers(FPrevious);
    EXPECT_TRUE(FExportAnswers.empty() && FImportAnswers.empty()) << "scripted chooser answers left unused";
}

ScriptedChoosers& ScriptedChoosers::Export(Answer answer)
{
    FExportAnswers.push_back(std::move(answer));
    return *this;
}

ScriptedChoosers& ScriptedChoosers::Import(Answer answer)
{
    FImportAnswers.push_back(std::move(answer));
    return *this;
}

bool ScriptedChoosers::ChooseExportColumns(TExportColumnsChoice& choice)
{
    exportShown.push_back(choice);
    if (FExportAnswers.empty()) {
        ADD_FAILURE() << "export chooser shown without a scripted answer";
        return false;
    }
    const Answer answer = FExportAnswers.front();
    FExportAnswers.pop_front();
    ApplyTicks(answer.ticked, choice.Items);
    if (answer.dbf)
        choice.Dbf = *answer.dbf;
    return answer.ok;
}

bool ScriptedChoosers::ChooseImportColumns(TImportColumnsChoice& choice)
{
    importShown.push_back(choice);
    if (FImportAnswers.empty()) {
        ADD_FAILURE() << "import chooser shown without a scripted answer";
        return false;
    }
    const Answer answer = FImportAnswers.front();
    FImportAnswers.pop_front();
    ApplyTicks(answer.ticked, choice.Items);
    if (answer.update)
        choice.Update = *answer.update;
    if (answer.add)
        choice.Add = *answer.add;
    return answer.ok;
}

QStringList Ticked(const std::vector<TChooserItem>& items)
{
    QStringList captions;
    for (const TChooserItem& item : items)
        if (item.Checked)
            captions << item.Caption;
    return captions;
}

QStringList Captions(const std::vector<TChooserItem>& items)
{
    QStringList captions;
    for (const TChooserItem& item : items)
        captions << item.Caption;
    return captions;
}

} // namespace vitralo::testing
