#pragma once

#include <QByteArray>
#include <QString>

namespace vitralo::test {

// Compares bytes with the reference file tests/data/<relativePath>. A missing
// reference is written once, for review, and the test fails.
void ExpectMatchesGolden(const QString& relativePath, const QByteArray& actual);

// Runs an independent DXF reader's audit over a file; an empty text means it passed,
// otherwise it holds what the audit reported. Skips when the reader is not installed.
bool DxfAuditAvailable();
QString DxfAuditErrors(const QString& dxfPath);

QByteArray ReadWholeFile(const QString& path);

}  // namespace vitralo::test
