/*
 * Reads and changes elements through handles that pair a libxml2 node with shared ownership of its
 * tree. Reading methods give empty results for a null handle, while changing ones pass through
 * writableNode(), which throws. Names are split into prefix and local part for look-ups, and new
 * elements come from createElement(), which settles their namespace before they are linked in.
 * Removed elements are parked in the tree instead of freed, so that other handles to them remain
 * valid.
 */
#include "platform/xml/tree_p.h"

namespace quenley::xml {

namespace {

// Splits at the first colon: "a:b" gives "a" and "b". Without a colon indexOf() is -1, so the
// prefix takes 0 characters and the local part starts at 0, which is the whole name.
struct SplitName
{
    explicit SplitName(const QString& name)
        : prefix(name.left(std::max<qsizetype>(name.indexOf(u':'), 0))), local(name.mid(name.indexOf(u':') + 1))
    {
    }

    Utf8 prefix;
    Utf8 local;
};

// A template because elements and attributes are separate structs in the library that both have
// `ns` and `name`.
template <class Node>
QString qualifiedName(const Node* node)
{
    return node->ns && node->ns->prefix ? toString(node->ns->prefix) + u':' + toString(node->name)
                                        : toString(node->name);
}

template <class Node>
bool hasPrefix(const Node* node, const Utf8& prefix)
{
    // Two nulls compare equal, so an empty prefix matches a node without a namespace as well as
    // one in a default namespace.
    return xmlStrEqual(node->ns ? node->ns->prefix : nullptr, prefix.orNull());
}

// Compares the prefix as written, not the namespace URI. Unlike nextNamed(), a name without a
// prefix finds only an attribute without one: "id" does not find "x:id".
xmlAttr* findAttribute(xmlNode* element, const QString& name)
{
    const SplitName wanted(name);
    for (xmlAttr* attribute = element ? element->properties : nullptr; attribute; attribute = attribute->next) {
        if (xmlStrEqual(attribute->name, wanted.local) && hasPrefix(attribute, wanted.prefix))
            return attribute;
    }
    return nullptr;
}

QString valueOf(xmlAttr* attribute)
{
    return takeString(xmlNodeGetContent(reinterpret_cast<xmlNode*>(attribute)));
}

/// The first element from `node` on that has the name.
xmlNode* nextNamed(xmlNode* node, const SplitName& name)
{
    for (; node; node = node->next) {
        // An empty part of the name matches anything: "" takes every element, "item" also takes
        // "x:item", and "x:item" requires the prefix x. The search includes `node` itself, so a
        // caller continues from its next sibling.
        if (node->type == XML_ELEMENT_NODE && (name.local.size() == 0 || xmlStrEqual(node->name, name.local)) &&
            (name.prefix.size() == 0 || hasPrefix(node, name.prefix)))
            return node;
    }
    return nullptr;
}

void requireValidName(const QString& name)
{
    // The library reads up to the first null character, so a name containing one would be judged
    // by its front part alone.
    if (name.contains(QChar::Null) || xmlValidateQName(Utf8(name), 0) != 0)
        throw XmlError(Tree::tr("\"%1\" is not a valid XML name.").arg(name));
}

// Without a prefix this gives the default namespace, or null when there is none. An undeclared
// prefix throws, as does any prefix when `element` is null.
xmlNs* namespaceInScope(xmlNode* element, const Utf8& prefix)
{
    xmlNs* found = element ? xmlSearchNs(element->doc, element, prefix.orNull()) : nullptr;
    if (!found && prefix.size() > 0)
        throw XmlError(Tree::tr("The XML namespace prefix \"%1\" is not declared.").arg(toString(prefix)));
    return found;
}

Utf8 storable(QString text)
{
    const auto isForbidden = [](QChar c) {
        return (c < u' ' && c != u'\t' && c != u'\n' && c != u'\r') || c >= QChar(0xFFFE);
    };
    // Looks before replacing, because the non-const iterators would make a copy of a shared string
    // even when nothing needs changing.
    if (std::any_of(text.cbegin(), text.cend(), isForbidden))
        std::replace_if(text.begin(), text.end(), isForbidden, QChar::ReplacementCharacter);
    return Utf8(text);
}

} // namespace

xmlNode* createElement(xmlDoc* document, xmlNode* parent, const QString& name, const QString* uri)
{
    requireValidName(name);
    const SplitName split(name);
    // Looks the prefix up without throwing, since a prefix that is unknown here can be declared on
    // the new element when a URI is given.
    xmlNs* inherited = uri && parent ? xmlSearchNs(document, parent, split.prefix.orNull()) : nullptr;
    if (!uri || (uri->isEmpty() && !inherited))
        inherited = namespaceInScope(parent, split.prefix);

    xmlNode* element = xmlNewDocNode(document, inherited, split.local, nullptr);
    // Declares the namespace only where the inherited one differs. Under a parent with xmlns="a",
    // an unprefixed name with URI "a" adds nothing, "b" adds xmlns="b", and an empty URI adds
    // xmlns="" to leave the default namespace.
    if (uri && *uri != (inherited ? toString(inherited->href) : QString()))
        xmlSetNs(element, xmlNewNs(element, Utf8(*uri), split.prefix.orNull()));
    return element;
}

Element::Element(std::shared_ptr<Tree> tree, xmlNode* node) : m_tree(std::move(tree)), m_node(node) {}

Element Element::wrap(xmlNode* node) const
{
    // The parent of the root is the document node, which is no element, so parent() of the root
    // gives a null element.
    return node && node->type == XML_ELEMENT_NODE ? Element(m_tree, node) : Element();
}

xmlNode* Element::writableNode() const
{
    if (!m_node)
        throw XmlError(Tree::tr("The XML element is missing."));
    return m_node;
}

QString Element::name() const
{
    return m_node ? qualifiedName(m_node) : QString();
}

QString Element::localName() const
{
    return m_node ? toString(m_node->name) : QString();
}

QString Element::namespaceUri() const
{
    return m_node && m_node->ns ? toString(m_node->ns->href) : QString();
}

Element Element::parent() const
{
    return wrap(m_node ? m_node->parent : nullptr);
}

Document Element::document() const
{
    return m_tree ? Document(m_tree) : Document();
}

QList<Attribute> Element::attributes() const
{
    QList<Attribute> result;
    // Namespace declarations are not listed, because the library keeps them apart from the
    // attributes.
    for (xmlAttr* attribute = m_node ? m_node->properties : nullptr; attribute; attribute = attribute->next)
        result << Attribute{qualifiedName(attribute), valueOf(attribute)};
    return result;
}

bool Element::hasAttribute(const QString& name) const
{
    return findAttribute(m_node, name) != nullptr;
}

QString Element::attribute(const QString& name, const QString& fallback) const
{
    xmlAttr* found = findAttribute(m_node, name);
    // The fallback stands for a missing attribute only; one that is present but empty gives an
    // empty string.
    return found ? valueOf(found) : fallback;
}

QString Element::attributeInNamespace(const QString& uri, const QString& localName) const
{
    return takeString(xmlGetNsProp(m_node, Utf8(localName), Utf8(uri).orNull()));
}

Element Element::setAttribute(const QString& name, const QString& value) const
{
    requireValidName(name);
    const SplitName split(name);
    // An attribute without a prefix is in no namespace, even where a default namespace applies, so
    // nothing is looked up for it.
    xmlNs* space = split.prefix.size() > 0 ? namespaceInScope(m_node, split.prefix) : nullptr;
    xmlSetNsProp(writableNode(), space, split.local, storable(value));
    return *this;
}

void Element::removeAttribute(const QString& name) const
{
    xmlRemoveProp(findAttribute(writableNode(), name));
}

void Element::declareNamespace(const QString& prefix, const QString& uri) const
{
    // An empty prefix declares the default namespace. This element's own namespace does not
    // change; children appended later can pick the new one up.
    xmlNewNs(writableNode(), Utf8(uri), Utf8(prefix).orNull());
}

QList<Element> Element::children(const QString& name) const
{
    const SplitName wanted(name);
    QList<Element> result;
    // The result is a list made beforehand, so a caller may remove or move the elements while
    // going through it.
    for (xmlNode* node = m_node ? m_node->children : nullptr; (node = nextNamed(node, wanted)); node = node->next)
        result << wrap(node);
    return result;
}

Element Element::child(const QString& name) const
{
    return wrap(m_node ? nextNamed(m_node->children, SplitName(name)) : nullptr);
}

Element Element::ensureChild(const QString& name) const
{
    // An existing "x:item" satisfies the name "item", although a newly appended one would get the
    // default namespace.
    const Element existing = child(name);
    return existing ? existing : appendChild(name);
}

Element Element::appendChild(const QString& name) const
{
    // The arguments are evaluated before the call, so a null element throws in writableNode()
    // before anything is added.
    return wrap(xmlAddChild(m_node, createElement(writableNode()->doc, m_node, name, nullptr)));
}

Element Element::appendChild(const QString& name, const QString& text) const
{
    const Element added = appendChild(name);
    added.appendText(text);
    return added;
}

Element Element::appendChildInNamespace(const QString& uri, const QString& name) const
{
    return wrap(xmlAddChild(m_node, createElement(writableNode()->doc, m_node, name, &uri)));
}

Element Element::insertChild(qsizetype index, const QString& name) const
{
    // The index counts elements, not texts or comments. With two children, 1 inserts between them,
    // while 2 or -1 finds no follower and appends.
    const Element follower = children().value(index);
    if (!follower)
        return appendChild(name);
    return wrap(xmlAddPrevSibling(follower.m_node, createElement(m_node->doc, m_node, name, nullptr)));
}

Element Element::appendCopy(const Element& source) const
{
    // The copy is complete before it is linked in, so an element can even be copied into itself.
    return wrap(xmlAddChild(m_node, xmlDocCopyNode(source.writableNode(), writableNode()->doc, 1)));
}

void Element::moveInto(const Element& parent) const
{
    xmlUnlinkNode(writableNode());
    // The moved nodes may still point to namespace declarations of their former ancestors;
    // reconciling ties them to declarations valid in the new place. Both elements must belong to
    // one document, because this handle goes on holding its own tree.
    xmlDOMWrapReconcileNamespaces(nullptr, xmlAddChild(parent.writableNode(), m_node), 0);
}

void Element::moveBefore(const Element& follower) const
{
    // No unlinking beforehand, as xmlAddPrevSibling() does that itself.
    xmlDOMWrapReconcileNamespaces(nullptr, xmlAddPrevSibling(follower.writableNode(), writableNode()), 0);
}

void Element::remove() const
{
    xmlNode* node = writableNode();
    // A second call finds the node without a parent and changes nothing.
    m_tree->detach(node);
}

void Element::clear() const
{
    while (xmlNode* node = writableNode()->children) {
        if (node->type == XML_ELEMENT_NODE) {
            m_tree->detach(node);
        } else {
            // Handles refer to elements only, so other nodes can be freed at once.
            xmlUnlinkNode(node);
            xmlFreeNode(node);
        }
    }
}

QString Element::text() const
{
    return takeString(xmlNodeGetContent(m_node));
}

QString Element::firstText() const
{
    const xmlNode* first = m_node ? m_node->children : nullptr;
    // For "<a>x<b/>y</a>" this gives "x", where text() gives "xy". When a comment or an element
    // comes first, the result is empty.
    const bool isText = first && (first->type == XML_TEXT_NODE || first->type == XML_CDATA_SECTION_NODE);
    return isText ? toString(first->content) : QString();
}

void Element::setText(const QString& text) const
{
    clear();
    appendText(text);
}

void Element::appendText(const QString& text) const
{
    xmlNode* node = writableNode();
    // The library may merge the new node into a text before it and free it, so its pointer is not
    // used afterwards.
    if (!text.isEmpty())
        xmlAddChild(node, xmlNewDocText(node->doc, storable(text)));
}

void Element::appendCData(const QString& text) const
{
    // "]]>" would end the section early, and a parser turns a bare carriage return into a line
    // feed. Escaped text keeps both.
    if (text.contains("]]>") || text.contains(u'\r'))
        return appendText(text);
    const Utf8 content = storable(text);
    // The length is in UTF-8 bytes, taken after forbidden characters were replaced.
    xmlAddChild(m_node, xmlNewCDataBlock(writableNode()->doc, content, content.size()));
}

QString Element::toXml() const
{
    if (!m_node)
        return {};
    const Document own;
    xmlDoc* document = own.m_tree->document.get();
    // A deep copy becomes the root of a temporary document, so this element stays where it is.
    // Copying also declares the namespaces that were declared further up.
    xmlDocSetRootElement(document, xmlDocCopyNode(m_node, document, 1));
    return own.toText({.declaration = false});
}

} // namespace quenley::xml
