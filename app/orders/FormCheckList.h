#pragma once

#include <QDialog>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace vitralo {

// A list of values to tick, filled by the caller and read after OK. Items
// beginning with a blank are the rows of the group above them: ticking the
// group's title ticks its rows. The window keeps its placement.
class TFormCheckList : public QDialog {
    Q_OBJECT
public:
    explicit TFormCheckList(QWidget* parent = nullptr);
    ~TFormCheckList() override;

    void InsereazaTot();
    void DezinsereazaTot();

    // The items' ticks, for the caller.
    void AddItem(const QString& text, bool checked = false);
    bool Checked(int index) const;
    void SetChecked(int index, bool checked);
    int Count() const;

    QListWidget* CheckListBox1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;

private:
    void SeteazaToate(bool checked);
    void CheckListBox1ClickCheck(QListWidgetItem* item);

    bool FInBifare = false;
};

} // namespace vitralo
