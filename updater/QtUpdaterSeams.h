#pragma once

#include "updater/UpdaterSeams.h"

namespace vitralo {

// TODO(merge): the Qt implementations of IUserPrompt and IShell in platform/ui.
class TQtUpdaterPrompt : public IUpdaterPrompt {
public:
    void Message(const QString& text) override;
};

class TQtUpdaterShell : public IUpdaterShell {
public:
    bool StartDetached(const QString& program, const QStringList& arguments, const QString& workingFolder) override;
};

}  // namespace vitralo
