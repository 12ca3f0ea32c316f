#include "util/settings/app_storage.h"

#include "platform/system/error.h"

#include <QCoreApplication>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace quenley {
namespace {

using TNode = TAppStorage::TNode;

constexpr int kDeepestNesting = 64;

QString ElementName(QString name)
{
    for (QChar& c : name) {
        const bool letter = c.isLetter() && (c.unicode() < 0x80 || (c.unicode() >= 0xC0 && c.unicode() < 0x2000));
        if (!letter && !(c >= '0' && c <= '9') && c != '-' && c != '.')
            c = '_';
    }
    return name.front().isLetter() || name.front() == '_' ? name : '_' + name;
}

QStringList ElementNames(const QString& path)
{
    QStringList names = path.split('/', Qt::SkipEmptyParts);
    std::ranges::transform(names, names.begin(), ElementName);
    return names;
}

template <class Node>
Node* ChildOf(Node& parent, const QString& name)
{
    const auto found = std::ranges::find(parent.Children, name, &TNode::Name);
    return found == parent.Children.end() ? nullptr : &*found;
}

/// One character that XML cannot carry would make the whole document unreadable.
QString Printable(QString text)
{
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
    if (!node.Children.empty())
        node.Text = node.Text.trimmed();
    return node;
}

} // namespace

bool TAppStorage::Exists(const QString& path) const
{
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
    if (names.isEmpty() || !Exists(path))
        return;
    const QString name = names.takeLast();
    std::erase_if(Ensure(names.join('/')).Children, [&](const TNode& child) { return child.Name == name; });
}

QString TAppStorage::ReadString(const QString& path, const QString& defaultValue) const
{
    const TNode* node = Find(path);
    return node ? node->Text : defaultValue;
}

int TAppStorage::ReadInteger(const QString& path, int defaultValue) const
{
    bool isNumber = false;
    const int value = ReadString(path).toInt(&isNumber);
    return isNumber ? value : defaultValue;
}

bool TAppStorage::ReadBoolean(const QString& path, bool defaultValue) const
{
    const QString text = ReadString(path).trimmed().toUpper();
    if (text == "TRUE" || text == "YES" || text == "Y")
        return true;
    if (text == "FALSE" || text == "NO" || text == "N")
        return false;
    return ReadInteger(path, defaultValue) != 0;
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
    TNode root = Read(reader, 0);
    if (reader.hasError() || root.Name != FRoot.Name)
        throw Error(QCoreApplication::translate("TAppStorage", "The settings document is damaged."));
    FRoot = std::move(root);
}

const TNode* TAppStorage::Find(const QString& path) const
{
    const TNode* node = &FRoot;
    for (const QString& name : ElementNames(path))
        node = node ? ChildOf(*node, name) : nullptr;
    return node;
}

TNode& TAppStorage::Ensure(const QString& path)
{
    TNode* node = &FRoot;
    for (const QString& name : ElementNames(path)) {
        TNode* child = ChildOf(*node, name);
        node = child ? child : &node->Children.emplace_back(TNode{name});
    }
    return *node;
}

} // namespace quenley
