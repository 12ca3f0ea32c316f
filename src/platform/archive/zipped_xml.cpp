#include "platform/archive/zipped_xml.h"

#include "platform/archive/archive.h"
#include "platform/system/files.h"

namespace quenley {
namespace {

constexpr qsizetype kKept = 512;

/// The name of the first element of a document's head: after the declaration, comments and the document type.
QByteArray rootName(const QByteArray& head)
{
    qsizetype at = 0;
    while ((at = head.indexOf('<', at)) >= 0) {
        if (at + 1 < head.size() && head[at + 1] != '?' && head[at + 1] != '!')
            break;
        ++at;
    }
    if (at < 0)
        return {};
    qsizetype end = at + 1;
    while (end < head.size() && !QByteArrayView(" \t\r\n/>").contains(head[end]))
        ++end;
    return head.mid(at + 1, end - at - 1);
}

/// Whether the tail closes the root element, or the document is that element alone and empty.
bool closesRoot(const QByteArray& head, QByteArray tail)
{
    const QByteArray root = rootName(head);
    tail = tail.trimmed();
    if (root.isEmpty())
        return false;
    return tail.endsWith("</" + root + '>') ||
           (tail.endsWith("/>") && head.trimmed() == tail && tail.count('<') == 1 + head.count("<?"));
}

} // namespace

void checkZippedXmlWhole(const QString& path)
{
    ArchiveReader reader(path);
    QByteArray block(64 * 1024, Qt::Uninitialized);
    while (const std::optional<ArchiveEntry> entry = reader.next()) {
        if (entry->isFolder || !(entry->name.endsWith(".xml") || entry->name.endsWith(".rels")))
            continue;
        QByteArray head, tail;
        for (qint64 read; (read = reader.readSome(block.data(), block.size())) > 0;) {
            const QByteArray got = QByteArray::fromRawData(block.constData(), read);
            if (head.size() < kKept)
                head += got.left(kKept - head.size());
            tail = (tail + got).right(kKept);
        }
        if (!closesRoot(head, tail))
            throw WriteError::diskFull(path);
    }
}

} // namespace quenley
