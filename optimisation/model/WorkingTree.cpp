#include "optimisation/model/WorkingTree.h"

namespace vitralo {

void TPasImpPool::Creste()
{
    auto bloc = std::make_unique<TPasImp[]>(MarimeBloc);
    for (std::size_t i = MarimeBloc; i-- > 0;) {
        bloc[i].Rest1 = FLiber;
        FLiber = &bloc[i];
    }
    FBlocuri.push_back(std::move(bloc));
}

void FreeTPasImp(TPasImp* ANod, TPasImpPool& APool)
{
    if (ANod == nullptr)
        return;
    if (ANod->Poz >= 0) {
        FreeTPasImp(ANod->Rest1, APool);
        FreeTPasImp(ANod->Rest2, APool);
    }
    APool.Elibereaza(ANod);
}

void FreeTImp(TImp& AImp, TPasImpPool& APool)
{
    FreeTPasImp(AImp.PasImp, APool);
    AImp.PasImp = nullptr;
}

} // namespace vitralo
