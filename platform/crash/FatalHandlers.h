#pragma once

#include <QString>

#include <array>
#include <exception>
#include <signal.h>
#include <string>
#include <vector>

namespace vitralo {

// While it lives, std::terminate and the fatal signals (SIGSEGV, SIGABRT,
// SIGFPE, SIGBUS, SIGILL) append a report to an already open file before the
// program ends as it would have without them. The signal path only writes
// (no allocation, no lock), and runs on a stack of its own so that a stack
// overflow can be reported too. One instance at a time; the previous
// handlers come back when it is destroyed.
class TFatalHandlers {
public:
    // `header` starts every report (ReportHeader).
    TFatalHandlers(int descriptor, const QString& header);
    ~TFatalHandlers();
    TFatalHandlers(const TFatalHandlers&) = delete;
    TFatalHandlers& operator=(const TFatalHandlers&) = delete;

    static constexpr std::array<int, 5> Signals {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL};

private:
    int FDescriptor;
    std::string FHeader;
    std::array<struct sigaction, Signals.size()> FPreviousActions {};
    std::terminate_handler FPreviousTerminate = nullptr;
    std::vector<char> FSignalStack;
    stack_t FPreviousSignalStack {};
};

} // namespace vitralo
