#pragma once

#include <QMainWindow>

namespace vitralo {

// "Vitralo " + version text + " free".
QString TitluProgram();

// The main window. Its creation names the program and creates the report
// folder with every missing parent; a folder that cannot be created throws
// std::runtime_error, since the program could keep nothing.
class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormMain(QWidget* parent = nullptr);
};

}  // namespace vitralo
