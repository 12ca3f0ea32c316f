#pragma once

#include "engagement/model/audit_data_method.h"
#include "platform/data/errors.h"
#include "support/app/engagement_tree.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>

#include <fcntl.h>
#include <unistd.h>

// What the stress tests' child programs share: a journal that outlives a killed process, and the way to a paper.

namespace quenley::test {

/// Version `version` of a paper's or an attachment's file: bytes that do not compress, so that the write takes long
/// enough to be cut, headed by the version so that what is stored names the version it should be.
inline QByteArray contentOf(int version, int size = 384 * 1024)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(quint32(version) * 7919u + 17u);
    random.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    const QByteArray head = QByteArray::number(version).rightJustified(10, '0');
    bytes.replace(0, head.size(), head);
    return bytes;
}

/// The version whose content `bytes` are whole, or -1 for anything else: empty, cut short or mixed.
inline int versionOf(const QByteArray& bytes)
{
    bool ok = false;
    const int version = bytes.left(10).toInt(&ok);
    return ok && bytes == contentOf(version, int(bytes.size())) && bytes.size() == contentOf(version).size() ? version
                                                                                                             : -1;
}

/// Lines appended one write each: what was written before the process ended is there, whole, after it.
class Journal
{
public:
    explicit Journal(const QString& path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND, 0600))
    {
    }
    ~Journal() { ::close(m_fd); }
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    void line(const QByteArray& text) const
    {
        const QByteArray whole = text + '\n';
        [[maybe_unused]] const ssize_t written = ::write(m_fd, whole.constData(), size_t(whole.size()));
    }

private:
    int m_fd;
};

/// The paper with that code in the section with that code of the open engagement.
inline TAuditDataItem& paperOf(TAuditDataMethod& engagement, const QString& sectionCode, const QString& code)
{
    TAuditDataStep* step = findSection(engagement.LoadRootStep(), sectionCode);
    for (int i = 0; step && i < step->ItemCount(); ++i)
        if (step->Item(i).Shif() == code)
            return step->Item(i);
    throw Error("No paper " + code);
}

} // namespace quenley::test
