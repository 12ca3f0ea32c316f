/*
 * Lets a template's script read and change its bands and objects, and holds what the parts of one
 * run share. Building a Context registers the scripted nodes, the control variables and the data
 * bands first and compiles the script last, so that the script can name them. Elements are built
 * afterwards: each takes its scripted node from the Context and decides with it, a script
 * procedure and a condition whether to print.
 */
#include "platform/report/engine/context.h"

namespace quenley::report {
namespace {

struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(report::Context)
};

bool isVisibility(const QString& name)
{
    return name.compare("Visible", Qt::CaseInsensitive) == 0;
}

} // namespace

// Case is ignored, and a long name leads to the short one of the schema: "Left" finds "x". The
// answer points into the schema, or is null for a name that the node's kind lacks.
const Property* ScriptedNode::property(const QString& name) const
{
    static const QHash<QString, QString> longNames{{"left", "x"}, {"top", "y"}, {"width", "w"}, {"height", "h"}};
    const QString wanted = longNames.value(name.toLower(), name);
    for (const Property& property : findKind(m_node.kind)->properties) {
        if (property.name.compare(wanted, Qt::CaseInsensitive) == 0)
            return &property;
    }
    return nullptr;
}

script::Variant ScriptedNode::member(const QString& name) const
{
    if (isVisibility(name))
        return m_visible;
    const Property* known = property(name);
    if (!known)
        return Object::member(name);
    // Reads the node's own copy, so that a value the script set earlier comes back.
    const Properties values(m_report, m_node);
    if (known->type == PropertyType::Number)
        return values.number(known->name);
    if (known->type == PropertyType::Boolean)
        return values.flag(known->name);
    return known->name == "text" && m_text ? *m_text : values.text(known->name);
}

void ScriptedNode::setMember(const QString& name, const script::Variant& value)
{
    if (isVisibility(name)) {
        m_visible = script::toBoolean(value);
        return;
    }
    const Property* known = property(name);
    // The name stays fixed because Context finds the scripted nodes by it.
    if (!known || known->type == PropertyType::Expression || known->name == "name")
        return Object::setMember(name, value);
    const QString text = known->type == PropertyType::Number    ? QString::number(script::toFloat(value))
                         : known->type == PropertyType::Boolean ? QString(script::toBoolean(value) ? "true" : "false")
                                                                : script::toText(value);
    if (!known->accepts(text))
        throw Error(Texts::tr("\"%1\" is not a valid value of \"%2\"").arg(text, name));
    if (known->name == "text") {
        // Kept beside the node, and without raising m_changed, which tells of the other
        // properties.
        m_text = text;
    } else if (m_node.get(known->name) != text) {
        m_node.set(known->name, text);
        m_changed = true;
    }
}

Context::Context(const Node& report, const Environment& environment) : m_report(report), m_formulas(environment)
{
    QStringList styles;
    for (const Node& style : report.childrenOfKind("style"))
        styles << style.name();

    QStringList dataBands;
    report.forEach([&](const Node& node) {
        const Role role = findKind(node.kind)->role;
        if (role == Role::Band || role == Role::Object)
            m_formulas.script().addObject(node.name(),
                                          m_scripted[node.name()] = std::make_shared<ScriptedNode>(report, node));
        if (role == Role::Control)
            m_formulas.variable(node.name());
        if (node.kind == "data")
            dataBands << node.name();
        for (const QString& style : node.get("style").split(' ', Qt::SkipEmptyParts)) {
            // A template that defines no styles is not checked at all.
            if (!styles.isEmpty() && !styles.contains(style))
                m_formulas.noteProblem(node.name(), Texts::tr("style \"%1\" not found.").arg(style));
        }
    });
    // Has to come before any expression with a total is compiled, as the band it names is checked
    // against this list.
    m_formulas.setDataBands(dataBands);
    m_formulas.compileScript(report.childrenOfKind("script").value(0).text);
}

Element::Element(Context& context, const Node& node, const Scope& scope)
    : m_scripted(context.scripted(node)),
      m_beforePrint(context.formulas().procedure(node.get("onPrint"), scope)),
      m_condition(context.formulas().condition(node.get("if"), scope))
{
}

bool Element::prints() const
{
    // The procedure goes first because it may set Visible or a variable that the condition reads.
    // It runs for a hidden element too, so it can show it again.
    if (m_beforePrint)
        m_beforePrint();
    return m_scripted.isVisible() && m_condition();
}

} // namespace quenley::report
