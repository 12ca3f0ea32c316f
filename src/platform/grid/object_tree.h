#pragma once

#include "platform/grid/grid_source.h"

#include <QPointer>

#include <map>

namespace quenley {

/// The part of ObjectTree that does not depend on the type of its nodes.
class ObjectTreeBase : public GridSource
{
public:
    /// Reads the roots, and the children of every node that was opened, again. Nodes that are still
    /// under the same parent keep their expansion, selection and focus.
    void reload() { reloadBelow(kNoRow); }
    /// The objects' values changed, but not their places.
    void repaint();
    /// Forgets all nodes until the next reload().
    void clear();

    bool isTree() const override { return m_isTree; }
    std::vector<RowId> children(RowId parent) const override;
    RowId parentOf(RowId id) const override;
    bool canFetchChildren(RowId id) const override;
    void fetchChildren(RowId id) override;
    Value keyOf(RowId id) const override;
    GridOperations operations() const override;
    bool canWrite(int field) const override { return m_writers.contains(field); }
    void edit() override {}
    void write(int field, const Value& value) override;
    void refresh() override { reload(); }

protected:
    using Writer = std::function<void(RowId, const Value&)>;

    explicit ObjectTreeBase(bool isTree);

    void addField(Field field, Writer writer);
    void reloadBelow(RowId parent);
    RowId addRow(RowId parent);
    bool contains(RowId id) const { return id != kNoRow && m_links.contains(id); }

    /// The rows of the children that `parent` has now: those of `known` that still are, and new ones.
    virtual std::vector<RowId> readChildren(RowId parent, const std::vector<RowId>& known) = 0;
    virtual bool hasChildren(RowId id) const = 0;
    virtual void forget(RowId id) = 0;

private:
    struct Links
    {
        RowId parent = kNoRow;
        std::optional<std::vector<RowId>> children = {}; ///< none until they are fetched
    };

    ObjectTreeBase(std::unique_ptr<DataSet> rows, bool isTree);
    void announceReset();
    /// True when children that stay have changed places.
    bool update(RowId parent);
    void removeRow(RowId id);

    std::unique_ptr<DataSet> m_rows;
    bool m_isTree;
    std::unordered_map<RowId, Links> m_links;
    std::map<int, Writer> m_writers;
};

/// Shows objects in a grid, as a tree whose children are read when a node is first opened, or as a
/// list. Values are read from the objects whenever they are painted.
///
///     ObjectTree<QPointer<TStepNode>> Steps{{.roots = [this] { return std::vector{Root}; },
///                                            .children = [](auto& step) { return step->Children(); }}};
///     Steps.field(Field{"Name", tr("Name")}, [](auto& step) { return step->Name(); });
///     Steps.reload();
///
/// A Node is a small value that compares with ==: a pointer, an ID, a variant of them. A pointer that
/// is null, as a QPointer becomes, shows as an empty row.
template <typename Node>
class ObjectTree : public ObjectTreeBase
{
public:
    using Nodes = std::vector<Node>;

    struct Shape
    {
        std::function<Nodes()> roots;
        std::function<Nodes(const Node&)> children = {};   ///< none makes a list
        std::function<bool(const Node&)> hasChildren = {}; ///< for when it is cheaper than `children`
    };

    explicit ObjectTree(Shape shape) : ObjectTreeBase(bool(shape.children)), m_shape(std::move(shape)) {}

    /// A field without a type is text. With `set`, the user can edit it.
    ObjectTree& field(Field field, std::function<Value(const Node&)> get,
                      std::function<void(const Node&, const Value&)> set = {})
    {
        if (field.type() == FieldType::Unknown)
            field.type(FieldType::String);
        field.calculated([this, get](const Row& row) { return isAlive(row.id()) ? get(node(row)) : Value(); });
        Writer writer;
        if (set)
            writer = [this, set](RowId id, const Value& value) {
                if (isAlive(id))
                    set(m_nodes.at(id), value);
            };
        addField(std::move(field), std::move(writer));
        return *this;
    }

    /// An empty Node for no row.
    Node node(const Row& row) const { return contains(row.id()) ? m_nodes.at(row.id()) : Node{}; }
    Node current() const { return node(dataSet().current()); }

    Nodes nodes(const std::vector<Row>& rows) const
    {
        Nodes result;
        for (const Row& row : rows)
            result.push_back(node(row));
        return result;
    }

    /// Looks among the nodes read so far, and then through the rest of the tree.
    Row find(const Node& wanted)
    {
        const Row known = findRead(wanted);
        return known ? known : dataSet().row(search(kNoRow, wanted));
    }

    /// Gives the node the focus; the grid opens its parents. False when it is not in the tree.
    bool select(const Node& wanted) { return dataSet().moveTo(find(wanted).id()); }

    using ObjectTreeBase::reload;
    /// As reload(), for what is below one node.
    void reload(const Node& parent)
    {
        if (const Row row = findRead(parent))
            reloadBelow(row.id());
    }

private:
    bool isAlive(RowId id) const
    {
        if (!contains(id))
            return false;
        if constexpr (requires(Node node) { *node; })
            return bool(m_nodes.at(id));
        return true;
    }

    Row findRead(const Node& wanted) const
    {
        const auto found = std::ranges::find_if(m_nodes, [&](const auto& entry) { return entry.second == wanted; });
        return dataSet().row(found == m_nodes.end() ? kNoRow : found->first);
    }

    RowId search(RowId parent, const Node& wanted)
    {
        if (canFetchChildren(parent))
            fetchChildren(parent);
        for (RowId child : children(parent)) {
            if (const RowId found = m_nodes.at(child) == wanted ? child : search(child, wanted); found != kNoRow)
                return found;
        }
        return kNoRow;
    }

    Nodes childNodes(RowId parent) const
    {
        if (parent == kNoRow)
            return m_shape.roots();
        return m_shape.children && isAlive(parent) ? m_shape.children(Node(m_nodes.at(parent))) : Nodes();
    }

    std::vector<RowId> readChildren(RowId parent, const std::vector<RowId>& known) override
    {
        // Reversed, so that an unchanged list finds each node at once, at the end.
        std::vector<RowId> unmatched(known.rbegin(), known.rend());
        std::vector<RowId> rows;
        for (Node& child : childNodes(parent)) {
            const auto same =
                std::find_if(unmatched.rbegin(), unmatched.rend(), [&](RowId id) { return m_nodes.at(id) == child; });
            rows.push_back(same != unmatched.rend() ? *same : addRow(parent));
            if (same != unmatched.rend())
                unmatched.erase(std::next(same).base());
            m_nodes.insert_or_assign(rows.back(), std::move(child));
        }
        return rows;
    }

    bool hasChildren(RowId id) const override
    {
        return isAlive(id) && (m_shape.hasChildren ? m_shape.hasChildren(m_nodes.at(id)) : !childNodes(id).empty());
    }

    void forget(RowId id) override { m_nodes.erase(id); }

    Shape m_shape;
    std::unordered_map<RowId, Node> m_nodes;
};

} // namespace quenley
