#include "support/ExportGolden.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace vitralo::testing {

namespace {

const char* const PythonDeSistem = "/usr/bin/python3";

QString ShowBytes(const QByteArray& bytes)
{
    QString text = QString::fromLatin1(bytes);
    text.replace(QLatin1String("\r"), QLatin1String("\\r"));
    return text;
}

} // namespace

QByteArray ReadWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void ExpectMatchesGolden(const QString& relativePath, const QByteArray& actual)
{
    const QString path = QStringLiteral(VITRALO_TEST_DATA_DIR "/") + relativePath;
    QFile reference(path);
    if (!reference.exists()) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (reference.open(QIODevice::WriteOnly))
            reference.write(actual);
        ADD_FAILURE() << "Reference " << path.toStdString() << " was missing; written for review.";
        return;
    }
    const QByteArray expected = ReadWholeFile(path);
    if (expected != actual) {
        ADD_FAILURE() << "Differs from " << path.toStdString() << "\n--- expected\n"
                      << ShowBytes(expected).toStdString() << "\n--- actual\n"
                      << ShowBytes(actual).toStdString();
    }
}

bool DxfAuditAvailable()
{
    static const bool disponibil = [] {
        QProcess python;
        python.start(QString::fromLatin1(PythonDeSistem), {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
        return python.waitForFinished(30000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
    }();
    return disponibil;
}

QString DxfAuditErrors(const QStringList& dxfPaths)
{
    static const QString script = QStringLiteral("import sys, ezdxf\n"
                                                 "for path in sys.argv[1:]:\n"
                                                 "    doc = ezdxf.readfile(path)\n"
                                                 "    auditor = doc.audit()\n"
                                                 "    for e in auditor.errors: print('error', path, e)\n"
                                                 "    for e in auditor.fixes: print('fix', path, e)\n");
    QProcess python;
    python.setProcessChannelMode(QProcess::MergedChannels);
    python.start(QString::fromLatin1(PythonDeSistem), QStringList {QStringLiteral("-c"), script} + dxfPaths);
    if (!python.waitForFinished(60000))
        return QStringLiteral("the audit did not finish");
    const QString output = QString::fromUtf8(python.readAll());
    if (python.exitCode() != 0 || output.contains(QLatin1String("error ")) || output.contains(QLatin1String("fix ")))
        return output;
    return {};
}

} // namespace vitralo::testing
