#pragma once

#include <QString>

namespace quenley {

/// While one stands on a thread, the files that replaceFile writes there below `folder` still take their place in one
/// step, but are not each forced to the disk, which costs a wait of its own for every file on a busy disk. For a folder
/// that nobody uses before whoever writes it forces it whole with syncFolder and then moves it into place.
class DeferredSync
{
public:
    explicit DeferredSync(const QString& folder);
    ~DeferredSync();
    DeferredSync(const DeferredSync&) = delete;
    DeferredSync& operator=(const DeferredSync&) = delete;

    /// Whether a DeferredSync of this thread covers the clean absolute path `target`.
    static bool Covers(const QString& target);

private:
    QString m_outer;
};

/// Forces everything written below `folder`, the files' contents and their names, to the disk. Raises WriteError when
/// the system reports that some of it could not be written.
void syncFolder(const QString& folder);

} // namespace quenley
