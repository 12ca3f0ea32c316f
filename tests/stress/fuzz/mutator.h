#pragma once

#include "platform/archive/archive.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QRandomGenerator>

namespace quenley::test {

/// Makes damaged variants of a good input, the same ones for the same seed.
///
/// The byte mutations know nothing of the format: flipped bits, inserted and deleted bytes, duplicated and swapped
/// chunks, truncation and tokens from a dictionary. The XML mutations parse the input first and then drop, duplicate,
/// move and nest elements, put huge numbers and odd texts into attributes and text, and break the encoding. The archive
/// mutations unpack the input and change its entries: their content, names that climb out of the folder, duplicates,
/// and the order.
class Mutator
{
public:
    explicit Mutator(quint64 seed) : m_random(seed) {}

    /// Tokens that the byte mutations insert besides the built-in ones: a format's keywords, say.
    QByteArrayList dictionary;

    /// Byte mutations, or XML ones when the input parses as XML.
    QByteArray mutate(const QByteArray& input);
    QByteArray mutateBytes(QByteArray input, int count = 0);
    /// The input unchanged when it is no XML.
    QByteArray mutateXml(const QByteArray& input);
    /// Changes the entries of an archive and packs it again in its format, or mutates its bytes when it cannot be read.
    QByteArray mutateArchive(const QByteArray& input, ArchiveFormat format);

    quint32 below(quint32 bound) { return bound ? m_random.bounded(bound) : 0; }
    bool chance(int percent) { return below(100) < quint32(percent); }
    QByteArray interestingValue();

private:
    QByteArray token();
    QByteArray breakEncoding(QByteArray xml);

    QRandomGenerator m_random;
};

/// A zip archive written by hand, without compression, so that its entries can carry any name and kind: links,
/// folders, names that climb out of the folder.
struct RawZipEntry
{
    QByteArray name;
    QByteArray content;
    quint32 unixMode = 0100644; ///< 0120777 makes a symbolic link whose target is the content.
};

QByteArray rawZip(const QList<RawZipEntry>& entries);

} // namespace quenley::test
