#pragma once

#include <QMainWindow>

namespace vitralo {

// "Vitralo " + version text + " free".
QString TitluProgram();

class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormMain(QWidget* parent = nullptr);
};

}  // namespace vitralo
