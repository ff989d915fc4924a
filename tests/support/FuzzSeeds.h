#pragma once
// The seeds of a fuzz target (tests/fuzz/<area>/seeds), which the normal
// build replays as unit tests. A seed's name says what the target must do
// with it: "refused-..." is refused, "loads-..." is read whole.
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace vitralo::testing {

struct TFuzzSeed {
    QString Name;
    QByteArray Bytes;
    bool MustLoad = false;
};

inline std::vector<TFuzzSeed> FuzzSeeds(const char* area)
{
    const QDir folder(QStringLiteral(VITRALO_TEST_DATA_DIR "/../fuzz/%1/seeds").arg(QLatin1String(area)));
    std::vector<TFuzzSeed> seeds;
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_TRUE(name.startsWith("refused-") || name.startsWith("loads-")) << name.toStdString();
        seeds.push_back({name, file.readAll(), name.startsWith("loads-")});
    }
    EXPECT_FALSE(seeds.empty()) << "no seeds in " << folder.path().toStdString();
    return seeds;
}

} // namespace vitralo::testing
