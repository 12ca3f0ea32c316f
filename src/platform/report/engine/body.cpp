/*
 * Compiles the flat list of a page's bands into a tree of steps, then runs the tree against a Flow
 * that receives the printed blocks. The compiler consumes the list from the front and calls itself
 * for deeper levels. A section walks its records, opens and closes groups as their keys change,
 * and runs its nested steps for each record. A subreport compiles another page in the same way,
 * but prints it into a flow that gathers everything into a single block.
 */
#include "platform/report/engine/body.h"

#include "platform/report/engine/records.h"

#include <QScopedValueRollback>

namespace quenley::report {
namespace {

using Step = Body::Step;

// A band that composes nothing does not reach the flow; the answer tells the caller whether to
// count the record.
bool printBand(Band& band, Flow& flow)
{
    std::optional<Block> block = band.compose();
    if (block)
        flow.place(band, std::move(*block));
    return block.has_value();
}

// Unequal keys still belong to one group when neither sorts before the other, which keeps the
// grouping in step with the order that sortsBefore() defines.
bool isSameKey(const script::Variant& left, const script::Variant& right)
{
    return left == right || (!sortsBefore(left, right) && !sortsBefore(right, left));
}

/// A data band with its headers, groups, details and footers.
struct Section
{
    struct Group
    {
        script::Expression key;
        Band header;
        std::optional<Band> footer = {};
    };

    Counters& counters;
    Records records;
    // A deque does not move its bands as it grows, and the flow is handed references to them.
    std::deque<Band> headers = {};
    std::deque<Group> groups = {};
    std::optional<Band> data = {};
    std::vector<Step> details = {};
    std::deque<Band> footers = {};

    void print(Flow& flow)
    {
        // A nested section counts from 0, and the outer section's numbers come back when it ends,
        // also by an exception.
        const QScopedValueRollback line(counters.line, 0);
        const QScopedValueRollback groupLine(counters.groupLine, 0);
        // Composing a data band leaves its totals running, so they are restarted here, each time
        // the section prints.
        if (data)
            data->restartTotals();
        records.use([&](const std::vector<int>& rows) {
            // Headers show fields of the first record, so it must be current before they are
            // printed. Without records, only bands with showEmpty appear.
            if (!rows.empty())
                records.moveTo(rows.front());
            printFrame(headers, rows.empty(), flow);
            printRows(rows, flow);
            printFrame(footers, rows.empty(), flow);
            // Released after the footers, so the headers still count as standing over them.
            for (const Band& header : headers)
                flow.release(header);
        });
    }

private:
    static void printFrame(std::deque<Band>& bands, bool isEmpty, Flow& flow)
    {
        for (Band& band : bands) {
            if (!isEmpty || band.options().showEmpty)
                printBand(band, flow);
        }
    }

    void printRows(const std::vector<int>& rows, Flow& flow)
    {
        std::vector<script::Variant> openKeys;
        for (size_t i = 0; i < rows.size(); ++i) {
            records.moveTo(rows[i]);
            const std::vector<script::Variant> keys = currentKeys();
            // The number of outer groups that stay open. Going from keys (A, 1) to (A, 2) keeps
            // one; from (A, 1) to (B, 1) keeps none, so the inner group starts again although its
            // own key is the same. For the first record there are no open keys, and every group
            // opens.
            const size_t kept = std::ranges::mismatch(openKeys, keys, isSameKey).in2 - keys.begin();
            if (i > 0 && kept < groups.size()) {
                // A footer shows the last record of its own group.
                records.moveTo(rows[i - 1]);
                closeGroups(kept, flow);
                // The headers of the new groups, printed next, need the new record again.
                records.moveTo(rows[i]);
            }
            for (Group& group : groups | std::views::drop(kept))
                printBand(group.header, flow);
            openKeys = keys;
            printRecord(flow);
        }
        // The last record is still current here, which is what the closing footers need.
        if (!rows.empty())
            closeGroups(0, flow);
    }

    std::vector<script::Variant> currentKeys() const
    {
        std::vector<script::Variant> keys;
        // A group without a key expression gets the same empty key for each record, so by itself
        // it never changes.
        for (const Group& group : groups)
            keys.push_back(group.key ? group.key() : script::Variant());
        return keys;
    }

    void closeGroups(size_t kept, Flow& flow)
    {
        // From the innermost group outwards, the reverse of how they were opened. Each header is
        // released before its own footer is placed.
        for (size_t i = groups.size(); i-- > kept;) {
            flow.release(groups[i].header);
            if (groups[i].footer)
                printBand(*groups[i].footer, flow);
        }
        // Reset only after the footers, so that they can still show how many records the group
        // had.
        counters.groupLine = 0;
    }

    void printRecord(Flow& flow)
    {
        ++counters.line;
        ++counters.groupLine;
        // Counted once it is placed, so that it goes to the total of the page on which it stands.
        if (data && printBand(*data, flow))
            data->countRecord();
        // Runs even if the data band is absent or was not printed for this record.
        for (const Step& detail : details)
            detail(flow);
    }
};

/// Reads the list of bands by this grammar, for each level:
///     steps   = (free band | section)*
///     section = header* groupHeader* data? steps-of-deeper-levels groupFooter* footer*
class BodyCompiler
{
public:
    BodyCompiler(Context& context, const Node& page) : m_context(context), m_bands(page.children)
    {
        // Kinds without a level take no turn in the body. Summaries go to the end, and the stable
        // partition keeps the order of all other bands.
        m_bands.removeIf([](const Node& band) { return !findKind(band.kind)->find("level"); });
        std::ranges::stable_partition(m_bands, [](const Node& band) { return band.kind != "summary"; });
    }

    std::vector<Step> steps(int minimumLevel, const Scope& outer)
    {
        std::vector<Step> steps;
        Scope latest = outer; // A free band totals, and shows the fields of, the data band before it.
        // Stops at the first band of a lower level and leaves it to the caller: after level 1
        // data, bands of level 2 become its details, and the next band of level 1 ends them.
        while (!m_bands.isEmpty() && nextLevel() >= minimumLevel) {
            if (m_bands.first().kind == "band" || m_bands.first().kind == "summary") {
                // A std::function must be copyable, so the band is shared by the copies instead of
                // being copied itself.
                steps.push_back([band = std::make_shared<Band>(m_context, m_bands.takeFirst(), latest)](Flow& flow) {
                    printBand(*band, flow);
                });
            } else {
                const std::shared_ptr<Section> compiled = section(nextLevel(), outer, latest);
                steps.push_back([compiled](Flow& flow) { compiled->print(flow); });
            }
        }
        return steps;
    }

    std::optional<Scope> firstScope;

private:
    int nextLevel() const { return int(m_context.propertiesOf(m_bands.first()).number("level")); }

    // Takes a run from the front of the list and stops at the first band of another kind or level.
    // The default limit of -1 equals no size, so it sets no bound.
    QList<Node> take(const QString& kind, int level, qsizetype limit = -1)
    {
        QList<Node> taken;
        while (!m_bands.isEmpty() && m_bands.first().kind == kind && nextLevel() == level && taken.size() != limit)
            taken << m_bands.takeFirst();
        return taken;
    }

    std::shared_ptr<Section> section(int level, const Scope& outer, Scope& latest)
    {
        const QList<Node> headers = take("header", level);
        const QList<Node> groupHeaders = take("groupHeader", level);
        // At most one, so a second data band of the same level begins a section of its own.
        const QList<Node> data = take("data", level, 1);
        // Without a data band, an empty node stands in, and the section sees the fields of the
        // data band before it.
        const Node described = data.value(0, Node{"data"});

        Formulas& formulas = m_context.formulas();
        const Records records(formulas, m_context.propertiesOf(described),
                              data.isEmpty() ? latest : outer.at(described.name()));
        const auto section = std::make_shared<Section>(formulas.counters, records);
        Scope scope = records.scope();
        if (!data.isEmpty()) {
            scope.dataBand = described.name();
            latest = scope;
            // Done before the details are compiled, so an outer data band comes ahead of those
            // nested in it.
            firstScope = firstScope.value_or(scope);
            section->data.emplace(m_context, described, scope);
        }
        for (const Node& header : headers)
            section->headers.emplace_back(m_context, header, scope);
        for (const Node& header : groupHeaders)
            section->groups.push_back(
                {formulas.expression(header.get("by"), scope.at(header.name())), {m_context, header, scope}});
        // Must come between the group headers and group footers, because the details stand there
        // in the list.
        section->details = steps(level + 1, scope);

        // Group footers pair with the headers from the inside out; those left over act as footers.
        size_t unpaired = section->groups.size();
        // With headers A and B and three footers, the first closes B, the second A, and the third
        // becomes a footer of the section.
        for (const Node& footer : take("groupFooter", level)) {
            if (unpaired > 0)
                section->groups[--unpaired].footer.emplace(m_context, footer, scope);
            else
                section->footers.emplace_back(m_context, footer, scope);
        }
        for (const Node& footer : take("footer", level))
            section->footers.emplace_back(m_context, footer, scope);
        return section;
    }

    Context& m_context;
    QList<Node> m_bands;
};

/// An endless page, which the band around a subreport then parts like any other content.
class Strip : public Flow
{
public:
    void place(const Band&, Block block) override
    {
        // Each block goes below what has been gathered: after one 10 high, the items of the next
        // move down by 10, and if it is 6 high the whole becomes 16.
        for (Item& item : block.items) {
            item.rect.translate(0, whole.height);
            whole.items.push_back(std::move(item));
        }
        whole.height += block.height;
    }

    Block whole;
};

} // namespace

Body::Body(Context& context, const Node& page, const Scope& outer)
{
    // Lists this page as open while its objects are compiled, so a subreport inside cannot name
    // it, or a page around it, and compile without end.
    const QScopedValueRollback openPages(context.openPages, context.openPages + QStringList{page.name()});
    BodyCompiler compiler(context, page);
    m_steps = compiler.steps(1, outer);
    m_mainScope = compiler.firstScope.value_or(outer);
}

void Body::print(Flow& flow)
{
    for (const Step& step : m_steps)
        step(flow);
}

Content compileSubreport(Context& context, const Node& object, const Scope& scope)
{
    const QList<Node> pages = context.report().childrenOfKind("page");
    const auto page = std::ranges::find(pages, object.get("page"), &Node::name);
    if (page == pages.end() || context.openPages.contains(page->name()))
        throw ReportError(scope.place,
                          QCoreApplication::translate("report::Subreport", "a subreport needs a page of its own."));
    // Compiled once, printed into a fresh strip for each record. The item is not used, because
    // print() takes only the block's items from a subreport.
    return [body = std::make_shared<Body>(context, *page, scope)](Item&) {
        Strip strip;
        body->print(strip);
        return std::move(strip.whole);
    };
}

} // namespace quenley::report
