/*
 * Runs XPath expressions from an element and returns the matching elements or the result as text.
 * Both forms go through evaluateAt, which builds a context with the caller's namespace prefixes
 * for that one evaluation and throws XmlError when nothing comes back. An element without a node
 * gives an empty result before the expression is looked at, so a malformed one raises no error
 * there.
 */
#include "platform/xml/tree_p.h"

#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

namespace quenley::xml {

namespace {

CPointer<xmlXPathObject, xmlXPathFreeObject> evaluateAt(xmlNode* node, const QString& xpath,
                                                        const Namespaces& namespaces)
{
    const CPointer<xmlXPathContext, xmlXPathFreeContext> context(xmlXPathNewContext(node->doc));
    // The empty handler keeps libxml2 from printing its own message; the caller hears of a failure
    // through the exception below.
    context->error = [](void*, auto*) {};
    for (const auto [prefix, uri] : namespaces.asKeyValueRange())
        xmlXPathRegisterNs(context.get(), Utf8(prefix), Utf8(uri));

    CPointer<xmlXPathObject, xmlXPathFreeObject> result(xmlXPathNodeEval(node, Utf8(xpath), context.get()));
    if (!result)
        throw XmlError(Tree::tr("\"%1\" is not a valid XPath expression.").arg(xpath));
    return result;
}

} // namespace

QList<Element> Element::select(const QString& xpath, const Namespaces& namespaces) const
{
    if (!m_node)
        return {};
    const auto result = evaluateAt(m_node, xpath, namespaces);
    QList<Element> elements;
    // An expression such as count(x) gives a number and leaves nodesetval null; the length macro
    // then yields 0, so the list stays empty.
    for (int index = 0; index < xmlXPathNodeSetGetLength(result->nodesetval); ++index) {
        if (const Element element = wrap(result->nodesetval->nodeTab[index]))
            elements << element;
    }
    return elements;
}

Element Element::selectFirst(const QString& xpath, const Namespaces& namespaces) const
{
    // With no match, value(0) gives a default-constructed Element instead of reading past the end.
    return select(xpath, namespaces).value(0);
}

QString Element::evaluate(const QString& xpath, const Namespaces& namespaces) const
{
    return m_node ? takeString(xmlXPathCastToString(evaluateAt(m_node, xpath, namespaces).get())) : QString();
}

} // namespace quenley::xml
