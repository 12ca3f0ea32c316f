#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <functional>

namespace quenley::report {

/// One element of a template, with everything below it; the root is of the kind "report". The schema says which kinds
/// and attributes there are. Copies are cheap, since they share what is unchanged.
struct Node
{
    QString kind;
    QMap<QString, QString> attributes = {};
    QString text = {};
    QList<Node> children = {};

    QString name() const { return attributes.value("name"); }
    bool has(const QString& attribute) const { return attributes.contains(attribute); }

    /// A property as the node itself holds it. The property "text" is the content.
    QString get(const QString& property) const;
    /// An empty value removes the attribute.
    Node& set(const QString& property, const QString& value);
    Node& set(const QString& property, double value);
    /// Removes an attribute and answers what it was.
    QString take(const QString& attribute) { return attributes.take(attribute); }

    QList<Node> childrenOfKind(const QString& childKind) const;
    /// Visits this node and all below it, parents first.
    void forEach(const std::function<void(const Node&)>& visit) const;
    void forEach(const std::function<void(Node&)>& visit);

    bool operator==(const Node&) const = default;
};

/// Gives every node that can have a name, and has none or that of an earlier node, one such as "Text3".
void assignNames(Node& root);

} // namespace quenley::report
