#include "platform/crash/FatalHandlers.h"

#include "platform/crash/CrashLog.h"
#include "platform/crash/StackTrace.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <cxxabi.h>
#include <execinfo.h>
#include <unistd.h>

namespace vitralo {

namespace {

// A signal handler reaches only what is process-wide: the file and header of
// the installed handlers, published here while they live.
struct TFatalTarget {
    int descriptor = -1;
    const char* header = nullptr;
};
std::atomic<const TFatalTarget*> fatalTarget {nullptr};
TFatalTarget installedTarget;
// Set by the first fatal report: a fault while writing one, or the abort
// that ends a terminate, ends the program without a second report.
volatile std::sig_atomic_t reporting = 0;

// Text in a fixed buffer, for the signal path.
class TFixedText {
public:
    void Add(const char* text)
    {
        while (*text != '\0' && FLength < sizeof(FBuffer))
            FBuffer[FLength++] = *text++;
    }
    void AddNumber(long long value, int width)
    {
        char digits[24];
        int count = 0;
        unsigned long long rest = value < 0 ? 0ULL - static_cast<unsigned long long>(value) : value;
        do {
            digits[count++] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        } while (rest != 0 && count < 20);
        while (count < width)
            digits[count++] = '0';
        if (value < 0)
            digits[count++] = '-';
        while (count > 0 && FLength < sizeof(FBuffer))
            FBuffer[FLength++] = digits[--count];
    }
    void WriteTo(int descriptor) const { WriteAll(descriptor, FBuffer, FLength); }

private:
    char FBuffer[4096];
    size_t FLength = 0;
};

// "yyyy-MM-dd hh:mm:ss UTC" without the C library's time functions, which
// may lock or allocate.
void AddUtcTime(TFixedText& text)
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    const long long seconds = now.tv_sec;
    long long days = seconds / 86400;
    long long secondOfDay = seconds % 86400;
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    // Civil date of a day count since 1970-01-01 (proleptic Gregorian).
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long monthIndex = (5 * dayOfYear + 2) / 153;
    const long long day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const long long month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    text.AddNumber(year, 4);
    text.Add("-");
    text.AddNumber(month, 2);
    text.Add("-");
    text.AddNumber(day, 2);
    text.Add(" ");
    text.AddNumber(secondOfDay / 3600, 2);
    text.Add(":");
    text.AddNumber(secondOfDay / 60 % 60, 2);
    text.Add(":");
    text.AddNumber(secondOfDay % 60, 2);
    text.Add(" UTC");
}

// Appends a report in the layout of CrashReportText, with the stack of the
// calling thread as the C library prints it, from the frame that called the
// handler (kept out of line so that the frames to leave out are these two).
[[gnu::noinline]] void WriteFatalReport(const char* kind, const char* errorClass, const char* message)
{
    const TFatalTarget* target = fatalTarget.load();
    if (target == nullptr || target->descriptor < 0)
        return;
    TFixedText text;
    text.Add(target->header);
    text.Add("Time: ");
    AddUtcTime(text);
    text.Add("\nKind: ");
    text.Add(kind);
    if (errorClass != nullptr) {
        text.Add("\nClass: ");
        text.Add(errorClass);
    }
    text.Add("\nMessage: ");
    text.Add(message);
    text.Add("\nStack:\n");
    text.WriteTo(target->descriptor);
    const TStackFrames frames = CaptureStack(2);
    backtrace_symbols_fd(frames.addresses.data(), frames.count, target->descriptor);
    WriteAll(target->descriptor, "\n", 1);
}

const char* SignalName(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "Fatal signal SIGSEGV";
    case SIGABRT:
        return "Fatal signal SIGABRT";
    case SIGFPE:
        return "Fatal signal SIGFPE";
    case SIGBUS:
        return "Fatal signal SIGBUS";
    case SIGILL:
        return "Fatal signal SIGILL";
    default:
        return "Fatal signal";
    }
}

const char* SignalMessage(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "Invalid memory access.";
    case SIGABRT:
        return "The program was aborted.";
    case SIGFPE:
        return "Arithmetic fault.";
    case SIGBUS:
        return "Bus error.";
    case SIGILL:
        return "Illegal instruction.";
    default:
        return "";
    }
}

void OnFatalSignal(int signal)
{
    if (reporting == 0) {
        reporting = 1;
        WriteFatalReport(SignalName(signal), nullptr, SignalMessage(signal));
    }
    // The handler was reset on entry: the signal, delivered again on return
    // (or the faulting instruction, run again), ends the program as before.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

[[noreturn]] void OnTerminate()
{
    std::string errorClass;
    std::string message = "std::terminate was called without an exception.";
    if (const std::exception_ptr error = std::current_exception()) {
        if (const std::type_info* type = abi::__cxa_current_exception_type())
            errorClass = TypeName(*type).toStdString();
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& failure) {
            message = failure.what();
        } catch (...) {
            message = "An exception that is not a std::exception.";
        }
    }
    if (reporting == 0) {
        reporting = 1;
        WriteFatalReport("Terminate", errorClass.empty() ? nullptr : errorClass.c_str(), message.c_str());
    }
    std::abort();
}

} // namespace

TFatalHandlers::TFatalHandlers(int descriptor, const QString& header)
    : FDescriptor(descriptor), FHeader(header.toStdString())
{
    // The first backtrace loads the unwinder; do it now, not in a signal handler.
    CaptureStack();
    installedTarget = {FDescriptor, FHeader.c_str()};
    fatalTarget.store(&installedTarget);

    FSignalStack.resize(64 * 1024);
    stack_t signalStack {};
    signalStack.ss_sp = FSignalStack.data();
    signalStack.ss_size = FSignalStack.size();
    sigaltstack(&signalStack, &FPreviousSignalStack);

    struct sigaction action { };
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    for (size_t i = 0; i < Signals.size(); ++i)
        sigaction(Signals[i], &action, &FPreviousActions[i]);
    FPreviousTerminate = std::set_terminate(OnTerminate);
}

TFatalHandlers::~TFatalHandlers()
{
    std::set_terminate(FPreviousTerminate);
    for (size_t i = 0; i < Signals.size(); ++i)
        sigaction(Signals[i], &FPreviousActions[i], nullptr);
    sigaltstack(&FPreviousSignalStack, nullptr);
    fatalTarget.store(nullptr);
}

} // namespace vitralo
