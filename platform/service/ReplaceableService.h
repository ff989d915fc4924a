#pragma once

#include <utility>

namespace vitralo {

// A process-wide service that tests replace: the installed one when there is
// one, else a default made on first use. The installer keeps ownership.
template <class Interface, class Default> class TReplaceableService {
public:
    Interface& Current()
    {
        static Default fallback;
        return FInstalled != nullptr ? *FInstalled : fallback;
    }

    // Installs a service (nullptr: the default again); returns the previous one.
    Interface* Install(Interface* service) { return std::exchange(FInstalled, service); }

private:
    Interface* FInstalled = nullptr;
};

} // namespace vitralo
