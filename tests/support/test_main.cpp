// Runs every test program headless: an offscreen Qt platform, the bare locale
// (unless a test of desktop locales starts it in its own, TestsInChild.h)
// and a data root in a temporary folder, so that no test touches the user's
// own files nor depends on the machine's language. A
// prompt with no answers stands in for the real dialogs: a test that asks an
// unscripted question fails instead of blocking on a modal box.
#ifdef VITRALO_TEST_WIDGETS
#include "shared/controls/exchange/ExchangeDialogs.h"

#include <QApplication>
#else
#include <QGuiApplication>
#endif
#include <QTemporaryDir>

#include "support/BareLocale.h"
#include "support/ScriptedUi.h"
#include "support/TestsInChild.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// Whether the argument was given; it is taken out of the arguments.
bool TakeArgument(int& argc, char* argv[], const char* argument)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], argument) != 0)
            continue;
        for (int j = i; j < argc; ++j)
            argv[j] = argv[j + 1];
        --argc;
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    if (!TakeArgument(argc, argv, vitralo::testing::KeepMachineLocaleArgument))
        vitralo::testing::UseBareLocale();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir dataHome;
    if (!dataHome.isValid())
        return 2;
    setenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit().constData(), 1);

#ifdef VITRALO_TEST_WIDGETS
    QApplication application(argc, argv);
    vitralo::UseExchangeDialogs();
#else
    QGuiApplication application(argc, argv);
#endif
    vitralo::ScriptedUserPrompt refuseUnscriptedQuestions;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
