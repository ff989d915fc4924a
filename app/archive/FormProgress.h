#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

namespace vitralo {

// "Prelucrează": a small window on top that shows how far a long command is.
class TFormProgress : public QDialog {
    Q_OBJECT
public:
    explicit TFormProgress(const QString& caption, QWidget* parent = nullptr);

    QLabel* Label1() const { return FLabel1; }
    QProgressBar* ProgressBar1() const { return FProgressBar1; }

    // Moves the bar and keeps the window painted while the work goes on.
    void AfiseazaProgres(int percent);

private:
    QLabel* FLabel1 = nullptr;
    QProgressBar* FProgressBar1 = nullptr;
};

} // namespace vitralo
