#pragma once

#include <QFlags>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class QToolButton;

namespace vitralo {

class IUserPrompt;
class TDataSet;

// The buttons of a navigator, in the order they are shown.
enum class TNavigateBtn {
    nbFirst = 0x1,
    nbPrior = 0x2,
    nbNext = 0x4,
    nbLast = 0x8,
    nbInsert = 0x10,
    nbDelete = 0x20,
    nbEdit = 0x40,
    nbPost = 0x80,
    nbCancel = 0x100,
    nbRefresh = 0x200,
};
Q_DECLARE_FLAGS(TNavigateButtons, TNavigateBtn)
Q_DECLARE_OPERATORS_FOR_FLAGS(TNavigateButtons)

// A row of buttons that move and edit a dataset: first, prior, next, last,
// insert, delete (after a question), edit, post, cancel and refresh. Each
// window shows the buttons it needs. Buttons are enabled as the dataset's
// position and state allow. A pending edit is posted through PostRoutine
// before a move, an insert or a refresh; a failure is told through the
// prompt and the action is not done.
class TDBNavigator : public QWidget {
    Q_OBJECT
public:
    explicit TDBNavigator(QWidget* parent = nullptr);
    ~TDBNavigator() override;

    // The dataset outlives the binding; nullptr unbinds.
    void SetDataSet(TDataSet* dataSet);
    TDataSet* DataSet() const { return FDataSet; }

    TNavigateButtons VisibleButtons() const { return FVisible; }
    void SetVisibleButtons(TNavigateButtons buttons);
    QToolButton* Button(TNavigateBtn button) const;

    // Whether Delete asks first.
    bool ConfirmDelete = true;
    // How a record is posted; the default is the program's posting routine.
    std::function<void(TDataSet&)> PostRoutine;
    // Where questions and failures go; nullptr: the process-wide prompt.
    IUserPrompt* Prompt = nullptr;

    // What a click on the button does (also when the button is hidden or disabled).
    void BtnClick(TNavigateBtn button);
    // Enables the buttons from the dataset's position and state.
    void UpdateButtons();

private:
    void Post();
    void PostPending();
    void Delete(); // after the question, when asked
    void Tell(const QString& message);
    IUserPrompt& UsedPrompt() const;

    TDataSet* FDataSet = nullptr;
    int FObserverId = 0;
    TNavigateButtons FVisible;
    std::array<QToolButton*, 10> FButtons {};
};

} // namespace vitralo
