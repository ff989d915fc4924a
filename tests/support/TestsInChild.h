#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace vitralo::testing {

// Given to a test program, it keeps the machine's locale instead of the
// bare one: a test of desktop locales starts its cases so.
inline constexpr char KeepMachineLocaleArgument[] = "--keep-machine-locale";

// The system's environment with the machine's locale replaced by `locale`
// ("LANG=en_US.UTF-8", "LC_TIME=C.UTF-8"): every LANG, LANGUAGE and LC_*
// goes first.
QProcessEnvironment EnvironmentWithLocale(const QStringList& locale);

// This test program started again, under `environment`, to run the tests
// named (disabled ones too): what a process reads once, such as the system
// locale, is read there under that environment. Its output is kept.
std::unique_ptr<QProcess> StartTestsInChild(
    const QProcessEnvironment& environment, const QStringList& tests, bool keepMachineLocale = false);

// The child ended within a minute, exited 0, and every test named ran and
// passed: a filter that names no test also exits 0.
::testing::AssertionResult RanAndPassed(QProcess& child, const QStringList& tests);

} // namespace vitralo::testing
