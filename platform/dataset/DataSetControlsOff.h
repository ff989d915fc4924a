#pragma once

#include "platform/dataset/DataSet.h"

#include <utility>

namespace vitralo {

// What happens to a dataset's after-scroll handler while its controls are off.
enum class TAfterScrollWhileOff {
    Kept, // it runs on every move, as always
    Detached, // set aside, put back silently
    DetachedThenCalled, // set aside, put back and called once for the record reached
};

// Keeps a dataset's controls (grids, navigators) from following while a
// whole-table operation walks it; Restore, or the destructor on any other
// way out, switches them on again and puts the after-scroll handler back.
class TDataSetControlsOff {
public:
    explicit TDataSetControlsOff(TDataSet& dataSet, TAfterScrollWhileOff afterScroll = TAfterScrollWhileOff::Kept)
        : FDataSet(dataSet), FMode(afterScroll)
    {
        FDataSet.DisableControls();
        if (FMode != TAfterScrollWhileOff::Kept)
            FAfterScroll = std::exchange(FDataSet.AfterScroll, {});
    }
    ~TDataSetControlsOff()
    {
        if (FRestored)
            return;
        try {
            Restore();
        } catch (...) {
            // The failure that unwinds through here is the one to report.
        }
    }
    TDataSetControlsOff(const TDataSetControlsOff&) = delete;
    TDataSetControlsOff& operator=(const TDataSetControlsOff&) = delete;

    void Restore()
    {
        FRestored = true;
        FDataSet.EnableControls();
        if (FMode == TAfterScrollWhileOff::Kept)
            return;
        FDataSet.AfterScroll = FAfterScroll;
        if (FMode == TAfterScrollWhileOff::DetachedThenCalled && FDataSet.AfterScroll)
            FDataSet.AfterScroll(FDataSet);
    }

private:
    TDataSet& FDataSet;
    TAfterScrollWhileOff FMode;
    bool FRestored = false;
    TDataSetNotifyEvent FAfterScroll;
};

} // namespace vitralo
