/*
 * Turns XML into a tree of nodes and back, and completes a report template on the way in. Parsing
 * builds nodes without judging them. Completion then fills in what is missing and checks the tree
 * against the schema last, so that a fault surfaces as a ReportError. Writing follows the property
 * lists of the same schema and therefore expects known kinds.
 */
#include "platform/report/model/template_xml.h"

#include "platform/report/model/schema.h"
#include "platform/report/report_error.h"
#include "platform/xml/xml.h"

#include <QCoreApplication>

namespace quenley::report {
namespace {

// Lends the free functions below a tr() with a translation context, since they belong to no class.
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(report::TemplateFile)
};

Node toNode(const xml::Element& element)
{
    Node node{element.name()};
    for (const xml::Attribute& attribute : element.attributes())
        node.attributes.insert(attribute.name, attribute.value);
    for (const xml::Element& child : element.children())
        node.children << toNode(child);
    // Beside children, the first text is trimmed, which drops the indentation around child
    // elements. A leaf takes its text as the element gives it.
    node.text = node.children.isEmpty() ? element.text() : element.firstText().trimmed();
    return node;
}

void write(const Node& node, const xml::Element& element)
{
    // An attribute that the schema does not list for this kind is not written.
    for (const Property& property : findKind(node.kind)->properties) {
        if (node.has(property.name))
            element.setAttribute(property.name, node.get(property.name));
    }
    if (node.text.contains('<'))
        element.appendCData(node.text);
    else if (!node.text.isEmpty())
        element.appendText(node.text);
    for (const Node& child : node.children)
        write(child, element.appendChild(child.kind));
}

void check(const Node& node, const Kind& kind)
{
    // Errors name the node itself, or the caption of its kind while it has no name.
    const QString place = node.name().isEmpty() ? kind.caption : node.name();
    for (const auto& [name, value] : node.attributes.asKeyValueRange()) {
        const Property* property = kind.find(name);
        if (!property)
            throw ReportError(place, Texts::tr("there is no property \"%1\".").arg(name));
        if (!property->accepts(value))
            throw ReportError(place, Texts::tr("\"%1\" is not a valid value of \"%2\".").arg(value, name));
    }
    for (const Node& child : node.children) {
        const Kind* childKind = findKind(child.kind);
        if (!childKind || !kind.canContain(*childKind))
            throw ReportError(place, Texts::tr("\"%1\" does not belong here.").arg(child.kind));
        check(child, *childKind);
    }
}

} // namespace

Node parseNodes(const QByteArray& xml, const QString& name)
{
    return toNode(xml::Document::fromBytes(xml, {.name = name}).root());
}

Node completeTemplate(Node report, const FieldCatalog& catalog)
{
    if (report.kind != "report")
        throw ReportError(Texts::tr("The file is not a report template of this program."));
    if (report.childrenOfKind("page").isEmpty())
        report.children << Node{"page"};
    // The order matters: expanding can create nodes, which then need names, and the check has to
    // see the final tree.
    expandShorthands(report, catalog);
    assignNames(report);
    check(report, *findKind("report"));
    return report;
}

Node readTemplate(const QByteArray& xml, const FieldCatalog& catalog)
{
    return completeTemplate(xml.isEmpty() ? Node{"report"} : parseNodes(xml, Texts::tr("The report template")),
                            catalog);
}

QByteArray writeTemplate(const Node& report)
{
    const xml::Document document;
    write(report, document.ensureRoot("report"));
    return document.toBytes({.indent = true});
}

} // namespace quenley::report
