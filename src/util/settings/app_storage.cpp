/*
 * Holds settings as a tree of named nodes and converts the whole tree to and from XML. Readers go
 * through Find, which gives null for a missing node, and writers through Ensure, which creates
 * what is missing. Both walk a path with Steps and ChildOf, so a name is converted alike in both
 * directions. Values of every type are kept as text.
 */
#include "util/settings/app_storage.h"

#include "platform/system/error.h"

#include <QCoreApplication>
#include <QStringTokenizer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace quenley {
namespace {

using TNode = TAppStorage::TNode;

// Read calls itself for each level, so this bounds its use of the stack. The root is at depth 0,
// which allows 64 levels below it.
constexpr int kDeepestNesting = 64;

// Accepts fewer letters than XML does: a Chinese character, for one, lies above the range and
// becomes "_".
bool IsNameCharacter(QChar c)
{
    const bool letter = c.isLetter() && (c.unicode() < 0x80 || (c.unicode() >= 0xC0 && c.unicode() < 0x2000));
    return letter || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
}

// The name must not be empty, which splitting with SkipEmptyParts ensures. "Column 1" becomes
// "Column_1", so both spellings lead to the same node.
QString ElementName(QString name)
{
    for (QChar& c : name) {
        if (!IsNameCharacter(c))
            c = '_';
    }
    // An element name cannot start with a digit, "-" or ".", so "2nd" becomes "_2nd".
    return name.front().isLetter() || name.front() == '_' ? name : '_' + name;
}

/// Whether a step of a path is an element name as it stands, as nearly every step a window stores is.
bool IsElementName(QStringView step)
{
    // Must accept exactly the names that ElementName leaves unchanged, or a step would be looked
    // up under another name than it was stored under.
    return (step.front().isLetter() || step.front() == '_') && std::ranges::all_of(step, IsNameCharacter);
}

QStringList ElementNames(const QString& path)
{
    QStringList names = path.split('/', Qt::SkipEmptyParts);
    std::ranges::transform(names, names.begin(), ElementName);
    return names;
}

/// The steps of a path, each read where it stands: settings are read and written a value at a time, many for every
/// column of every grid, so a step copies nothing unless it must be made an element name.
QStringTokenizer<QStringView, QChar> Steps(const QString& path)
{
    // The steps are views into the path, which must outlive the loop over them.
    return QStringView(path).tokenize(u'/', Qt::SkipEmptyParts);
}

template <class Node>
Node* ChildOf(Node& parent, QStringView step)
{
    // Kept in a local because the name below may be a view of it. Null means that the step needs
    // no conversion.
    const QString converted = IsElementName(step) ? QString() : ElementName(step.toString());
    const QStringView name = converted.isNull() ? step : QStringView(converted);
    const auto found = std::ranges::find_if(parent.Children, [name](const TNode& child) { return child.Name == name; });
    return found == parent.Children.end() ? nullptr : &*found;
}

/// One character that XML cannot carry would make the whole document unreadable.
QString Printable(QString text)
{
    // Carriage returns go too, so "\r\n" is saved as "\n". The text in the tree is unchanged.
    return text.removeIf([](QChar c) { return (c < ' ' && c != '\t' && c != '\n') || c.unicode() >= 0xFFFE; });
}

void Write(QXmlStreamWriter& writer, const TNode& node)
{
    writer.writeStartElement(node.Name);
    if (!node.Text.isEmpty())
        writer.writeCharacters(Printable(node.Text));
    for (const TNode& child : node.Children)
        Write(writer, child);
    writer.writeEndElement();
}

// Expects the reader on a start element and returns with it on the matching end element. Each
// child consumes its own end, so the one that stops the loop belongs to this node. After an error
// atEnd() is true, which ends the loops of all levels.
TNode Read(QXmlStreamReader& reader, int depth)
{
    if (depth > kDeepestNesting)
        reader.raiseError();

    TNode node{reader.name().toString()};
    while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::EndElement) {
        if (reader.isStartElement())
            node.Children.push_back(Read(reader, depth + 1));
        else if (reader.isCharacters())
            node.Text += reader.text();
    }
    // Between child elements the blanks are merely indentation; the text of a node without
    // children keeps its blanks.
    if (!node.Children.empty())
        node.Text = node.Text.trimmed();
    return node;
}

} // namespace

bool TAppStorage::Exists(const QString& path) const
{
    // An empty path finds the root, so it exists.
    return Find(path);
}

QStringList TAppStorage::ChildNames(const QString& path) const
{
    QStringList names;
    if (const TNode* node = Find(path)) {
        for (const TNode& child : node->Children)
            names << child.Name;
    }
    return names;
}

void TAppStorage::Delete(const QString& path)
{
    QStringList names = ElementNames(path);
    // Checked first because Ensure would create the missing parents. The root itself cannot be
    // deleted.
    if (names.isEmpty() || !Exists(path))
        return;
    const QString name = names.takeLast();
    // A loaded document may repeat a name. All children of that name go, or the next one would
    // show up in place of the first.
    std::erase_if(Ensure(names.join('/')).Children, [&](const TNode& child) { return child.Name == name; });
}

QString TAppStorage::ReadString(const QString& path, const QString& defaultValue) const
{
    const TNode* node = Find(path);
    // A node that exists with an empty text gives that empty text, not the default.
    return node ? node->Text : defaultValue;
}

int TAppStorage::ReadInteger(const QString& path, int defaultValue) const
{
    bool isNumber = false;
    // A missing value reads as empty text, which fails the conversion just as "12a" does, so both
    // give the default.
    const int value = ReadString(path).toInt(&isNumber);
    return isNumber ? value : defaultValue;
}

bool TAppStorage::ReadBoolean(const QString& path, bool defaultValue) const
{
    const QString stored = ReadString(path);
    const QString text = stored.trimmed().toUpper();
    if (text == "TRUE" || text == "YES" || text == "Y")
        return true;
    if (text == "FALSE" || text == "NO" || text == "N")
        return false;
    bool isNumber = false;
    const int value = stored.toInt(&isNumber);
    // WriteBoolean stores 1 or 0, which is read here. Any other number but 0 is true as well, and
    // text such as "maybe" gives the default.
    return (isNumber ? value : int(defaultValue)) != 0;
}

QByteArray TAppStorage::ReadBinary(const QString& path) const
{
    return QByteArray::fromBase64(ReadString(path).toLatin1());
}

void TAppStorage::WriteString(const QString& path, const QString& value)
{
    Ensure(path).Text = value;
}

void TAppStorage::WriteInteger(const QString& path, int value)
{
    WriteString(path, QString::number(value));
}

void TAppStorage::WriteBoolean(const QString& path, bool value)
{
    WriteInteger(path, value);
}

void TAppStorage::WriteBinary(const QString& path, const QByteArray& value)
{
    WriteString(path, value.toBase64());
}

QByteArray TAppStorage::SaveToXml() const
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartDocument();
    Write(writer, FRoot);
    writer.writeEndDocument();
    return xml;
}

void TAppStorage::LoadFromXml(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    reader.readNextStartElement();
    // Read into a local tree, so that a damaged document leaves the present settings as they were.
    TNode root = Read(reader, 0);
    if (reader.hasError() || root.Name != FRoot.Name)
        throw Error(QCoreApplication::translate("TAppStorage", "The settings document is damaged."));
    FRoot = std::move(root);
}

const TNode* TAppStorage::Find(const QString& path) const
{
    const TNode* node = &FRoot;
    for (const QStringView step : Steps(path)) {
        node = ChildOf(*node, step);
        if (!node)
            return nullptr;
    }
    return node;
}

// Use the reference at once: adding a sibling later can move the nodes of the vector and leave it
// dangling.
TNode& TAppStorage::Ensure(const QString& path)
{
    TNode* node = &FRoot;
    for (const QStringView step : Steps(path)) {
        TNode* child = ChildOf(*node, step);
        node = child ? child : &node->Children.emplace_back(TNode{ElementName(step.toString())});
    }
    return *node;
}

} // namespace quenley
