#pragma once

#include <QMainWindow>

#include <memory>

namespace vitralo {

class TDateGeamSQL;

// "Vitralo " + version text + " free".
QString TitluProgram();

// The main window. Its creation names the program, creates the report folder
// with every missing parent (a folder that cannot be created throws
// std::runtime_error, since the program could keep nothing), then creates the
// SQL data module it owns and connects: on the embedded SQLite database unless
// "Local.INI" names a server.
class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormMain(QWidget* parent = nullptr);
    ~TFormMain() override;

    // False when the user gave up connecting: the program ends.
    bool Connected() const { return FConnected; }

private:
    std::unique_ptr<TDateGeamSQL> FDateGeamSQL;
    bool FConnected = false;
};

} // namespace vitralo
