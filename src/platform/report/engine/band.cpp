/*
 * Compiles band nodes and composes one block for each record. Construction turns the child nodes
 * into objects and groups them into rows by their designed edges. Composing then counts totals,
 * lets the objects append their items to a common list, and finally moves and stretches those
 * items row by row. When a script has changed an object or the band, the geometry is read again
 * and the rows are rebuilt before the items are settled.
 */
#include "platform/report/engine/band.h"

namespace quenley::report {
namespace {

// Edges that differ by less than this count as the same, both for joining a row and for standing
// above one.
constexpr double tolerance = 0.05;
// currentLook() gives each highlight one bit of a quint64, so there is no room for a 65th.
constexpr qsizetype maximumHighlights = 64;

Scope scopeOf(const Node& band, const Scope& outer)
{
    static const QStringList openings{"title", "pageHeader", "columnHeader", "header", "groupHeader"};
    Scope scope = outer.at(band.name());
    scope.band = band.name();
    scope.precedesItsRecords = openings.contains(band.kind);
    return scope;
}

} // namespace

// m_fieldFormat is declared ahead of m_content because compileContent() writes to it during
// initialisation. The band's highlights lead the list, so the limit cuts the object's own first.
BandObject::BandObject(Context& context, const Node& node, const Scope& scope, const QList<Node>& bandHighlights)
    : Element(context, node, scope),
      m_context(context),
      m_name(node.name()),
      m_content(compileContent(context, node, scope, m_fieldFormat)),
      m_isCell(node.kind != "crosstab" && node.kind != "subreport"),
      m_highlights((bandHighlights + node.childrenOfKind("when")).mid(0, maximumHighlights))
{
    for (const Node& highlight : std::as_const(m_highlights))
        m_tests.push_back(context.formulas().condition(highlight.get("test"), scope));
    load();
}

void BandObject::load()
{
    // Reads the scripted node, so values set by a script count. Looks built from the earlier
    // properties are dropped with them.
    const Properties values = m_context.propertiesOf(m_scripted.node());
    m_rect = values.rect();
    m_grows = values.flag("grow");
    m_looks.clear();
}

bool BandObject::refresh()
{
    const bool changed = m_scripted.takeChanged();
    if (changed)
        load();
    return changed;
}

LookPointer BandObject::currentLook()
{
    quint64 applying = 0;
    // Bit i stands for highlight i: if the first and third apply, the key is 1 + 4 = 5. The cast
    // comes before the shift, so that bits above 31 are kept.
    for (size_t i = 0; i < m_tests.size(); ++i)
        applying |= quint64(m_tests[i]()) << i;

    LookPointer& look = m_looks[applying];
    if (!look) {
        Properties values = m_context.propertiesOf(m_scripted.node());
        for (qsizetype i = 0; i < m_highlights.size(); ++i) {
            // Overlaid in list order, so an object's own highlight goes over those of its band.
            if (applying >> i & 1)
                values.overlay(m_context.report(), m_highlights.at(i));
        }
        const auto made = std::make_shared<Look>(values);
        made->fieldFormat = m_fieldFormat;
        look = made;
    }
    return look;
}

double BandObject::print(std::vector<Item>& items)
{
    Item item{.rect = m_rect, .look = currentLook()};
    Block nested = reportedAt(m_name, [&] { return m_content(item); });
    // Crosstabs and subreports come with finished items, placed from their own corner. These are
    // moved to the object's place, and the item made above is left out.
    if (!m_isCell) {
        for (Item& part : nested.items) {
            part.rect.translate(m_rect.topLeft());
            items.push_back(std::move(part));
        }
        return nested.height;
    }
    // An object designed 5 high that needs 12 answers 12 if it may grow, otherwise 5. This has to
    // be worked out before the item is moved away.
    const double height = std::max(m_rect.height(), m_grows ? item.neededHeight() : 0);
    items.push_back(std::move(item));
    return height;
}

Band::Band(Context& context, const Node& node, const Scope& outer)
    : Element(context, node, scopeOf(node, outer)),
      m_isData(node.kind == "data"),
      m_totalsOver(context.formulas().totalsOver(node.name())),
      m_totalsShown(context.formulas().totalsShownIn(node.name()))
{
    const Properties values = context.propertiesOf(node);
    const bool isHeader = node.kind == "header" || node.kind == "groupHeader";
    m_options = {values.flag("newPage"), values.flag("keepTogether"), isHeader || values.flag("keepWithNext"),
                 values.flag("repeat"), values.flag("showEmpty")};
    m_height = values.number("h");
    // The "when" children are the band's highlights: each object receives them, and they are not
    // objects themselves.
    for (const Node& child : node.children) {
        if (child.kind != "when")
            m_objects.emplace_back(context, child, scopeOf(node, outer).at(child.name()), node.childrenOfKind("when"));
    }
    findRows();
}

void Band::findRows()
{
    m_rows.clear();
    double lowest = m_height;
    for (size_t i = 0; i < m_objects.size(); ++i) {
        const QRectF& rect = m_objects[i].rect();
        const auto row = std::ranges::find_if(m_rows, [&](const Row& other) {
            return std::abs(other.top - rect.top()) < tolerance && std::abs(other.bottom - rect.bottom()) < tolerance;
        });
        (row == m_rows.end() ? m_rows.emplace_back(Row{rect.top(), rect.bottom()}) : *row).objects.push_back(i);
        lowest = std::max(lowest, rect.bottom());
    }
    std::ranges::stable_sort(m_rows, {}, &Row::top);
    // A row without objects or height marks the lower edge, so the space at the bottom of the band
    // moves along with the rows above it. It is added after sorting to stay last.
    m_rows.push_back({lowest, lowest});

    for (size_t i = 0; i < m_rows.size(); ++i) {
        double nearestTop = -1;
        // Searches upwards and skips rows that overlap this one. With rows 0–5, 5–10 and 10–15,
        // the third finds 5–10 first; 0–5 ends no lower than the top of that one, so it is not
        // directly above.
        for (size_t above = i; above-- > 0;) {
            if (m_rows[above].bottom > m_rows[i].top + tolerance)
                continue;
            if (m_rows[above].bottom > nearestTop + tolerance)
                m_rows[i].rowsAbove.push_back(above);
            nearestTop = std::max(nearestTop, m_rows[above].top);
        }
    }
}

std::optional<Block> Band::compose()
{
    std::optional<Block> block;
    if (prints()) {
        // Counted before the layout, so that a total shown in this band already includes the
        // current record.
        addToTotals(true);
        block = layOut();
    }
    // Other bands start their totals afresh even when they were not printed. Those of a data band
    // run on until its section starts again.
    if (!m_isData)
        restartTotals();
    return block;
}

Block Band::layOut()
{
    Block block;
    block.items.reserve(m_objects.size());
    std::vector<Printed> printed;
    bool changed = false;
    for (BandObject& object : m_objects) {
        const bool prints = object.prints();
        // Refreshed even when the object is not printed, since its rectangle still takes part in
        // the rows.
        changed |= object.refresh();
        const size_t first = block.items.size();
        const double height = prints ? object.print(block.items) : 0;
        printed.push_back({first, block.items.size(), height});
    }
    // takeChanged() stands first so that it is called even when an object has already reported a
    // change.
    if (m_scripted.takeChanged() || changed) {
        m_height = m_scripted.node().get("h").toDouble();
        findRows();
    }
    settleRows(block, printed);
    return block;
}

void Band::settleRows(Block& block, const std::vector<Printed>& printed) const
{
    std::vector<double> displacements; // How far each row's lower edge has moved.
    for (const Row& row : m_rows) {
        // Starts from a real displacement instead of 0, because it is negative where rows have
        // closed up. If row 0–5 grows to 12, the next moves by 7; if that one, 5–10, prints
        // nothing, what follows moves by 7 + 0 - 5 = 2.
        double shift = row.rowsAbove.empty() ? 0 : displacements[row.rowsAbove.front()];
        for (const size_t above : row.rowsAbove)
            shift = std::max(shift, displacements[above]);
        double height = 0;
        for (const size_t object : row.objects)
            height = std::max(height, printed[object].height);
        for (const size_t object : row.objects) {
            for (size_t i = printed[object].first; i < printed[object].end; ++i) {
                block.items[i].rect.translate(0, shift);
                if (m_objects[object].isCell())
                    block.items[i].rect.setHeight(height);
            }
        }
        displacements.push_back(shift + height - (row.bottom - row.top));
        block.height = std::max(block.height, row.top + shift + height);
    }
}

void Band::addToTotals(bool shownHere)
{
    // Splits the totals over this band in two: compose() adds to those shown here, countRecord()
    // to the others, so neither call counts a record for the other's totals.
    for (Total* total : m_totalsOver) {
        if ((std::ranges::count(m_totalsShown, total) > 0) == shownHere)
            total->addRecord();
    }
}

void Band::restartTotals()
{
    for (Total* total : m_totalsShown)
        total->restart();
}

} // namespace quenley::report
