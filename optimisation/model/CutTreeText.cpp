#include "optimisation/model/CutTreeText.h"

namespace vitralo {

std::string TextArbore(const TPasTaiere* ANod)
{
    if (ANod == nullptr)
        return "-";
    std::string s = std::to_string(ANod->X) + "x" + std::to_string(ANod->Y);
    if (!ANod->Geam)
        return ANod->CodRest != 0 ? s + "#" + std::to_string(ANod->CodRest) : s;
    s += "[" + std::to_string(ANod->Geam->X) + "x" + std::to_string(ANod->Geam->Y) + (ANod->Rotit ? "r" : "s") +
        (ANod->PrimaTaiere == TDirTaiere::dtVERT ? "v" : "o") + " " + TextArbore(ANod->Rest1.get()) + " " +
        TextArbore(ANod->Rest2.get()) + "]";
    return s;
}

std::string TextPlan(const TListaOptimizata& AOpti)
{
    std::string s;
    for (const TOptimizat& o : AOpti)
        s += (o.Coala ? "S:" + o.CodCoala.toStdString() : "R:" + std::to_string(o.CodRest)) + " " +
            TextArbore(o.PasTaiere.get()) + "\n";
    return s;
}

} // namespace vitralo
