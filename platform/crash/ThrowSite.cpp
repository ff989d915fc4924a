// The stack of a throw, kept until the exception is caught: once a handler
// runs, the frames between the throw and the catch are gone, and a crash
// report that only shows the event loop tells nobody where the fault is.
//
// Every throw of the program passes through the C++ runtime's __cxa_throw.
// Defining it here makes the dynamic linker bind the program's throws (and
// those of the shared libraries that throw through it) to this one, which
// records the stack and goes on to the runtime's own.
#include "platform/crash/StackTrace.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>

namespace vitralo {

namespace {

// As the compiler declares it for its throw expressions (the type as void*).
using TCxaThrow = void (*)(void*, void*, void (*)(void*));

struct TThrowSite {
    const void* object = nullptr;
    TStackFrames frames;
};

std::atomic<bool>& Recording()
{
    static std::atomic<bool> recording {false};
    return recording;
}

thread_local TThrowSite lastThrow;

TCxaThrow RuntimeThrow()
{
    static const auto runtime = reinterpret_cast<TCxaThrow>(dlsym(RTLD_NEXT, "__cxa_throw"));
    return runtime;
}

} // namespace

void RecordThrowSites(bool on)
{
    RuntimeThrow(); // resolved now, not during the first throw
    Recording().store(on, std::memory_order_relaxed);
}

bool ThrowSiteOf(const void* object, TStackFrames& frames)
{
    if (object == nullptr || lastThrow.object != object)
        return false;
    frames = lastThrow.frames;
    return true;
}

} // namespace vitralo

extern "C" [[noreturn]] void __cxa_throw(void* object, void* type, void (*destroy)(void*))
{
    using namespace vitralo;
    if (Recording().load(std::memory_order_relaxed)) {
        // Without this frame: the stack starts where the throw expression is.
        lastThrow.frames = CaptureStack(1);
        lastThrow.object = object;
    }
    const TCxaThrow runtime = RuntimeThrow();
    if (runtime == nullptr)
        std::abort();
    runtime(object, type, destroy);
    std::abort(); // the runtime's throw never returns
}
