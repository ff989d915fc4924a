#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vitralo::testing {

// Compares bytes with the reference file tests/data/<relativePath>. A missing
// reference is written once, for review, and the test fails.
void ExpectMatchesGolden(const QString& relativePath, const QByteArray& actual);

// Runs an independent DXF reader's audit over files, in one run; an empty text means it passed,
// otherwise it holds what the audit reported. Skips when the reader is not installed.
bool DxfAuditAvailable();
QString DxfAuditErrors(const QStringList& dxfPaths);

QByteArray ReadWholeFile(const QString& path);

} // namespace vitralo::testing
