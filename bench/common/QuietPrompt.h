#pragma once

#include "platform/ui/UnansweredInputs.h"

namespace vitralo::bench {

// Answers every message and question with OK, so that a benchmark never
// waits on a window; other inputs come back cancelled.
class TPromptTacut : public TUnansweredInputs {
public:
    TMsgResult Ask(const QString&, const QString&, TMsgIcon, TMsgButtons) override { return TMsgResult::OK; }
};

} // namespace vitralo::bench
