/*
 * Keeps a tree of objects as rows of a data set: the rows give the nodes their IDs, and m_links
 * holds the parents and the children read so far. reloadBelow() has update() compare the children
 * that exist now with those known before, going down through opened nodes and removing what is
 * gone. Rows that stay keep their IDs.
 */
#include "platform/grid/object_tree.h"

#include <unordered_set>

namespace quenley {

ObjectTreeBase::ObjectTreeBase(bool isTree) : ObjectTreeBase(std::make_unique<DataSet>(), isTree) {}

// The base is initialised before m_rows takes the pointer over, so *rows is still valid there.
ObjectTreeBase::ObjectTreeBase(std::unique_ptr<DataSet> rows, bool isTree)
    : GridSource(*rows), m_rows(std::move(rows)), m_isTree(isTree)
{
    m_rows->createTable({});
}

void ObjectTreeBase::addField(Field field, Writer writer)
{
    const int index = m_rows->addField(std::move(field));
    if (writer)
        m_writers[index] = std::move(writer);
}

void ObjectTreeBase::repaint()
{
    // The values live in the objects, so the data set has seen no change to announce; its views must still paint
    // them again, and their searches, filters and totals take the new values too.
    announceReset();
}

void ObjectTreeBase::announceReset()
{
    emit m_rows->aboutToReset();
    emit m_rows->reset();
}

void ObjectTreeBase::clear()
{
    const DataSet::Batch batch(*m_rows);
    // The links are emptied first, so contains() is already false for every node while they are
    // forgotten.
    for (const auto& [id, links] : std::exchange(m_links, {}))
        forget(id);
    m_rows->clear();
}

std::vector<RowId> ObjectTreeBase::children(RowId parent) const
{
    const auto found = m_links.find(parent);
    return found != m_links.end() && found->second.children ? *found->second.children : std::vector<RowId>();
}

RowId ObjectTreeBase::parentOf(RowId id) const
{
    return contains(id) ? m_links.at(id).parent : kNoRow;
}

bool ObjectTreeBase::canFetchChildren(RowId id) const
{
    // hasChildren() comes last, as it may have to ask the object itself.
    return m_isTree && contains(id) && !m_links.at(id).children && hasChildren(id);
}

void ObjectTreeBase::fetchChildren(RowId id)
{
    reloadBelow(id);
}

Value ObjectTreeBase::keyOf(RowId id) const
{
    // The generation fills the upper half: generation 2 and ID 5 give 8589934597. The same ID in
    // another generation has another key.
    return (qint64(m_rows->generation()) << 32) + id;
}

GridOperations ObjectTreeBase::operations() const
{
    return m_writers.empty() ? GridOperations() : GridOperation::Update;
}

void ObjectTreeBase::write(int field, const Value& value)
{
    const Field& definition = m_rows->field(field);
    const Value coerced = definition.coerce(value);
    // Checked before the writer runs, so that a rejected value does not reach the object.
    definition.validate(coerced);
    m_writers.at(field)(m_rows->currentId(), coerced);
    repaint();
}

RowId ObjectTreeBase::addRow(RowId parent)
{
    const RowId id = m_rows->load(Record{});
    // The children stay unset, which marks the node as not read yet.
    m_links[id] = {parent};
    return id;
}

void ObjectTreeBase::reloadBelow(RowId parent)
{
    bool reordered = false;
    {
        const DataSet::Batch batch(*m_rows);
        // Taken before the update, which erases the links of removed nodes. It runs from the
        // current node upwards, so the first survivor is the nearest.
        std::vector<RowId> currentPath;
        for (RowId id = m_rows->currentId(); contains(id); id = parentOf(id))
            currentPath.push_back(id);

        reordered = update(parent);

        // The focus of a node that is gone passes to its nearest ancestor.
        const auto survivor = std::ranges::find_if(currentPath, [this](RowId id) { return contains(id); });
        if (survivor != currentPath.end())
            m_rows->moveTo(*survivor);
        else if (const std::vector<RowId> roots = children(kNoRow); m_isTree && !roots.empty())
            m_rows->moveTo(roots.front());
    }
    // The order of the rows lives here and not in the data set, which therefore has nothing to announce when
    // objects only changed places.
    if (reordered)
        announceReset();
}

bool ObjectTreeBase::update(RowId parent)
{
    const std::vector<RowId> before = children(parent);
    const std::vector<RowId> now = readChildren(parent, before);
    // For the roots this makes an entry under kNoRow, which is why contains() rules that ID out.
    m_links[parent].children = now;

    const std::unordered_set<RowId> kept(now.begin(), now.end());
    std::vector<RowId> keptBefore;
    std::ranges::copy_if(before, std::back_inserter(keptBefore), [&](RowId id) { return kept.contains(id); });
    const std::unordered_set<RowId> old(before.begin(), before.end());
    std::vector<RowId> keptNow;
    std::ranges::copy_if(now, std::back_inserter(keptNow), [&](RowId id) { return old.contains(id); });
    // Only children present both times are compared. From 1, 2, 3 to 3, 1, 4 that is 1, 3 against
    // 3, 1, so they were reordered; adding 4 or removing 2 alone would not count.
    bool reordered = keptBefore != keptNow;
    for (RowId id : before) {
        if (!kept.contains(id))
            removeRow(id);
        else if (m_links.at(id).children)
            reordered = update(id) || reordered;
    }
    return reordered;
}

void ObjectTreeBase::removeRow(RowId id)
{
    // The children go first, while the link that lists them still exists. children() returns a
    // copy, so erasing links does not disturb the loop.
    for (RowId child : children(id))
        removeRow(child);
    m_links.erase(id);
    forget(id);
    m_rows->remove(id);
}

} // namespace quenley
