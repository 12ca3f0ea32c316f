/*
 * Reads and writes the properties of nodes in a report tree, walks the tree with parents before
 * their children, and gives names to the nodes that need one. The property "text" has a field of
 * its own; the others are attributes, where setting an empty value removes the entry.
 */
#include "platform/report/model/node.h"

#include "platform/report/model/schema.h"

#include <QSet>

#include <cmath>

namespace quenley::report {

QString Node::get(const QString& property) const
{
    return property == "text" ? text : attributes.value(property);
}

Node& Node::set(const QString& property, const QString& value)
{
    if (property == "text")
        text = value;
    else if (value.isEmpty())
        attributes.remove(property);
    else
        attributes.insert(property, value);
    return *this;
}

Node& Node::set(const QString& property, double value)
{
    // Keeps two decimals at most: 12.3456 is stored as 12.35 and 3.0 as 3.
    return set(property, QString::number(std::round(value * 100) / 100));
}

// The result holds copies, so changing them leaves the tree as it is.
QList<Node> Node::childrenOfKind(const QString& childKind) const
{
    QList<Node> found = children;
    found.removeIf([&](const Node& child) { return child.kind != childKind; });
    return found;
}

void Node::forEach(const std::function<void(const Node&)>& visit) const
{
    visit(*this);
    for (const Node& child : children)
        child.forEach(visit);
}

// The children are read after the visit, so those that the visitor adds to the node are visited
// too.
void Node::forEach(const std::function<void(Node&)>& visit)
{
    visit(*this);
    for (Node& child : children)
        child.forEach(visit);
}

// Works in two passes, and compares names without regard to case. The first collects the names in
// use and takes away repeated ones, so the first node in tree order keeps its name; only then can
// the second tell which names are free.
void assignNames(Node& root)
{
    const auto needsName = [](const Node& node) {
        const Kind* kind = findKind(node.kind);
        return kind && kind->role != Role::Style && kind->find("name");
    };
    QSet<QString> taken;
    root.forEach([&](Node& node) {
        if (!needsName(node))
            return;
        if (taken.contains(node.name().toLower()))
            node.take("name");
        taken << node.name().toLower();
    });

    QHash<QString, int> counters;
    root.forEach([&](Node& node) {
        // Repeats until a number gives a free name: for a kind "box" with Box1 taken, the counter
        // goes on and the node becomes Box2.
        while (needsName(node) && node.name().isEmpty()) {
            const QString name = node.kind[0].toUpper() + node.kind.mid(1) + QString::number(++counters[node.kind]);
            if (!taken.contains(name.toLower()))
                node.set("name", name);
        }
    });
}

} // namespace quenley::report
