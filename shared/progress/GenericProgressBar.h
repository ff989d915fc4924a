#pragma once
// Abstract progress display. Code that reports progress (the optimisation
// engines) talks to this interface, never to a control. Held through
// std::shared_ptr: the object lives as long as someone holds it.

#include <QString>

namespace vitralo {

class IGenericProgressBar {
public:
    virtual ~IGenericProgressBar() = default;

    virtual void FreeInternalResources() = 0;
    virtual void ShowPB() = 0;
    virtual void HidePB() = 0;
    virtual void SetPositionPB(int AValue) = 0;
    virtual int GetMaxPB() = 0;
    virtual void SetMaxPB(int AValue) = 0;
    virtual void SetMinPB(int AValue) = 0;
    virtual void SetStepPB(int AValue) = 0;
    virtual void SetTitlePB(const QString& AText) = 0;
    virtual void StepItPB() = 0;
    virtual void StepItByPB(int AValue) = 0;
    virtual void MoveWindowBy(int dX, int dY) = 0;
    virtual void SetAndShowPB(int AMin, int AMax, int AStep, int APosition) = 0;
    virtual bool GetDoProcessMessages1() = 0;
    virtual void SetDoProcessMessages1(bool Value) = 0;
    virtual bool GetDoProcessMessages2() = 0;
    virtual void SetDoProcessMessages2(bool Value) = 0;
};

} // namespace vitralo
