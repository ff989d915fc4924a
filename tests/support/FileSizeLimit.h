#pragma once
// A disk that fills up while a file is written, without a disk: files of the
// process may not grow past a limit for the life of the object, and a write
// beyond it fails as on a full disk (the signal the system sends is ignored).

#include <csignal>

#include <sys/resource.h>

namespace vitralo::testing {

class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &FOld);
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = FOld;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~TFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit FOld {};
    void (*FOldHandler)(int) = nullptr;
};

} // namespace vitralo::testing
