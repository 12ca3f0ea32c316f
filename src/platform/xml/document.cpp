/*
 * Turns bytes into a shared libxml2 tree and back again. Reading from bytes, text or a file ends
 * in parse(), which collects the first problem through parser callbacks, checks the result and
 * then throws XmlError or hands over the tree. The handlers and parse() share one QString, reached
 * through the parser's private pointer. Writing goes through toBytes(), on which both the text and
 * the file output are built.
 */
#include "platform/system/files.h"
#include "platform/xml/tree_p.h"

#include <libxml/parser.h>
#include <libxml/xmlsave.h>
#include <limits>

namespace quenley::xml {

namespace {

/// Far deeper than any real document, and shallow enough for code that walks a tree recursively.
constexpr int kDeepestNesting = 500;

/// Texts may be of any size. The limits that this lifts matter for entities, which are refused.
constexpr int kParserOptions = XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_COMPACT;

// Keeps the first problem and ignores later ones, which are often mere consequences of it. The
// private pointer must already refer to a QString that outlives the parsing; parse() sets it.
void noteProblem(xmlParserCtxt* parser, int line, const QString& problem)
{
    auto& first = *static_cast<QString*>(parser->_private);
    if (first.isEmpty())
        first = Tree::tr("line %1: %2").arg(line).arg(problem);
}

// Takes the place of the parser's own handler, so the entity is not registered. The problem is
// noted before the parser stops, while its input still gives the line.
void refuseEntity(void* context, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*)
{
    auto* parser = static_cast<xmlParserCtxt*>(context);
    noteProblem(parser, parser->input->line, Tree::tr("entity declarations are not allowed"));
    xmlStopParser(parser);
}

// The root counts as depth 1, so 500 levels pass and a child at level 501 makes the result true.
// The walk stops there too, which bounds its own recursion.
bool isTooDeep(xmlNode* element, int depth = 1)
{
    for (xmlNode* child = xmlFirstElementChild(element); child; child = xmlNextElementSibling(child)) {
        if (depth >= kDeepestNesting || isTooDeep(child, depth + 1))
            return true;
    }
    return false;
}

void dropIndentation(xmlNode* element)
{
    // Settled before the loop, because removing nodes would change the answer. In "<a> <b> </b>
    // </a>" the element a has three children and loses its two blanks, while b has one child and
    // keeps it.
    const bool hasOneChild = element->children == element->last;
    for (xmlNode *node = element->children, *next = nullptr; node; node = next) {
        // Read now, because the node may be freed below.
        next = node->next;
        if (node->type == XML_ELEMENT_NODE) {
            dropIndentation(node);
        } else if (node->type == XML_TEXT_NODE && !hasOneChild && xmlIsBlankNode(node)) {
            xmlUnlinkNode(node);
            xmlFreeNode(node);
        }
    }
}

std::shared_ptr<Tree> parse(const QByteArray& bytes, const ReadOptions& options, int extraParserOptions = 0)
{
    QString problem;
    const CPointer<xmlParserCtxt, xmlFreeParserCtxt> parser(xmlNewParserCtxt());
    parser->_private = &problem;
    parser->sax->entityDecl = refuseEntity;
    parser->sax->serror = [](void* context, auto* error) {
        // Behind an outside DTD, which is never read, a reference to an entity that nobody declared is only a warning,
        // and the parser would drop it from the text without a word.
        if (error->level == XML_ERR_FATAL || error->code == XML_WAR_UNDECLARED_ENTITY)
            noteProblem(static_cast<xmlParserCtxt*>(context), error->line, QString(error->message).simplified());
    };

    // The library takes the length as an int, so longer input is cut at 2147483647 bytes. Input
    // cut inside the root element then fails as unfinished.
    const int size = int(std::min<qsizetype>(bytes.size(), std::numeric_limits<int>::max()));
    // The tree owns the document from here on, so the exceptions below do not leak it. The parser
    // may return null, for which the root is null as well.
    auto tree = std::make_shared<Tree>(xmlCtxtReadMemory(parser.get(), bytes.constData(), size, nullptr, nullptr,
                                                         kParserOptions | extraParserOptions));
    xmlNode* root = xmlDocGetRootElement(tree->document.get());
    if (problem.isEmpty() && !root)
        problem = Tree::tr("the document is empty");
    // Runs only when there is a root and nothing else was wrong. It has to come before
    // dropIndentation(), which recurses once per level and relies on this limit.
    if (problem.isEmpty() && isTooDeep(root))
        problem = Tree::tr("the elements are nested too deeply");
    if (!problem.isEmpty()) {
        throw XmlError(options.name.isEmpty() ? Tree::tr("The XML is not valid (%1).").arg(problem)
                                              : Tree::tr("\"%1\" is not valid XML (%2).").arg(options.name, problem));
    }
    if (!options.keepWhitespace)
        dropIndentation(root);
    return tree;
}

} // namespace

Document::Document() : m_tree(std::make_shared<Tree>(xmlNewDoc(nullptr))) {}

Document::Document(std::shared_ptr<Tree> tree) : m_tree(std::move(tree)) {}

Document Document::fromBytes(const QByteArray& bytes, const ReadOptions& options)
{
    return Document(parse(bytes, options));
}

Document Document::fromText(const QString& text, const ReadOptions& options)
{
    // The bytes are UTF-8 whatever the declaration says: a text that names ISO-8859-1 would
    // otherwise have its non-ASCII characters decoded wrongly.
    return Document(parse(text.toUtf8(), options, XML_PARSE_IGNORE_ENC));
}

Document Document::fromFile(const QString& path, ReadOptions options)
{
    if (options.name.isEmpty())
        options.name = path;
    return fromBytes(readFile(path), options);
}

Document Document::clone() const
{
    // The 1 asks for a deep copy. Existing Element handles stay with the old tree, and elements
    // detached from it are not copied.
    return Document(std::make_shared<Tree>(xmlCopyDoc(m_tree->document.get(), 1)));
}

Element Document::root() const
{
    xmlNode* node = xmlDocGetRootElement(m_tree->document.get());
    return node ? Element(m_tree, node) : Element();
}

Element Document::ensureRoot(const QString& name, const QString& namespaceUri) const
{
    xmlDoc* document = m_tree->document.get();
    // With an empty URI, a prefixed name throws here, since an empty document declares no prefix
    // that it could use.
    if (!root())
        xmlDocSetRootElement(document, createElement(document, nullptr, name, &namespaceUri));

    const Element element = root();
    // A root "x:doc" is accepted for "x:doc" and for "doc", but not for "y:doc". The namespace URI
    // of an existing root is not compared.
    if (element.name() != name && element.localName() != name)
        throw XmlError(Tree::tr("The XML document holds \"%1\" instead of \"%2\".").arg(element.name(), name));
    return element;
}

void Document::addProcessingInstruction(const QString& target, const QString& data) const
{
    xmlDoc* document = m_tree->document.get();
    xmlNode* instruction = xmlNewDocPI(document, Utf8(target), Utf8(data));
    // Each instruction goes directly before the root, so several keep the order of the calls. In
    // an empty document it is appended, and a root created later follows it.
    if (xmlNode* element = xmlDocGetRootElement(document))
        xmlAddPrevSibling(element, instruction);
    else
        xmlAddChild(reinterpret_cast<xmlNode*>(document), instruction);
}

QByteArray Document::toBytes(const WriteOptions& options) const
{
    QByteArray bytes;
    // The writer expects the number of bytes taken; a negative number would mean failure.
    const auto append = [](void* target, const char* block, int size) {
        static_cast<QByteArray*>(target)->append(block, size);
        return size;
    };
    const int flags =
        XML_SAVE_AS_XML | (options.declaration ? 0 : XML_SAVE_NO_DECL) | (options.indent ? XML_SAVE_FORMAT : 0);
    xmlSaveCtxt* writer = xmlSaveToIO(append, nullptr, &bytes, "UTF-8", flags);
    const bool isWritten = xmlSaveDoc(writer, m_tree->document.get()) >= 0;
    // Closing flushes what is still buffered and frees the writer, so it comes first in the
    // condition and happens even when saving failed. The bytes are complete only after it.
    if (xmlSaveClose(writer) < 0 || !isWritten)
        throw XmlError(Tree::tr("The XML document cannot be written."));
    return bytes;
}

QString Document::toText(const WriteOptions& options) const
{
    // Trimming removes the line break that the library writes after the root.
    return QString::fromUtf8(toBytes(options)).trimmed();
}

void Document::save(const QString& path, const WriteOptions& options) const
{
    // The bytes are made before replaceFile() is called, so a document that cannot be written
    // throws while the old file is still untouched.
    replaceFile(path, toBytes(options));
}

} // namespace quenley::xml
