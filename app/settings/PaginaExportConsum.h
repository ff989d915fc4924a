#pragma once

#include <QWidget>

#include <vector>

class QComboBox;
class QLineEdit;

namespace vitralo {

class TSetariModel;

// "Export Consum": where the consumption export goes, its format, and the
// name and size of each of its columns.
class TPaginaExportConsum : public QWidget {
    Q_OBJECT
public:
    explicit TPaginaExportConsum(QWidget* parent = nullptr);

    void Incarca(const TSetariModel& setari);
    void Preia(TSetariModel& setari) const;

    QLineEdit* edtExportPath = nullptr;
    QComboBox* cbxFormatExport = nullptr;

private:
    // One edit per field of the format, in the format's field order.
    std::vector<QLineEdit*> FCampuri;
};

} // namespace vitralo
