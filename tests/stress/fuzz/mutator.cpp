/*
 * Turns a good input into a damaged one by a chain of random draws, and builds zip archives by
 * hand for names that a normal writer turns down. Text goes through a tree mutation, a byte
 * mutation or both; an archive is unpacked, its entries go through the same path, and it is packed
 * again. Where parsing or unpacking fails, the input falls back to byte mutations or comes back as
 * it was. All draws come from one generator, so an added, dropped or reordered draw changes
 * everything that a seed yields after it.
 */
#include "stress/fuzz/mutator.h"

#include "platform/xml/xml.h"

#include <QtEndian>

#include <functional>

namespace quenley::test {
namespace {

// Inserted into the bytes at any position, so a token may split a tag or a number. The zero byte
// needs its explicit length: as a plain C string it would end before its first byte. Several
// numbers lie just past a limit, such as 2147483648 for a signed 32-bit integer.
const QByteArrayList kTokens{"<",
                             ">",
                             "</",
                             "/>",
                             "&",
                             "&amp;",
                             "&#0;",
                             "&#xFFFF;",
                             "&#x110000;",
                             "\"",
                             "'",
                             "=",
                             "<![CDATA[",
                             "]]>",
                             "<!--",
                             "-->",
                             "<?xml version=\"1.0\"?>",
                             "<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>",
                             "&e;",
                             "xmlns:a=\"u\"",
                             "a:",
                             QByteArray("\0", 1),
                             "\xff",
                             "\xfe\xff",
                             "\xef\xbb\xbf",
                             "\xc3",
                             "\xed\xa0\x80",
                             "\xf4\x90\x80\x80",
                             "\r\n",
                             "\t",
                             " ",
                             "../",
                             "/",
                             "\\",
                             "%s%n",
                             "{",
                             "}",
                             "[",
                             "]",
                             "(",
                             ")",
                             "begin",
                             "end",
                             "end.",
                             ";",
                             ":=",
                             "..",
                             "#",
                             "$",
                             "-1",
                             "0",
                             "2147483648",
                             "-2147483649",
                             "9223372036854775808",
                             "1e309",
                             "NaN",
                             "1.7976931348623157e308",
                             "99999999999999999999999999999999999999"};

// Complete values that replace a digit, an attribute's value or an element's text. The sizes
// matter: 1 with 400 zeros is beyond the range of a double, and 70000 characters do not fit a
// 16-bit length.
const QByteArrayList kValues{"",
                             "0",
                             "-1",
                             "-0",
                             "1e309",
                             "-1e309",
                             "NaN",
                             "inf",
                             "2147483647",
                             "2147483648",
                             "-2147483649",
                             "4294967296",
                             "9223372036854775807",
                             "9223372036854775808",
                             "-9223372036854775809",
                             "1" + QByteArray(400, '0'),
                             "0." + QByteArray(400, '9'),
                             "0x7fffffff",
                             "1,5",
                             "1.5.5",
                             "true",
                             "yes",
                             "31.02.2024",
                             "2024-13-45T25:61:61",
                             "0000-00-00",
                             "99999-12-31",
                             "../../outside",
                             "/tmp/outside",
                             "C:\\outside",
                             "%s%s%s%n",
                             "[Page#]",
                             "[",
                             "]",
                             "{",
                             "}",
                             "<",
                             "&amp;",
                             "\xe2\x80\xae",
                             "\xef\xbf\xbd",
                             "\xf0\x9f\x98\x80",
                             QByteArray(70000, 'x'),
                             QByteArray(300, '(')};

/// Every element of the tree, in document order.
QList<xml::Element> elementsOf(const xml::Element& root)
{
    QList<xml::Element> elements{root};
    // The list is its own work queue: the size is read again on each turn, so children appended
    // here are visited later. The order is level by level: for a holding b and d, with c inside b,
    // it is a, b, d, c. An index is used because appending may move the list's storage.
    for (qsizetype i = 0; i < elements.size(); ++i)
        elements += elements[i].children();
    return elements;
}

// An element counts as inside itself, which the move in mutateXml relies on. The walk ends when
// the parent of the topmost element is null.
bool isInside(xml::Element element, const xml::Element& ancestor)
{
    for (; element; element = element.parent()) {
        if (element == ancestor)
            return true;
    }
    return false;
}

// The CRC-32 that zip uses, worked out bit by bit with the reflected polynomial. Empty input gives
// 0, and the text 123456789 gives 0xcbf43926.
quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xffffffff;
    for (const char byte : bytes) {
        // Without the cast, a byte from 0x80 up would be sign-extended where char is signed and
        // would disturb the upper 24 bits.
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? (crc >> 1) ^ 0xedb88320 : crc >> 1;
    }
    return ~crc;
}

// Only the low 16 bits are kept, written low byte first: 0x0800 becomes the bytes 00 08.
void append16(QByteArray& target, quint32 value)
{
    const quint16 le = qToLittleEndian(quint16(value));
    target.append(reinterpret_cast<const char*>(&le), 2);
}

// Low byte first whatever the host: 0x04034b50 becomes 50 4b 03 04, the letters PK and two more
// bytes.
void append32(QByteArray& target, quint32 value)
{
    const quint32 le = qToLittleEndian(value);
    target.append(reinterpret_cast<const char*>(&le), 4);
}

} // namespace

QByteArray Mutator::mutate(const QByteArray& input)
{
    // A look at the first character only, which spares other input a parse. Text that starts with
    // a byte order mark does not pass and gets byte mutations.
    const bool looksLikeXml = input.trimmed().startsWith('<');
    if (looksLikeXml && chance(60)) {
        QByteArray mutated = mutateXml(input);
        // The count is 1 or 2, never the 0 that would let mutateBytes choose. Of inputs that look
        // like XML, 40 in 100 thus get byte mutations only, 45 tree mutations only and 15 both.
        return chance(25) ? mutateBytes(mutated, 1 + int(below(2))) : mutated;
    }
    return mutateBytes(input);
}

QByteArray Mutator::interestingValue()
{
    return kValues[below(quint32(kValues.size()))];
}

QByteArray Mutator::token()
{
    // An empty dictionary skips the chance, so it uses one draw fewer. Filling the dictionary
    // therefore changes the whole sequence of a seed.
    if (!dictionary.isEmpty() && chance(50))
        return dictionary[below(quint32(dictionary.size()))];
    return kTokens[below(quint32(kTokens.size()))];
}

QByteArray Mutator::mutateBytes(QByteArray input, int count)
{
    // Zero stands for a random count from 1 to 6.
    if (count == 0)
        count = 1 + int(below(6));
    for (int i = 0; i < count; ++i) {
        // Read anew in each round, since the round before may have changed the length.
        const quint32 size = quint32(input.size());
        // The end itself is a valid place, so that insertions can append. Cases that touch an
        // existing byte fold it back with at % size, and need size above zero for that.
        const quint32 at = below(size + 1);
        // From 1 to a quarter of the input, at most 512: 100 bytes allow 1 to 25, and 3 bytes
        // allow just 1.
        const quint32 length = 1 + below(std::max<quint32>(1, std::min<quint32>(size / 4, 512)));
        switch (below(10)) {
        case 0:
            if (size)
                input[at % size] = char(input[at % size] ^ (1 << below(8)));
            break;
        case 1:
            // The literal is indexed as an array, so its leading zero byte can be drawn as well;
            // its terminator is out of reach.
            if (size)
                input[at % size] = "\0\x01\x7f\x80\xff"[below(5)];
            break;
        case 2: {
            QByteArray noise(length, Qt::Uninitialized);
            std::ranges::generate(noise, [this] { return char(below(256)); });
            input.insert(at, noise);
            break;
        }
        case 3:
            input.remove(at, length);
            break;
        case 4:
            // The chunk may come from elsewhere in the input. One time in ten it is repeated up to
            // 200 times, so a single step adds at most 102400 bytes.
            input.insert(at, input.mid(below(size + 1), length).repeated(1 + below(chance(10) ? 200 : 3)));
            break;
        case 5: {
            const quint32 other = below(size + 1);
            const QByteArray first = input.mid(std::min(at, other), length);
            const QByteArray second = input.mid(std::max(at, other), length);
            // Overlapping chunks are left alone: with positions 10 and 14 and a length of 8, the
            // first would run into the second.
            if (std::min(at, other) + length <= std::max(at, other)) {
                // The later chunk goes first. It may be cut short by the end of the input, and a
                // change of length there leaves the earlier position valid; the other order would
                // shift the later one.
                input.replace(std::max(at, other), second.size(), first);
                input.replace(std::min(at, other), first.size(), second);
            }
            break;
        }
        case 6:
            // The new length is at most size - 1, so at least one byte goes, and possibly all.
            if (size)
                input.truncate(below(size));
            break;
        case 7:
        case 8:
            input.insert(at, token());
            break;
        default: {
            // A number in the text becomes an extreme one.
            const qsizetype digit = input.indexOf(QByteArray::number(below(10)), at);
            // Only one digit is replaced and its neighbours stay: 41 with its 4 replaced by -1
            // becomes -11. If the drawn digit does not occur from here on, the round changes
            // nothing.
            if (digit >= 0)
                input.replace(digit, 1, interestingValue());
            break;
        }
        }
    }
    return input;
}

QByteArray Mutator::mutateXml(const QByteArray& input)
{
    xml::Document document;
    try {
        document = xml::Document::fromBytes(input, {.keepWhitespace = true});
    } catch (const xml::XmlError&) {
        return input;
    }
    if (!document.root())
        return input;

    const int count = 1 + int(below(3));
    for (int i = 0; i < count; ++i) {
        // Collected again in each round, since an earlier one may have removed elements from the
        // tree or added some.
        const QList<xml::Element> elements = elementsOf(document.root());
        const xml::Element element = elements[below(quint32(elements.size()))];
        // This may be the same element, an ancestor or a descendant, so the cases that move things
        // have to check.
        const xml::Element other = elements[below(quint32(elements.size()))];
        const QList<xml::Attribute> attributes = element.attributes();
        try {
            switch (below(9)) {
            case 0:
                // The root stays, as the next round collects its elements from it and needs at
                // least one to draw.
                if (element != document.root())
                    element.remove();
                break;
            case 1:
                if (element != document.root()) {
                    const int copies = chance(10) ? 1 + int(below(500)) : 1;
                    for (int copy = 0; copy < copies; ++copy)
                        element.parent().appendCopy(element).moveBefore(element);
                }
                break;
            case 2:
                // Moving an element into itself or its own subtree would close a loop, hence
                // isInside. Nothing can stand beside the root, so in its place the element is
                // given as its own neighbour.
                if (element != document.root() && !isInside(other, element))
                    chance(50) ? element.moveInto(other)
                               : element.moveBefore(other == document.root() ? element : other);
                break;
            case 3:
                if (!attributes.isEmpty())
                    element.setAttribute(attributes[below(quint32(attributes.size()))].name,
                                         QString::fromUtf8(interestingValue()));
                break;
            case 4:
                if (!attributes.isEmpty())
                    element.removeAttribute(attributes[below(quint32(attributes.size()))].name);
                break;
            case 5: {
                // An attribute that belongs elsewhere in the document.
                const QList<xml::Attribute> others = other.attributes();
                // Name and value are drawn separately, so from ID="41" Name="Review" the element
                // may receive ID="Review".
                if (!others.isEmpty())
                    element.setAttribute(others[below(quint32(others.size()))].name,
                                         chance(50) ? QString::fromUtf8(interestingValue())
                                                    : others[below(quint32(others.size()))].value);
                break;
            }
            case 6:
                // The condition reads as (no children, or 30 in 100). An element without children
                // always takes setText and uses no draw for the chance.
                element.children().isEmpty() || chance(30) ? element.setText(QString::fromUtf8(interestingValue()))
                                                           : element.appendText(QString::fromUtf8(interestingValue()));
                break;
            case 7: {
                // Deep nesting, of its own name or of the document's names.
                const int depths[] = {20, 100, 250, 600, 5000};
                xml::Element inner = element;
                const int depth = depths[below(5)];
                // Each new element goes inside the one before, which makes a single chain and not
                // a row of siblings.
                for (int level = 0; level < depth; ++level)
                    inner = inner.appendChild(chance(50) ? element.name() : other.name());
                break;
            }
            default:
                if (element != document.root())
                    element.parent().appendCopy(other);
                break;
            }
        } catch (const Error&) {
            // A name or a value that this element cannot take: try another mutation.
        }
    }
    QByteArray result = document.toBytes();
    // The encoding is broken last, on the finished bytes, because the result need not parse any
    // more.
    return chance(10) ? breakEncoding(result) : result;
}

QByteArray Mutator::breakEncoding(QByteArray xml)
{
    // The position just after the declaration, or 0 without one: <?xml version="1.0"?> gives 21.
    const qsizetype declarationEnd = xml.startsWith("<?xml") ? xml.indexOf("?>") + 2 : 0;
    switch (below(5)) {
    case 0:
        // Only the declaration is exchanged; the bytes after it keep their encoding, whatever the
        // new one claims.
        return xml.mid(declarationEnd)
            .prepend("<?xml version=\"1.0\" encoding=\"" +
                     QByteArrayList{"UTF-16", "ISO-8859-1", "EBCDIC", "nonsense", ""}[below(5)] + "\"?>");
    case 1:
        return xml.prepend(QByteArrayList{"\xef\xbb\xbf", "\xff\xfe", "\xfe\xff", "\0\0\xfe\xff"}[below(4)]);
    case 2: {
        // UTF-16 throughout, with or without its mark.
        const QString text = QString::fromUtf8(xml);
        // The size counts UTF-16 units of two bytes each, so a character outside the basic plane
        // takes four. A declaration in the text is carried over with the encoding it named.
        QByteArray wide(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        return chance(50) ? wide.prepend("\xff\xfe") : wide;
    }
    case 3:
        return xml.insert(below(quint32(xml.size())),
                          QByteArrayList{"\xc3", "\xed\xa0\x80", "\xf8\x88\x80\x80\x80", "\xc0\xaf", "\x01"}[below(5)]);
    default:
        // A document type has to stand between the declaration and the root element. Entity b
        // refers six times to the ten letters of a, and so stands for 60 characters.
        return xml.insert(declarationEnd, "<!DOCTYPE d [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">"
                                          "<!ENTITY c SYSTEM \"file:///etc/hostname\">]>");
    }
}

QByteArray Mutator::mutateArchive(const QByteArray& input, ArchiveFormat format)
{
    QList<ArchiveFile> files;
    try {
        files = ArchiveReader(input, "seed").readAll();
    } catch (const ArchiveError&) {
        return mutateBytes(input);
    }
    // Even a readable archive has its raw bytes damaged 15 times in 100, which aims at the
    // container and not at its entries.
    if (files.isEmpty() || chance(15))
        return mutateBytes(input);

    const int count = 1 + int(below(3));
    // The emptiness check belongs to each round: a removal may take the last entry, and there
    // would be none left to index.
    for (int i = 0; i < count && !files.isEmpty(); ++i) {
        const qsizetype at = below(quint32(files.size()));
        switch (below(8)) {
        case 0:
        case 1:
        case 2:
            // The content goes through mutate, so an XML entry can get tree mutations. Packing
            // afterwards computes fresh checksums and sizes, which lets the damage get past the
            // container to the code that reads the entry.
            files[at].content = mutate(files[at].content);
            break;
        case 3:
            files.removeAt(at);
            break;
        case 4:
            // The copy keeps its name, so the archive holds two entries of one name, not
            // necessarily side by side.
            files.insert(below(quint32(files.size() + 1)), files[at]);
            break;
        case 5:
            files.swapItemsAt(at, below(quint32(files.size())));
            break;
        case 6: {
            // Most names build on the current one, so repeated draws add up: x becomes ../x and
            // then /tmp/../x. The name a/../../x goes one folder in and two out, and so ends above
            // the start.
            const QStringList names{
                "../" + files[at].name,        "/tmp/" + files[at].name,   "a/../../" + files[at].name,
                files[at].name.toUpper(),      files[at].name + "/",       "./" + files[at].name,
                files[at].name + "/inner.xml", QString(300, 'n') + ".xml", ""};
            files[at].name = names[below(quint32(names.size()))];
            break;
        }
        default:
            files[at].content.clear();
            break;
        }
    }
    QByteArray packed;
    try {
        packed = packArchive(files, format, chance(30) ? ArchiveWriter::kStore : ArchiveWriter::kNormal);
    } catch (const Error&) {
        // Our writer refuses some of the names; the raw zip takes any.
        QList<RawZipEntry> entries;
        for (const ArchiveFile& file : files)
            entries += {file.name.toUtf8(), file.content};
        // This path yields a zip whatever format was asked for.
        packed = rawZip(entries);
    }
    return chance(20) ? mutateBytes(packed, 1) : packed;
}

QByteArray rawZip(const QList<RawZipEntry>& entries)
{
    QByteArray zip;
    QByteArray directory;
    for (const RawZipEntry& entry : entries) {
        // Taken before the local header is appended, because the directory must point at that
        // header's first byte.
        const quint32 offset = quint32(zip.size());
        const quint32 crc = crc32(entry.content);
        // Writes both kinds of header, as the middle fields are the same in both. A local one has
        // 30 bytes before the name, a central one 46; the fields under central must stay in these
        // places.
        const auto header = [&](QByteArray& target, bool central) {
            append32(target, central ? 0x02014b50 : 0x04034b50);
            if (central)
                append16(target, 0x031e); // made by Unix, version 3.0
            append16(target, 20);
            append16(target, 0x0800); // names in UTF-8
            append16(target, 0);      // stored
            append32(target, 0);      // time and date
            append32(target, crc);
            // Packed and unpacked size, equal because the content is stored as it is.
            append32(target, quint32(entry.content.size()));
            append32(target, quint32(entry.content.size()));
            append16(target, quint32(entry.name.size()));
            append16(target, 0);
            if (central) {
                append16(target, 0);
                append16(target, 0);
                append16(target, 0);
                // The Unix mode sits in the upper half of the external attributes: 0100644 gives
                // 0x81a40000. Readers take it as a mode because the field above names Unix as the
                // maker.
                append32(target, entry.unixMode << 16);
                append32(target, offset);
            }
            target += entry.name;
        };
        header(zip, false);
        zip += entry.content;
        header(directory, true);
    }
    // Read before the directory is appended, since it marks where that begins. One entry named a
    // with 3 bytes of content puts it at 30 + 1 + 3 = 34.
    const quint32 directoryOffset = quint32(zip.size());
    zip += directory;
    // The closing record has 22 bytes, with the disk numbers and the comment length zero. The
    // number of entries appears twice, for this disk and for the whole archive.
    append32(zip, 0x06054b50);
    append16(zip, 0);
    append16(zip, 0);
    append16(zip, quint32(entries.size()));
    append16(zip, quint32(entries.size()));
    append32(zip, quint32(directory.size()));
    append32(zip, directoryOffset);
    append16(zip, 0);
    return zip;
}

} // namespace quenley::test
