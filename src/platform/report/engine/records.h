#pragma once

#include "platform/report/engine/formulas.h"

namespace quenley::report {

/// The records that a data band, a chart or a cross-tab runs over: those of its source, in its range, that pass its
/// filter, in its order. Without a source there are `count` of them.
class Records
{
public:
    Records(Formulas& formulas, const Properties& properties, const Scope& outer);

    /// The outer scope with this source in front.
    const Scope& scope() const { return m_scope; }

    /// Calls `work` with the rows to move to, and afterwards puts the cursor back.
    void use(const std::function<void(const std::vector<int>& rows)>& work);
    /// Calls `visit` standing on each record.
    void forEach(const std::function<void()>& visit);
    void moveTo(int row);

private:
    std::vector<int> rows();
    void sort(std::vector<int>& rows);

    Source* m_source;
    Scope m_scope;
    int m_count;
    QString m_range;
    std::function<bool()> m_filter;
    script::Expression m_sortKey;
    bool m_descending;
};

/// The order in which a reader expects values: as script::compare(), but texts as the user's language sorts them.
bool sortsBefore(const script::Variant& left, const script::Variant& right);

} // namespace quenley::report
