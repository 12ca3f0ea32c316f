#pragma once

#include "platform/system/error.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>

struct _xmlNode;

namespace quenley::xml {

class Document;
struct Tree;

/// Malformed XML, a bad name, or a failing XPath expression or stylesheet.
class XmlError : public Error
{
public:
    using Error::Error;
};

/// Namespace URIs by the prefixes that an XPath expression uses.
using Namespaces = QMap<QString, QString>;

struct Attribute
{
    QString name; ///< With its prefix, if it has one.
    QString value;

    bool operator==(const Attribute&) const = default;
};

/// A handle to an element: cheap to copy, and it keeps its document alive, also after the element was removed from it.
/// A null element reads as empty, so look-ups can be chained; changing one throws.
///
/// Names are written as in the file, "name" or "prefix:name", and are case-sensitive. Characters that XML cannot hold
/// are stored as U+FFFD.
class Element
{
public:
    Element() = default;

    bool isNull() const { return !m_node; }
    explicit operator bool() const { return m_node != nullptr; }
    bool operator==(const Element& other) const { return m_node == other.m_node; }

    QString name() const;
    QString localName() const;
    QString namespaceUri() const;
    Element parent() const;
    Document document() const;

    /// In the order in which they were first written.
    QList<Attribute> attributes() const;
    bool hasAttribute(const QString& name) const;
    QString attribute(const QString& name, const QString& fallback = {}) const;
    /// Finds an attribute whatever prefix the document gives its namespace.
    QString attributeInNamespace(const QString& uri, const QString& localName) const;
    /// Returns this element, for chaining. A prefix must be declared here or further up.
    Element setAttribute(const QString& name, const QString& value) const;
    void removeAttribute(const QString& name) const;
    void declareNamespace(const QString& prefix, const QString& uri) const;

    /// The child elements, or those of one name. A name without a prefix matches the local name in any namespace.
    QList<Element> children(const QString& name = {}) const;
    /// The first of children(name), or a null element.
    Element child(const QString& name = {}) const;
    /// The child of that name, appended first when there is none.
    Element ensureChild(const QString& name) const;
    /// A new child is in the namespace that its prefix, or the default namespace, has here.
    Element appendChild(const QString& name) const;
    Element appendChild(const QString& name, const QString& text) const;
    /// The new child declares the namespace itself unless its prefix already stands for it.
    Element appendChildInNamespace(const QString& uri, const QString& name) const;
    /// Inserts before the child element at `index`; at the end when there is none.
    Element insertChild(qsizetype index, const QString& name) const;
    /// Appends a deep copy of an element of this or another document.
    Element appendCopy(const Element& source) const;
    /// Move this element within its document: to the end of another, or before another.
    void moveInto(const Element& parent) const;
    void moveBefore(const Element& follower) const;
    void remove() const;
    /// Removes all children, text included.
    void clear() const;

    /// All the text inside, that of descendants included.
    QString text() const;
    /// The text of the first child node alone, when that is text or a CDATA section.
    QString firstText() const;
    /// Replaces all children by the text.
    void setText(const QString& text) const;
    void appendText(const QString& text) const;
    /// Appends the text as a single node: a CDATA section, or escaped text when a section could not hold it unchanged
    /// ("]]>", carriage returns). Either way firstText() reads it back whole.
    void appendCData(const QString& text) const;

    /// The elements that an XPath 1.0 expression selects from here.
    QList<Element> select(const QString& xpath, const Namespaces& namespaces = {}) const;
    Element selectFirst(const QString& xpath, const Namespaces& namespaces = {}) const;
    /// The string value of any XPath expression, such as "@id" or "count(Item)".
    QString evaluate(const QString& xpath, const Namespaces& namespaces = {}) const;

    /// The element as XML of its own, with the namespace declarations it needs.
    QString toXml() const;

private:
    friend class Document;
    Element(std::shared_ptr<Tree> tree, _xmlNode* node);
    Element wrap(_xmlNode* node) const;
    _xmlNode* writableNode() const;

    std::shared_ptr<Tree> m_tree;
    _xmlNode* m_node = nullptr;
};

struct ReadOptions
{
    /// What error messages call the document.
    QString name{};
    /// Keeps the blanks between elements, as mixed content needs. An element that holds only blanks always keeps them.
    bool keepWhitespace = false;
};

struct WriteOptions
{
    bool declaration = true;
    bool indent = false;
};

/// An XML document. Copies share the tree; clone() makes another. Nothing is ever fetched while reading, and documents
/// that declare entities are refused. It is always written as UTF-8.
class Document
{
public:
    /// An empty document.
    Document();

    static Document fromBytes(const QByteArray& bytes, const ReadOptions& options = {});
    /// Ignores the encoding that the text's declaration names.
    static Document fromText(const QString& text, const ReadOptions& options = {});
    static Document fromFile(const QString& path, ReadOptions options = {});
    Document clone() const;

    /// The document element; null while the document is empty.
    Element root() const;
    /// The root, created first when the document is empty. Throws when the document has a root of another name.
    Element ensureRoot(const QString& name, const QString& namespaceUri = {}) const;
    /// Adds <?target data?> before the root.
    void addProcessingInstruction(const QString& target, const QString& data) const;

    QByteArray toBytes(const WriteOptions& options = {}) const;
    QString toText(const WriteOptions& options = {}) const;
    /// Replaces the file atomically.
    void save(const QString& path, const WriteOptions& options = {}) const;

    /// Applies an XSLT 1.0 stylesheet, which has no access to files or the network.
    Document transform(const Document& stylesheet) const;
    /// The same, written by the stylesheet's output method (XML, HTML or text).
    QString transformToText(const Document& stylesheet) const;

private:
    friend class Element;
    friend class Stylesheet;
    explicit Document(std::shared_ptr<Tree> tree);

    std::shared_ptr<Tree> m_tree;
};

/// An XSLT 1.0 stylesheet compiled once, for the many documents that one run transforms with it. Copies share it.
class Stylesheet
{
public:
    /// Throws XmlError for a stylesheet that does not compile.
    explicit Stylesheet(const Document& rules);

    /// What Document::transformToText gives with these rules.
    QString transformToText(const Document& source) const;

private:
    struct Compiled;
    std::shared_ptr<const Compiled> m_compiled;
};

} // namespace quenley::xml
