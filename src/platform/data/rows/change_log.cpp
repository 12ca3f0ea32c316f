/*
 * Keeps one entry for each changed row, folding a further change into it with sum(). record() puts
 * a change on top of what is known, while putBack() slides entries that take() removed underneath
 * newer ones.
 */
#include "platform/data/rows/change_log.h"

namespace quenley {
namespace {

/// One change that has the effect of both, or none when they cancel out.
std::optional<ChangeLog::Entry> sum(ChangeLog::Entry earlier, const ChangeLog::Entry& later)
{
    // An insert followed by an update stays the insert, at its old place in the sequence; of two
    // updates the first original is kept.
    if (later.kind != ChangeKind::Delete)
        return earlier;
    if (earlier.kind == ChangeKind::Insert)
        return std::nullopt;
    // Update number 3 and delete number 7 become delete number 7, with the original from before
    // the update.
    return ChangeLog::Entry{ChangeKind::Delete, later.sequence, std::move(earlier.original)};
}

} // namespace

const ChangeLog::Entry* ChangeLog::find(RowId id) const
{
    const auto entry = m_entries.find(id);
    return entry == m_entries.end() ? nullptr : &entry->second;
}

ChangeLog::Entry* ChangeLog::find(RowId id)
{
    return const_cast<Entry*>(std::as_const(*this).find(id));
}

std::vector<RowId> ChangeLog::rows() const
{
    std::vector<std::pair<quint64, RowId>> sequence;
    for (const auto& [id, entry] : m_entries)
        sequence.emplace_back(entry.sequence, id);
    std::ranges::sort(sequence);

    std::vector<RowId> ids;
    for (const auto& [number, id] : sequence)
        ids.push_back(id);
    return ids;
}

void ChangeLog::record(RowId id, ChangeKind kind, RowImage before)
{
    Entry change{kind, ++m_sequence, std::move(before)};
    Entry* earlier = find(id);
    reset(id, earlier ? sum(std::move(*earlier), change) : std::move(change));
}

void ChangeLog::reset(RowId id, std::optional<Entry> entry)
{
    if (entry)
        m_entries.insert_or_assign(id, std::move(*entry));
    else
        m_entries.erase(id);
}

ChangeLog::Entries ChangeLog::take(const std::vector<RowId>& ids)
{
    Entries taken;
    taken.reserve(ids.size());
    for (const RowId id : ids) {
        // IDs without an entry are skipped, so the result may be shorter than `ids`.
        if (auto node = m_entries.extract(id))
            taken.emplace_back(id, std::move(node.mapped()));
    }
    return taken;
}

void ChangeLog::putBack(const Entries& entries)
{
    for (const auto& [id, entry] : entries) {
        const Entry* later = find(id);
        reset(id, later ? sum(entry, *later) : entry);
    }
}

} // namespace quenley
