#pragma once

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace vitralo {

struct TConexiuneDate;

// "Conectare la date": the local database or a server; the server group is
// shown only for a server.
class TPaginaConectare : public QWidget {
    Q_OBJECT
public:
    explicit TPaginaConectare(QWidget* parent = nullptr);

    void Incarca(const TConexiuneDate& conexiune);
    void Preia(TConexiuneDate& conexiune) const;

    QRadioButton* rbtnDateLocaleLocal = nullptr;
    QRadioButton* rbtnDateLocaleServerPostgreSQL = nullptr;
    QRadioButton* rbtnDateLocaleServerMySQL = nullptr;
    QGroupBox* gboxDateLocale = nullptr;
    QLineEdit* edtNumeServerDL = nullptr;
    QLineEdit* edtUtilizatorDL = nullptr;
    QLineEdit* edtParolaDL = nullptr;
    QLineEdit* edtBazaDateDL = nullptr;
    QLineEdit* edtPortDL = nullptr;
    QCheckBox* cbxSQLMonitor = nullptr;

private:
    void ArataGrupServer();
};

} // namespace vitralo
