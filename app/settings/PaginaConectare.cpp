#include "app/settings/PaginaConectare.h"

#include "app/settings/SetariModel.h"
#include "app/settings/SettingsWidgets.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace vitralo {

TPaginaConectare::TPaginaConectare(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsConectare"));
    rbtnDateLocaleLocal = Numit(new QRadioButton(QStringLiteral("Local"), this), "rbtnDateLocaleLocal");
    rbtnDateLocaleServerPostgreSQL =
        Numit(new QRadioButton(QStringLiteral("Server PostgreSQL"), this), "rbtnDateLocaleServerPostgreSQL");
    rbtnDateLocaleServerMySQL =
        Numit(new QRadioButton(QStringLiteral("Server MySQL"), this), "rbtnDateLocaleServerMySQL");
    rbtnDateLocaleLocal->setChecked(true);

    gboxDateLocale = Numit(new QGroupBox(this), "gboxDateLocale");
    edtNumeServerDL = Edit("edtNumeServerDL", gboxDateLocale);
    edtUtilizatorDL = Edit("edtUtilizatorDL", gboxDateLocale);
    edtParolaDL = Edit("edtParolaDL", gboxDateLocale);
    edtParolaDL->setEchoMode(QLineEdit::Password);
    edtBazaDateDL = Edit("edtBazaDateDL", gboxDateLocale);
    edtPortDL = Edit("edtPortDL", gboxDateLocale);
    edtPortDL->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtPortDL));
    auto* form = new QFormLayout(gboxDateLocale);
    form->addRow(QStringLiteral("Server"), edtNumeServerDL);
    form->addRow(QStringLiteral("Utilizator"), edtUtilizatorDL);
    form->addRow(QStringLiteral("Parolă"), edtParolaDL);
    form->addRow(QStringLiteral("Bază de date"), edtBazaDateDL);
    form->addRow(QStringLiteral("Port (0 pentru implicit)"), edtPortDL);

    cbxSQLMonitor = Bifa("cbxSQLMonitor", QStringLiteral("Activează SQLMonitor (la repornirea aplicației)"), this);

    auto* layout = new QVBoxLayout(this);
    for (QRadioButton* buton : {rbtnDateLocaleLocal, rbtnDateLocaleServerPostgreSQL, rbtnDateLocaleServerMySQL}) {
        layout->addWidget(buton);
        connect(buton, &QRadioButton::toggled, this, &TPaginaConectare::ArataGrupServer);
    }
    layout->addWidget(gboxDateLocale);
    layout->addWidget(cbxSQLMonitor);
    layout->addStretch();
    ArataGrupServer();
}

void TPaginaConectare::ArataGrupServer() { gboxDateLocale->setVisible(!rbtnDateLocaleLocal->isChecked()); }

void TPaginaConectare::Incarca(const TConexiuneDate& conexiune)
{
    switch (conexiune.TipServer) {
    case TTipServer::PostgreSQL:
        rbtnDateLocaleServerPostgreSQL->setChecked(true);
        break;
    case TTipServer::MySQL:
        rbtnDateLocaleServerMySQL->setChecked(true);
        break;
    case TTipServer::Local:
        rbtnDateLocaleLocal->setChecked(true);
        break;
    }
    edtBazaDateDL->setText(conexiune.DataBase);
    edtNumeServerDL->setText(conexiune.HostName);
    edtUtilizatorDL->setText(conexiune.UserName);
    edtPortDL->setText(conexiune.PortNum);
    edtParolaDL->setText(conexiune.Parola);
    cbxSQLMonitor->setChecked(conexiune.dbmonitor);
    ArataGrupServer();
}

void TPaginaConectare::Preia(TConexiuneDate& conexiune) const
{
    conexiune.TipServer = rbtnDateLocaleServerPostgreSQL->isChecked() ? TTipServer::PostgreSQL
        : rbtnDateLocaleServerMySQL->isChecked()                      ? TTipServer::MySQL
                                                                      : TTipServer::Local;
    conexiune.DataBase = edtBazaDateDL->text();
    conexiune.HostName = edtNumeServerDL->text();
    conexiune.UserName = edtUtilizatorDL->text();
    conexiune.PortNum = edtPortDL->text().isEmpty() ? QStringLiteral("0") : edtPortDL->text();
    conexiune.Parola = edtParolaDL->text();
    conexiune.dbmonitor = cbxSQLMonitor->isChecked();
}

} // namespace vitralo
