#pragma once

#include <QString>

namespace vitralo {

// Told by the folder cache when its archive opens and when none is open any more.
class IGenericGestiuneContainere {
public:
    virtual ~IGenericGestiuneContainere() = default;
    virtual void ContainerOpened(const QString& containerName) = 0;
    virtual void ContainerClosed(const QString& containerName) = 0;
};

} // namespace vitralo
