#pragma once

#include "platform/report/engine/formulas.h"
#include "platform/report/model/schema.h"

namespace quenley::report {

/// A band or an object as the script sees it: `Text1.Visible := False`, `Text1.Color := '#ff0000'`.
class ScriptedNode : public script::Object
{
public:
    ScriptedNode(const Node& report, const Node& node) : m_report(report), m_node(node) {}

    const Node& node() const { return m_node; }
    bool isVisible() const { return m_visible; }
    /// Whether the script changed a property since the last call.
    bool takeChanged() { return std::exchange(m_changed, false); }
    /// What the script made the text; it is printed as it is.
    const std::optional<QString>& text() const { return m_text; }

    script::Variant member(const QString& name) const override;
    void setMember(const QString& name, const script::Variant& value) override;

private:
    const Property* property(const QString& name) const;

    const Node& m_report;
    Node m_node;
    bool m_visible = true;
    bool m_changed = false;
    std::optional<QString> m_text;
};

/// What the parts of one running report share.
class Context
{
public:
    /// Compiles the script.
    Context(const Node& report, const Environment& environment);

    const Node& report() const { return m_report; }
    Formulas& formulas() { return m_formulas; }
    Properties propertiesOf(const Node& node) const { return {m_report, node}; }
    ScriptedNode& scripted(const Node& node) { return *m_scripted.at(node.name()); }

    /// The pages being compiled, outermost first; a subreport must not be among them.
    QStringList openPages;

private:
    const Node& m_report;
    Formulas m_formulas;
    std::map<QString, std::shared_ptr<ScriptedNode>> m_scripted;
};

/// What bands and objects have in common: whether to print this time.
class Element
{
public:
    Element(Context& context, const Node& node, const Scope& scope);

    /// Runs the script's procedure, then asks the condition.
    bool prints() const;

protected:
    ScriptedNode& m_scripted;

private:
    std::function<void()> m_beforePrint;
    std::function<bool()> m_condition;
};

} // namespace quenley::report
