#include "ScriptedChoosers.h"

#include <gtest/gtest.h>

namespace vitralo::test {

namespace {

void ApplyTicks(const std::optional<QStringList>& ticked, std::vector<TChooserItem>& items)
{
    if (!ticked)
        return;
    for (TChooserItem& item : items)
        item.Checked = ticked->contains(item.Caption);
}

} // namespace

ScriptedChoosers::ScriptedChoosers() : previous_(SetExchangeChoosers(this)) { }

ScriptedChoosers::~ScriptedChoosers()
{
    SetExchangeChoosers(previous_);
    EXPECT_TRUE(exportAnswers_.empty() && importAnswers_.empty()) << "scripted chooser answers left unused";
}

ScriptedChoosers& ScriptedChoosers::Export(Answer answer)
{
    exportAnswers_.push_back(std::move(answer));
    return *this;
}

ScriptedChoosers& ScriptedChoosers::Import(Answer answer)
{
    importAnswers_.push_back(std::move(answer));
    return *this;
}

bool ScriptedChoosers::ChooseExportColumns(TExportColumnsChoice& choice)
{
    exportShown.push_back(choice);
    if (exportAnswers_.empty()) {
        ADD_FAILURE() << "export chooser shown without a scripted answer";
        return false;
    }
    const Answer answer = exportAnswers_.front();
    exportAnswers_.pop_front();
    ApplyTicks(answer.ticked, choice.Items);
    if (answer.dbf)
        choice.Dbf = *answer.dbf;
    return answer.ok;
}

bool ScriptedChoosers::ChooseImportColumns(TImportColumnsChoice& choice)
{
    importShown.push_back(choice);
    if (importAnswers_.empty()) {
        ADD_FAILURE() << "import chooser shown without a scripted answer";
        return false;
    }
    const Answer answer = importAnswers_.front();
    importAnswers_.pop_front();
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

} // namespace vitralo::test
