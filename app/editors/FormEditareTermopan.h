#pragma once

#include "app/editors/EditorRules.h"
#include "app/editors/FormEditareLista.h"

#include <array>

class QLineEdit;

namespace vitralo {

class TDateGeamSQL;
class TKVDBComboBox;

// "Editare Termopan": the insulating-glass types, with the side panel
// "Straturi" of their five layer codes and the total thickness.
class TFormEditareTermopan : public TFormEditareLista {
    Q_OBJECT
public:
    TFormEditareTermopan(TDateGeamSQL& data, IUserPrompt& prompt, QWidget* parent = nullptr);
    ~TFormEditareTermopan() override;

    // The five layer combos: DCB_Geam1..3, DCB_Dist1..2.
    const std::array<TKVDBComboBox*, 5>& Straturi() const { return FStraturi; }
    QLineEdit* GrosimeTip() const { return FGrosime; }
    void CalculeazaGrosimea();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void IncarcaUmpluturi(TDateGeamSQL& data);

    std::array<TKVDBComboBox*, 5> FStraturi {};
    QLineEdit* FGrosime = nullptr;
    TGrosimiUmpluturi FGrosimi;
    QHash<QString, QString> FDenumiri;
    int FObserverId = 0;
};

} // namespace vitralo
