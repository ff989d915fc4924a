/*
 * Runs chosen tests of this same executable in a child process and judges them by what the child
 * printed. A caller builds an environment with the wanted locale and starts the child in it
 * without waiting. The running process then goes to the check, which waits for its end, reads the
 * merged output and looks for a passing line for each name.
 */
#include "support/TestsInChild.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace vitralo::testing {

QProcessEnvironment EnvironmentWithLocale(const QStringList& locale)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : environment.keys())
        if (name == "LANG" || name == "LANGUAGE" || name.startsWith("LC_"))
            environment.remove(name);
    // Splitting at the first equals sign keeps later ones in the value: "LC_ALL=a=b" becomes the
    // name LC_ALL and the value "a=b".
    for (const QString& variable : locale)
        environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
    return environment;
}

std::unique_ptr<QProcess> StartTestsInChild(
    const QProcessEnvironment& environment, const QStringList& tests, bool keepMachineLocale)
{
    auto child = std::make_unique<QProcess>();
    child->setProcessEnvironment(environment);
    child->setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments {"--gtest_also_run_disabled_tests", "--gtest_filter=" + tests.join(':')};
    if (keepMachineLocale)
        arguments << KeepMachineLocaleArgument;
    child->start(QCoreApplication::applicationFilePath(), arguments);
    return child;
}

::testing::AssertionResult RanAndPassed(QProcess& child, const QStringList& tests)
{
    if (!child.waitForFinished(60000))
        return ::testing::AssertionFailure() << "still running after a minute";
    const QString output = QString::fromUtf8(child.readAll());
    QStringList missing;
    // The space after the name ends it, so a line for A.BC does not count as a pass of A.B;
    // escaping makes the dot literal.
    for (const QString& test : tests)
        if (!output.contains(QRegularExpression(
                "^\\[       OK \\] " + QRegularExpression::escape(test) + " ", QRegularExpression::MultilineOption)))
            missing << test;
    if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 && missing.isEmpty())
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        failure << "exit code " << child.exitCode() << "; ";
    if (!missing.isEmpty())
        failure << "not run or not passed: " << missing.join(", ").toStdString() << "; ";
    return failure << "output:\n" << output.toStdString();
}

} // namespace vitralo::testing
