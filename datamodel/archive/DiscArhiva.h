#pragma once

#include <QString>

namespace vitralo {

// The disk operations on which a restore's safety rests, apart so that tests
// can make them fail without a broken or full disk.
class TDiscArhiva {
public:
    TDiscArhiva() = default;
    virtual ~TDiscArhiva() = default;
    TDiscArhiva(const TDiscArhiva&) = delete;
    TDiscArhiva& operator=(const TDiscArhiva&) = delete;

    // Renames a file or folder; never replaces an existing one. False on failure.
    virtual bool Redenumeste(const QString& from, const QString& to) const;
    // Bytes this user may still write on the disk that holds the folder; -1
    // when the system cannot tell.
    virtual qint64 SpatiuLiber(const QString& folder) const;
};

} // namespace vitralo
