#pragma once

#include <QString>
#include <QStringList>

namespace vitralo {

// TODO(merge): the IUserPrompt and IShell seams of platform/ui replace these once
// they land; the update program needs one call of each.
class IUpdaterPrompt {
public:
    virtual ~IUpdaterPrompt() = default;
    virtual void Message(const QString& text) = 0;
};

class IUpdaterShell {
public:
    virtual ~IUpdaterShell() = default;
    // Starts a program without waiting for it; false when it could not start.
    virtual bool StartDetached(const QString& program, const QStringList& arguments, const QString& workingFolder) = 0;
};

}  // namespace vitralo
