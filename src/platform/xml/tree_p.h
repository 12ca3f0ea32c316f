#pragma once

// What the implementation files of this folder share. Not for use outside it.

#include "platform/system/c_pointer.h"
#include "platform/xml/xml.h"

#include <QCoreApplication>

#include <libxml/tree.h>
#include <vector>

namespace quenley::xml {

struct Tree
{
    Q_DECLARE_TR_FUNCTIONS(Xml)

public:
    explicit Tree(xmlDoc* adopted) : document(adopted) {}

    /// Takes a node out of the tree. It lives on as long as the document, because handles may still refer to it.
    void detach(xmlNode* node)
    {
        if (!node->parent)
            return;
        xmlUnlinkNode(node);
        detached.emplace_back(node);
    }

    CPointer<xmlDoc, xmlFreeDoc> document;
    std::vector<CPointer<xmlNode, xmlFreeNode>> detached;
};

/// A text as the library takes it, for the length of one call.
class Utf8
{
public:
    explicit Utf8(const QString& text) : m_bytes(text.toUtf8()) {}

    operator const xmlChar*() const { return reinterpret_cast<const xmlChar*>(m_bytes.constData()); }
    /// The library takes null for "no prefix".
    const xmlChar* orNull() const { return m_bytes.isEmpty() ? nullptr : static_cast<const xmlChar*>(*this); }
    int size() const { return int(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

inline QString toString(const xmlChar* text)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(text));
}

/// For a text that the library made for its caller.
inline QString takeString(xmlChar* text)
{
    const QString result = toString(text);
    xmlFree(text);
    return result;
}

/// A new element, not yet in the tree, named and placed in a namespace as a child of `parent` would be. Without a
/// `uri`, it is in the namespace that its prefix has there.
xmlNode* createElement(xmlDoc* document, xmlNode* parent, const QString& name, const QString* uri);

} // namespace quenley::xml
