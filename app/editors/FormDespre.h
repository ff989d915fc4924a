#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace vitralo {

// The About box: the program's name and the version it was built as, the
// same title the main window shows.
class TFormDespre : public QDialog {
    Q_OBJECT
public:
    explicit TFormDespre(QWidget* parent = nullptr);

    QLabel* Titlu() const { return FTitlu; }
    QPushButton* btnOK() const { return FOK; }

private:
    QLabel* FTitlu = nullptr;
    QPushButton* FOK = nullptr;
};

// Shows the About box modally over `parent`.
void ArataDespre(QWidget* parent);

} // namespace vitralo
