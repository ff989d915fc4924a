#pragma once

#include <QWidget>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace vitralo {

class IUserPrompt;
class TSetariModel;

// "Legatura cu Planexa": the import folders and the import switches.
class TPaginaPlanexa : public QWidget {
    Q_OBJECT
public:
    TPaginaPlanexa(IUserPrompt& prompt, QWidget* parent = nullptr);

    void Incarca(const TSetariModel& setari);
    void Preia(TSetariModel& setari) const;

    // "Cauta automat Planexa" beside the given program folder.
    void CautaPlanexa(const QString& programDir);
    // "Adauga cale": the folder of a chosen marker file.
    void AdaugaCale();

    QPlainTextEdit* memoCaleImport = nullptr;
    QPushButton* btnCautaPlanexa = nullptr;
    QPushButton* Button2 = nullptr;
    QCheckBox* cbxPreluareDoarGeamExistentInStoc = nullptr;
    QCheckBox* cbxExcludeComenziFaraGeam = nullptr;

private:
    QStringList Cai() const;
    void AdaugaFolder(const QString& folder);

    IUserPrompt& FPrompt;
};

} // namespace vitralo
