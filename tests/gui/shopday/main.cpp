// The shop's day runs on a real display with a window manager: started
// without one, the program starts itself again under under-xvfb.sh. Listing
// the tests needs no display. Every process runs in the bare locale, and so
// do the programs it starts; the program itself shows what a Romanian
// desktop shows. Each process gets a data root of its own in a
// temporary folder unless its parent gave it one (a second workstation).
#include "platform/crash/Application.h"
#include "platform/numerics/ProgramFormat.h"
#include "support/BareLocale.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char* argv[])
{
    vitralo::testing::UseBareLocale();
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strncmp(argv[i], "--gtest_list_tests", 18) == 0;
    const char* onDisplay = std::getenv("VITRALO_ON_DISPLAY");
    if (!listing && (onDisplay == nullptr || std::strcmp(onDisplay, "1") != 0)) {
        std::string script = VITRALO_SOURCE_DIR "/tests/gui/shopday/under-xvfb.sh";
        std::string self = "/proc/self/exe";
        std::vector<char> buffer(4096);
        const ssize_t length = readlink(self.c_str(), buffer.data(), buffer.size() - 1);
        if (length > 0)
            self.assign(buffer.data(), static_cast<size_t>(length));
        std::vector<char*> args {const_cast<char*>("bash"), script.data(), self.data()};
        for (int i = 1; i < argc; ++i)
            args.push_back(argv[i]);
        args.push_back(nullptr);
        execvp("bash", args.data());
        std::perror("under-xvfb.sh");
        return 2;
    }
    if (listing)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    QTemporaryDir dataHome;
    if (!dataHome.isValid())
        return 2;
    if (std::getenv("VITRALO_DAY_DATA_HOME") == nullptr)
        setenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit().constData(), 1);
    else
        setenv("XDG_DATA_HOME", std::getenv("VITRALO_DAY_DATA_HOME"), 1);

    vitralo::TApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Vitralo"));
    // The guide's day is a Romanian shop's: the program shows its numbers and
    // dates as on a Romanian desktop, and so do the guide's pictures.
    const vitralo::ScopedProgramLocale romanianDesktop(QLocale(QLocale::Romanian, QLocale::Romania));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
