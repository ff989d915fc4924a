#pragma once

#include <QString>

#include <array>
#include <chrono>
#include <pthread.h>
#include <typeinfo>

namespace vitralo {

// Return addresses of a call stack, innermost first. Plain data, so that a
// signal handler can fill and write one without allocating.
struct TStackFrames {
    static constexpr int Capacity = 64;
    std::array<void*, Capacity> addresses {};
    int count = 0;
};

// The stack of the calling thread, without this function's own frame and
// the `skipFrames` frames above it.
TStackFrames CaptureStack(int skipFrames = 0);

// The stack of another thread of this process, taken by interrupting it with
// SIGURG (ignored by default, so a late one does no harm) for as long as
// `wait`; empty when that thread did not answer in time. One caller at a time.
TStackFrames StackOfThread(pthread_t thread, std::chrono::milliseconds wait);

// One line per frame, "#n module(function+offset) [address]", with C++ names
// demangled. Names come from the dynamic symbol tables (programs are linked
// with their symbols exported); a function of an unnamed namespace shows as
// "module(+offset)", which addr2line turns into a name and line offline.
QString StackText(const TStackFrames& frames);

// Where the exception object `object` (the most-derived object, as
// dynamic_cast<const void*> gives it) was thrown on this thread, when
// recording is on and it was the last one thrown here; else nothing.
bool ThrowSiteOf(const void* object, TStackFrames& frames);

// Turns the recording of throw sites on or off for the whole process. While
// off, a throw costs nothing more than without it.
void RecordThrowSites(bool on);

// The readable name of a type ("vitralo::EDatabaseError").
QString TypeName(const std::type_info& type);

} // namespace vitralo
