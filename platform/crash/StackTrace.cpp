#include "platform/crash/StackTrace.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <unwind.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <thread>

namespace vitralo {

namespace {

struct TFreeDeleter {
    void operator()(void* memory) const { std::free(memory); }
};

QString Demangled(const char* name)
{
    int status = 0;
    std::unique_ptr<char, TFreeDeleter> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status));
    return status == 0 && readable ? QString::fromUtf8(readable.get()) : QString::fromUtf8(name);
}

// "module(mangled+0x1f) [0x...]" with the mangled name made readable.
QString ReadableFrame(const QString& symbol)
{
    const qsizetype open = symbol.indexOf(u'(');
    const qsizetype plus = symbol.indexOf(u'+', open + 1);
    const qsizetype close = symbol.indexOf(u')', open + 1);
    if (open < 0 || close < 0 || plus < 0 || plus > close || plus == open + 1)
        return symbol;
    const QString name = symbol.mid(open + 1, plus - open - 1);
    return symbol.left(open + 1) + Demangled(name.toUtf8().constData()) + symbol.mid(plus);
}

// The interrupted thread's stack, handed from its signal handler to the
// thread that asked for it.
TStackFrames sampledStack;
std::atomic<bool> sampleTaken {false};

void OnSampleSignal(int)
{
    sampledStack = CaptureStack(1);
    sampleTaken.store(true, std::memory_order_release);
}

} // namespace

TStackFrames StackOfThread(pthread_t thread, std::chrono::milliseconds wait)
{
    struct sigaction action { };
    struct sigaction previous { };
    action.sa_handler = OnSampleSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sampleTaken.store(false);
    sigaction(SIGURG, &action, &previous);
    TStackFrames frames;
    if (pthread_kill(thread, SIGURG) == 0) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (!sampleTaken.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (sampleTaken.load(std::memory_order_acquire))
            frames = sampledStack;
    }
    sigaction(SIGURG, &previous, nullptr);
    return frames;
}

TStackFrames CaptureStack(int skipFrames)
{
    // The unwinder itself rather than backtrace(), which sanitizers wrap in a
    // frame of their own and so shift the frames to skip.
    struct TWalk {
        TStackFrames frames;
        int skip;
    } walk {{}, skipFrames + 1};
    const auto step = [](_Unwind_Context* context, void* data) {
        auto* walk = static_cast<TWalk*>(data);
        if (walk->skip > 0) {
            --walk->skip;
            return _URC_NO_REASON;
        }
        if (walk->frames.count == TStackFrames::Capacity)
            return _URC_END_OF_STACK;
        const _Unwind_Ptr address = _Unwind_GetIP(context);
        if (address == 0)
            return _URC_END_OF_STACK;
        walk->frames.addresses[static_cast<size_t>(walk->frames.count++)] = reinterpret_cast<void*>(address);
        return _URC_NO_REASON;
    };
    _Unwind_Backtrace(step, &walk);
    return walk.frames;
}

QString StackText(const TStackFrames& frames)
{
    if (frames.count <= 0)
        return {};
    std::unique_ptr<char*, TFreeDeleter> symbols(backtrace_symbols(frames.addresses.data(), frames.count));
    QString text;
    for (int i = 0; i < frames.count; ++i) {
        const QString symbol = symbols ? QString::fromLocal8Bit(symbols.get()[i])
                                       : QStringLiteral("[0x%1]").arg(quintptr(frames.addresses[size_t(i)]), 0, 16);
        text += QStringLiteral("#%1 %2\n").arg(i).arg(ReadableFrame(symbol));
    }
    return text;
}

QString TypeName(const std::type_info& type) { return Demangled(type.name()); }

} // namespace vitralo
