#include "app/settings/SetariGeamNou.h"

#include "platform/dataset/DataSet.h"
#include "platform/numerics/FloatText.h"
#include "platform/numerics/IntText.h"
#include "shared/data/DataSetUtils.h"

namespace vitralo {

namespace {

QString NuEsteIntreg(const QString& text, const QString& eticheta)
{
    return QStringLiteral("\"%1\" nu este un numar intreg: %2").arg(text, eticheta);
}

} // namespace

QString TSetariGeamNou::Eroare() const
{
    int32_t intreg = 0;
    if (!TryStrToInt(AruncaXsauY, intreg))
        return NuEsteIntreg(AruncaXsauY, QStringLiteral("Pune la pierdere resturile cu X sau Y mai mici ca"));
    if (!TryStrToInt(AruncaXsiY, intreg))
        return NuEsteIntreg(AruncaXsiY, QStringLiteral("Pune la pierdere resturile cu X si Y mai mici ca"));
    if (!TryStrToInt(LatMinTaiere, intreg))
        return NuEsteIntreg(LatMinTaiere, QStringLiteral("Latime minima pentru taiere"));
    double real = 0;
    if (!TryStrToFloat(GrosimeDisc, real))
        return QStringLiteral("\"%1\" nu este un numar: Grosimea discului de taiere").arg(GrosimeDisc);
    return {};
}

void TSetariGeamNou::Adauga(TDataSet& setari, const QString& cod, const QString& denumire) const
{
    setari.Append();
    try {
        setari.FieldByName(QStringLiteral("Cod")).SetValue(cod);
        setari.FieldByName(QStringLiteral("Denumire")).SetValue(denumire);
        setari.FieldByName(QStringLiteral("RefolosireResturi")).SetValue(RefolosireResturi);
        setari.FieldByName(QStringLiteral("AruncaXsauY")).SetValue(StrToInt(AruncaXsauY));
        setari.FieldByName(QStringLiteral("AruncaXsiY")).SetValue(StrToInt(AruncaXsiY));
        setari.FieldByName(QStringLiteral("LatMinTaiere")).SetValue(StrToInt(LatMinTaiere));
        setari.FieldByName(QStringLiteral("GrosimeDisc")).SetValue(StrToFloat(GrosimeDisc));
        setari.FieldByName(QStringLiteral("Rotire")).SetValue(Rotire ? QStringLiteral("X") : QString());
        setari.FieldByName(QStringLiteral("SlefuireLowE")).SetValue(SlefuireLowE ? QStringLiteral("X") : QString());
        setari.FieldByName(QStringLiteral("DirPrimaTaietura")).SetValue(DirPrimaTaietura);
        PostWithKeyViolationText(setari);
    } catch (...) {
        setari.Cancel();
        throw;
    }
}

} // namespace vitralo
