#pragma once

#include "platform/dataset/DataSet.h"

#include <utility>

namespace vitralo {

// Keeps a dataset's controls disabled and, when asked, its after-scroll
// handler detached while a whole-table operation runs; Restore (or the
// destructor, on a failure) enables the controls, puts the handler back and
// calls it once.
class TDataSetControlsOff {
public:
    TDataSetControlsOff(TDataSet& dataSet, bool detachAfterScroll) : dataSet_(dataSet), detached_(detachAfterScroll)
    {
        dataSet_.DisableControls();
        if (detached_)
            afterScroll_ = std::exchange(dataSet_.AfterScroll, {});
    }
    ~TDataSetControlsOff()
    {
        if (restored_)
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
        PutBack();
        if (detached_ && dataSet_.AfterScroll)
            dataSet_.AfterScroll(dataSet_);
    }

private:
    void PutBack()
    {
        restored_ = true;
        dataSet_.EnableControls();
        if (detached_)
            dataSet_.AfterScroll = afterScroll_;
    }

    TDataSet& dataSet_;
    bool detached_;
    bool restored_ = false;
    TDataSetNotifyEvent afterScroll_;
};

} // namespace vitralo
