// The programs' start, which restarts each program once with its heap on huge
// pages: run through restart_probe, a program that starts as they do.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <unistd.h>

namespace {

const QString probePath = QStringLiteral(VITRALO_BINARY_DIR "/bin/restart_probe");

struct TProbeRun {
    bool finished = false;
    int starts = 0;
    QString tunables, marker, inEffect;
};

bool HugePagesAllowed()
{
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    return std::getline(setting, modes) && modes.find("[never]") == std::string::npos;
}

// Runs the probe (through a wrapper such as runuser, when given) with
// GLIBC_TUNABLES as given ("" for none). A probe that restarts for ever is
// stopped after a few seconds.
TProbeRun RunProbe(const QString& tunables, const QString& program = probePath,
    const QStringList& wrapper = {}, const QString& folder = QDir::tempPath())
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("GLIBC_TUNABLES");
    environment.remove("VITRALO_HEAP_RESTARTED");
    if (!tunables.isEmpty())
        environment.insert("GLIBC_TUNABLES", tunables);
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.setWorkingDirectory(folder);
    if (wrapper.isEmpty())
        probe.start(program, {});
    else
        probe.start(wrapper.first(), wrapper.mid(1) + QStringList{program});
    TProbeRun run;
    run.finished = probe.waitForFinished(5000);
    if (!run.finished) {
        probe.kill();
        probe.waitForFinished();
    }
    const QStringList lines = QString::fromUtf8(probe.readAllStandardOutput()).split('\n');
    for (const QString& line : lines) {
        if (line == "start")
            ++run.starts;
        else if (line.startsWith("tunables="))
            run.tunables = line.mid(9);
        else if (line.startsWith("marker="))
            run.marker = line.mid(7);
        else if (line.startsWith("in-effect="))
            run.inEffect = line.mid(10);
    }
    return run;
}

} // namespace

TEST(ProgramRestart, RestartsOnceAndHandsTheUsersEnvironmentOn)
{
    if (!HugePagesAllowed())
        GTEST_SKIP() << "transparent huge pages are off on this system: the programs never restart";
    struct TCase {
        QString tunables;
        int starts;
        QString after, inEffect;
    };
    const TCase cases[] = {
        {"", 2, "(unset)", "glibc.malloc.hugetlb=1"},
        {"glibc.malloc.tcache_count=7", 2, "glibc.malloc.tcache_count=7",
            "glibc.malloc.tcache_count=7:glibc.malloc.hugetlb=1"},
        // A shop that chose the setting itself keeps it, without a restart.
        {"glibc.malloc.hugetlb=0", 1, "glibc.malloc.hugetlb=0", "glibc.malloc.hugetlb=0"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.tunables.toStdString());
        const TProbeRun run = RunProbe(c.tunables);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.starts, c.starts);
        EXPECT_EQ(run.tunables, c.after);
        EXPECT_EQ(run.marker, "(unset)");
        EXPECT_EQ(run.inEffect, c.inEffect);
    }
}

// Given a file capability and started by an ordinary user, the program runs in
// the C library's secure mode, which drops GLIBC_TUNABLES: it must start once
// and run, not restart for ever.
TEST(ProgramRestart, RunsOnInSecureMode)
{
    const QString setcap = QStandardPaths::findExecutable("setcap", {"/usr/sbin", "/sbin"});
    const QString runuser = QStandardPaths::findExecutable("runuser", {"/usr/sbin", "/sbin"});
    if (geteuid() != 0 || setcap.isEmpty() || runuser.isEmpty())
        GTEST_SKIP() << "needs root, setcap and runuser to start a program with a file capability as another user";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
        | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    const QString copy = folder.filePath("restart_probe");
    ASSERT_TRUE(QFile::copy(probePath, copy));
    QProcess capability;
    capability.start(setcap, {"cap_net_bind_service+ep", copy});
    capability.waitForFinished();
    if (capability.exitStatus() != QProcess::NormalExit || capability.exitCode() != 0)
        GTEST_SKIP() << "this file system or container refuses file capabilities: "
                     << capability.readAllStandardError().toStdString();

    const TProbeRun run = RunProbe("", copy, {runuser, "-u", "nobody", "--"}, folder.path());
    ASSERT_TRUE(run.finished) << "the program restarted itself for ever (" << run.starts << " starts)";
    EXPECT_EQ(run.starts, 1);
    EXPECT_EQ(run.tunables, "(unset)");
    EXPECT_EQ(run.marker, "(unset)");
}
