#include "shared/controls/grid/DBNavigator.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetError.h"
#include "platform/ui/UserPrompt.h"
#include "shared/data/DataSetUtils.h"

#include <QHBoxLayout>
#include <QToolButton>

#include <map>

namespace vitralo {
namespace {

struct TButtonText {
    TNavigateBtn Button;
    const char* Name;
    const char* Text;
    const char* Hint;
};

const std::array<TButtonText, 10> ButtonTexts {{
    {TNavigateBtn::nbFirst, "btnFirst", "|◀", "Primul"},
    {TNavigateBtn::nbPrior, "btnPrior", "◀", "Anterior"},
    {TNavigateBtn::nbNext, "btnNext", "▶", "Următorul"},
    {TNavigateBtn::nbLast, "btnLast", "▶|", "Ultimul"},
    {TNavigateBtn::nbInsert, "btnInsert", "+", "Adaugă"},
    {TNavigateBtn::nbDelete, "btnDelete", "-", "Șterge"},
    {TNavigateBtn::nbEdit, "btnEdit", "▲", "Modifică"},
    {TNavigateBtn::nbPost, "btnPost", "✓", "Salvează"},
    {TNavigateBtn::nbCancel, "btnCancel", "✗", "Renunță"},
    {TNavigateBtn::nbRefresh, "btnRefresh", "↻", "Reîncarcă"},
}};

const TNavigateButtons AllButtons = TNavigateButtons::fromInt(0x3FF);

} // namespace

TDBNavigator::TDBNavigator(QWidget* parent)
    : QWidget(parent), PostRoutine(PostWithKeyViolationText), FVisible(AllButtons)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (size_t i = 0; i < ButtonTexts.size(); ++i) {
        const TButtonText& text = ButtonTexts[i];
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromUtf8(text.Name));
        button->setText(QString::fromUtf8(text.Text));
        button->setToolTip(QString::fromUtf8(text.Hint));
        button->setAutoRaise(true);
        layout->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, which = text.Button] { BtnClick(which); });
        FButtons[i] = button;
    }
    layout->addStretch();
    UpdateButtons();
}

TDBNavigator::~TDBNavigator() { SetDataSet(nullptr); }

void TDBNavigator::SetDataSet(TDataSet* dataSet)
{
    if (FDataSet)
        FDataSet->RemoveDataObserver(FObserverId);
    FDataSet = dataSet;
    if (FDataSet)
        FObserverId = FDataSet->AddDataObserver([this](TDataEvent) { UpdateButtons(); });
    UpdateButtons();
}

QToolButton* TDBNavigator::Button(TNavigateBtn button) const
{
    for (size_t i = 0; i < ButtonTexts.size(); ++i)
        if (ButtonTexts[i].Button == button)
            return FButtons[i];
    return nullptr;
}

void TDBNavigator::SetVisibleButtons(TNavigateButtons buttons)
{
    FVisible = buttons;
    for (size_t i = 0; i < ButtonTexts.size(); ++i)
        FButtons[i]->setVisible(buttons.testFlag(ButtonTexts[i].Button));
}

void TDBNavigator::UpdateButtons()
{
    const bool active = FDataSet && FDataSet->Active();
    const TDataSetState state = active ? FDataSet->State() : dsInactive;
    const bool editing = state == dsEdit || state == dsInsert;
    const bool browsing = state == dsBrowse;
    const bool hasRecords = active && !FDataSet->IsEmpty();
    const bool canModify = active && !FDataSet->ReadOnly();
    const bool atStart = !active || FDataSet->Bof() || FDataSet->RecNo() <= 1;
    const bool atEnd = !active || FDataSet->Eof() || FDataSet->RecNo() >= FDataSet->RecordCount();
    Button(TNavigateBtn::nbFirst)->setEnabled(active && !atStart);
    Button(TNavigateBtn::nbPrior)->setEnabled(active && !atStart);
    Button(TNavigateBtn::nbNext)->setEnabled(active && !atEnd);
    Button(TNavigateBtn::nbLast)->setEnabled(active && !atEnd);
    Button(TNavigateBtn::nbInsert)->setEnabled(canModify);
    Button(TNavigateBtn::nbDelete)->setEnabled(canModify && (hasRecords || state == dsInsert));
    Button(TNavigateBtn::nbEdit)->setEnabled(canModify && browsing);
    Button(TNavigateBtn::nbPost)->setEnabled(editing);
    Button(TNavigateBtn::nbCancel)->setEnabled(editing);
    Button(TNavigateBtn::nbRefresh)->setEnabled(active);
}

IUserPrompt& TDBNavigator::UsedPrompt() const { return Prompt ? *Prompt : UserPrompt(); }

void TDBNavigator::Tell(const QString& message)
{
    UsedPrompt().Ask(message, window()->windowTitle(), TMsgIcon::Error, TMsgButtons::OK);
}

void TDBNavigator::Post()
{
    if (PostRoutine)
        PostRoutine(*FDataSet);
    else
        FDataSet->Post();
}

void TDBNavigator::PostPending()
{
    const TDataSetState state = FDataSet->State();
    if (state != dsEdit && state != dsInsert)
        return;
    // An untouched new or edited record is dropped, as leaving it in a grid would.
    if (FDataSet->Modified())
        Post();
    else
        FDataSet->Cancel();
}

void TDBNavigator::Delete()
{
    if (FDataSet->State() == dsInsert) {
        FDataSet->Cancel();
        return;
    }
    if (FDataSet->IsEmpty())
        return;
    if (ConfirmDelete &&
        UsedPrompt().Ask(QStringLiteral("Ștergeți înregistrarea?"), window()->windowTitle(), TMsgIcon::Confirmation,
            TMsgButtons::OKCancel) != TMsgResult::OK)
        return;
    FDataSet->Delete();
}

void TDBNavigator::BtnClick(TNavigateBtn button)
{
    if (!FDataSet || !FDataSet->Active())
        return;
    // Moves, insert and refresh first end the pending edit, as leaving the row in a grid would.
    static const std::map<TNavigateBtn, void (TDataSet::*)()> afterPosting {
        {TNavigateBtn::nbFirst, &TDataSet::First},
        {TNavigateBtn::nbPrior, &TDataSet::Prior},
        {TNavigateBtn::nbNext, &TDataSet::Next},
        {TNavigateBtn::nbLast, &TDataSet::Last},
        {TNavigateBtn::nbInsert, &TDataSet::Insert},
        {TNavigateBtn::nbRefresh, &TDataSet::Refresh},
    };
    try {
        if (const auto action = afterPosting.find(button); action != afterPosting.end()) {
            PostPending();
            (FDataSet->*action->second)();
        } else if (button == TNavigateBtn::nbDelete) {
            Delete();
        } else if (button == TNavigateBtn::nbEdit) {
            FDataSet->Edit();
        } else if (button == TNavigateBtn::nbPost) {
            if (FDataSet->State() == dsEdit || FDataSet->State() == dsInsert)
                Post();
        } else if (button == TNavigateBtn::nbCancel) {
            FDataSet->Cancel();
        }
    } catch (const std::exception& error) {
        Tell(ExceptionMessage(error));
    }
    UpdateButtons();
}

} // namespace vitralo
