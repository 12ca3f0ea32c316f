/*
 * Groups the records of a data set along a row axis and a column axis and sums the data fields for
 * each pair of groups. The constructor does the reading: a record gets one group number per field,
 * these lead to a leaf on each axis, and its cells are added to the summaries of that pair of
 * leaves. summariseGroups() then merges the leaf pairs into their ancestors, which yields the
 * totals without reading records again. Lookups such as value() and records() go from a line to
 * its node, so the nodes can be put in order of display last.
 */
#include "platform/grid/pivot/pivot_table.h"

#include "platform/data/cell_coding.h"

#include <QCollator>
#include <QLocale>

#include <bit>
#include <numeric>

namespace quenley {
namespace {

// Together with std::equal_to<> this lets byTextKey be searched by a string_view, so that a record
// whose text is already known costs no std::string.
struct TextHash
{
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// Packs two numbers into one map key, the first in the upper 32 bits: pairKey(1, 2) is
// 0x100000002. The cast through quint32 keeps a negative second number from spreading its sign
// over the first.
quint64 pairKey(int first, int second)
{
    return (quint64(quint32(first)) << 32) | quint32(second);
}

// With PivotDateGroup::Value a date field is grouped like a number, by its stored cell, and shown
// with the field's own text.
bool isDateGrouped(const Field& field, PivotDateGroup group)
{
    return group != PivotDateGroup::Value && (field.type() == FieldType::Date || field.type() == FieldType::DateTime);
}

// The number that both tells the groups of a date field apart and orders them. For 17 August 2024
// the quarter is (8 + 2) / 3 = 3, so YearQuarter gives 20243 and YearMonth 202408, which sort by
// year first.
qint64 dateGroupKey(const QDate& date, PivotDateGroup group)
{
    const int quarter = (date.month() + 2) / 3;
    switch (group) {
    case PivotDateGroup::Year:
        return date.year();
    case PivotDateGroup::Quarter:
        return quarter;
    case PivotDateGroup::Month:
        return date.month();
    case PivotDateGroup::YearQuarter:
        return date.year() * 10LL + quarter;
    case PivotDateGroup::YearMonth:
        return date.year() * 100LL + date.month();
    case PivotDateGroup::Weekday:
        return date.dayOfWeek();
    case PivotDateGroup::Day:
    case PivotDateGroup::Value:
        break;
    }
    return date.toJulianDay();
}

/// How the cells of a data field are summed.
enum class CellKind { Integer, Real, Other };

// Dates and times count as whole numbers so that they can be compared for a minimum or maximum.
CellKind kindOf(const Field* field)
{
    if (!field)
        return CellKind::Other;
    switch (field->type()) {
    case FieldType::Double:
        return CellKind::Real;
    case FieldType::Boolean:
    case FieldType::Integer:
    case FieldType::BigInt:
    case FieldType::Decimal:
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        return CellKind::Integer;
    default:
        return CellKind::Other;
    }
}

} // namespace

/// The groups of one field, found as the records are read.
struct PivotTable::Dimension
{
    struct Group
    {
        // Taken from the first record that fell into the group; under a date grouping it is that
        // record's date, so only its being null matters to the order.
        Value value;
        QString text;
        qint64 key = 0; ///< orders the groups of a date grouping
        bool hidden = false;
    };

    Dimension(const DataSet& data, const Field& field, const PivotField& settings, bool applyHidden)
        : data(data),
          index(data.fieldIndex(field.name())),
          field(field),
          dateGroup(settings.dateGroup),
          byDate(isDateGrouped(field, settings.dateGroup)),
          byText(!field.isCalculated() && isText(field.type()) && !byDate),
          calculated(field.isCalculated())
    {
        if (applyHidden)
            hidden = QSet<QString>(settings.hiddenValues.begin(), settings.hiddenValues.end());
    }

    // Returns the number of the record's group, adding the group when its value is new. Numbers
    // are given in the order of discovery, from 0, and index `groups`. Nulls are sorted out first;
    // then calculated fields go by the text of their value, stored texts by their raw text and all
    // else by the stored integer.
    int groupOf(RowId id)
    {
        if (calculated) {
            const Value cell = data.value(id, index);
            if (cell.isNull())
                return nullGroup(id);
            const QByteArray text = cell.toString().toUtf8();
            return textGroup(std::string_view(text.constData(), text.size()), id, cell);
        }
        if (data.isNull(id, index))
            return nullGroup(id);
        if (byText)
            return textGroup(data.rawText(id, index), id, {});
        qint64 key = data.rawInteger(id, index);
        QDate date;
        if (byDate) {
            date = QDate::fromJulianDay(field.type() == FieldType::DateTime ? key / kMillisecondsPerDay : key);
            key = dateGroupKey(date, dateGroup);
        }
        if (const auto found = byInteger.find(key); found != byInteger.end())
            return found->second;
        Group group;
        if (byDate) {
            group.value = date;
            group.text = dateGroupText(date, dateGroup);
            group.key = key;
        } else {
            group.value = data.value(id, index);
            group.text = field.displayText(group.value, data.row(id));
        }
        return byInteger[key] = add(std::move(group));
    }

    // All nulls of the field share one group, made at the first of them. Its text is empty unless
    // the field supplies its own.
    int nullGroup(RowId id)
    {
        if (nullIndex < 0)
            nullIndex = add(Group{{}, field.hasOwnText() ? field.displayText({}, data.row(id)) : QString()});
        return nullIndex;
    }

    int textGroup(std::string_view text, RowId id, const Value& cell)
    {
        if (const auto found = byTextKey.find(text); found != byTextKey.end())
            return found->second;
        Group group;
        group.value = cell.isNull() ? data.value(id, index) : cell;
        group.text = field.displayText(group.value, data.row(id));
        const int added = add(std::move(group));
        // The key is a copy, because `text` may view a buffer that lives only as long as the call
        // to groupOf().
        byTextKey.emplace(std::string(text), added);
        return added;
    }

    // Hiding goes by the text shown, so different values that read alike are hidden together.
    int add(Group group)
    {
        group.hidden = hidden.contains(group.text);
        groups.push_back(std::move(group));
        return static_cast<int>(groups.size()) - 1;
    }

    /// The place of each group in the order of display: empty first, then by value, or by text where the text is
    /// the field's own.
    std::vector<int> ranks() const
    {
        std::vector<int> order(groups.size());
        std::iota(order.begin(), order.end(), 0);
        QCollator collator;
        collator.setNumericMode(true);
        const bool textual = byText || field.hasOwnText();
        // The sort is stable, so groups that compare equal, as two values with the same text, keep
        // the order in which they were found.
        std::ranges::stable_sort(order, [&](int a, int b) {
            const Group& first = groups[a];
            const Group& second = groups[b];
            if (first.value.isNull() != second.value.isNull())
                return first.value.isNull();
            // Month and day names would sort by the alphabet; the key puts January before April
            // and Monday before Friday.
            if (byDate)
                return first.key < second.key;
            if (textual)
                return collator.compare(first.text, second.text) < 0;
            return first.value < second.value;
        });
        // `order` lists groups by place and is turned round here into places by group. With
        // "Rome", "Bern", "Oslo" found in that order, `order` is 1, 2, 0 and `rank` is 2, 0, 1.
        std::vector<int> rank(groups.size());
        for (size_t place = 0; place < order.size(); ++place)
            rank[order[place]] = static_cast<int>(place);
        return rank;
    }

    const DataSet& data;
    int index;
    const Field& field;
    PivotDateGroup dateGroup;
    bool byDate;
    bool byText;
    bool calculated;
    QSet<QString> hidden;
    // Groups are only appended, never reordered or removed, since the axis nodes and both maps
    // hold their numbers.
    std::vector<Group> groups;
    std::unordered_map<qint64, int> byInteger;
    std::unordered_map<std::string, int, TextHash, std::equal_to<>> byTextKey;
    int nullIndex = -1;
};

/// The groups of an axis as a tree: a node for each group of the first field, under it one for each group of the
/// second field that has records, and so on; the root stands for all.
struct PivotTable::Axis
{
    struct Node
    {
        int parent = -1;
        int group = -1;
        int level = 0;
        std::vector<int> children;
        int first = 0; ///< the leaves under it, by their place in the order of display
        int last = 0;
    };

    explicit Axis(std::vector<Dimension*> dimensions) : dimensions(std::move(dimensions)) {}

    int depth() const { return static_cast<int>(dimensions.size()); }

    /// The groups are those of the dimensions, in order.
    int leafOf(std::span<const int> groups)
    {
        // Walks from the root one field at a time, making the nodes that are missing, and returns
        // the node of the last field. Groups {0, 3} on a fresh axis add node 1 under the root and
        // node 2 under it; {0, 4} then reuses node 1 and adds node 3. An axis without fields
        // returns the root, which is then its one leaf.
        int node = 0;
        for (int level = 0; level < depth(); ++level) {
            const quint64 key = pairKey(node, groups[level]);
            const auto found = children.find(key);
            if (found != children.end()) {
                node = found->second;
                continue;
            }
            const int added = static_cast<int>(nodes.size());
            nodes.push_back({node, groups[level], level + 1, {}});
            // Reached by index after the push_back, which may have moved the nodes.
            nodes[node].children.push_back(added);
            children.emplace(key, added);
            node = added;
        }
        return node;
    }

    /// Orders the nodes and gives the lines of display.
    std::vector<PivotHeader> lines()
    {
        std::vector<std::vector<int>> ranks;
        for (const Dimension* dimension : dimensions)
            ranks.push_back(dimension->ranks());
        leafRank.assign(nodes.size(), -1);
        std::vector<PivotHeader> result;
        int nextLeaf = 0;
        // Visits a node's children before the node itself, so a total follows its lines. Each node
        // gets the half-open range of its leaves: if A has two leaves and B one, A holds [0, 2), B
        // [2, 3) and the root [0, 3).
        const std::function<void(int)> visit = [&](int id) {
            Node& node = nodes[id];
            node.first = nextLeaf;
            if (node.level == depth()) {
                leafRank[id] = nextLeaf++;
                result.push_back({textsOf(id), node.level, id});
            } else {
                std::ranges::sort(node.children, {}, [&](int child) { return ranks[node.level][nodes[child].group]; });
                for (int child : node.children)
                    visit(child);
                if (id != 0)
                    result.push_back({textsOf(id), node.level, id});
            }
            node.last = nextLeaf;
        };
        visit(0);
        // With no fields the root is itself a leaf and has given its line already; otherwise the
        // grand total is added here, even when there are no records.
        if (depth() > 0)
            result.push_back({{}, 0, 0});
        return result;
    }

    QStringList textsOf(int id) const
    {
        QStringList texts;
        for (; id > 0; id = nodes[id].parent)
            texts.prepend(dimensions[nodes[id].level - 1]->groups[nodes[id].group].text);
        return texts;
    }

    std::vector<int> ancestors(int id) const
    {
        std::vector<int> path;
        for (; id >= 0; id = nodes[id].parent)
            path.push_back(id);
        return path;
    }

    // `leaf` is a node number, turned into its place by leafRank, so lines() must have run.
    bool covers(int node, int leaf) const
    {
        const int rank = leafRank[leaf];
        return nodes[node].first <= rank && rank < nodes[node].last;
    }

    std::vector<Dimension*> dimensions;
    std::vector<Node> nodes{Node{}};
    std::unordered_map<quint64, int> children;
    std::vector<int> leafRank;
};

/// What one data field sums up over some records. Cells are added as stored: amounts as whole units of their scale.
struct PivotTable::Summary
{
    Decimal::Units sum = 0;
    double real = 0;
    qint64 count = 0;
    qint64 minimum = 0;
    qint64 maximum = 0;
    double realMinimum = 0;
    double realMaximum = 0;

    // `count` is raised last, since a count of 0 marks the first cell, which sets minimum and
    // maximum instead of being compared with their initial 0. Cells of kind Other are only
    // counted.
    void add(qint64 cell, CellKind kind)
    {
        if (kind == CellKind::Real) {
            const double number = std::bit_cast<double>(cell);
            real += number;
            realMinimum = count ? std::min(realMinimum, number) : number;
            realMaximum = count ? std::max(realMaximum, number) : number;
        } else if (kind == CellKind::Integer) {
            sum += cell;
            minimum = count ? std::min(minimum, cell) : cell;
            maximum = count ? std::max(maximum, cell) : cell;
        }
        ++count;
    }

    // An empty summary is passed over, as its minimum of 0 would otherwise beat a real minimum of
    // 5.
    void merge(const Summary& other)
    {
        if (!other.count)
            return;
        minimum = count ? std::min(minimum, other.minimum) : other.minimum;
        maximum = count ? std::max(maximum, other.maximum) : other.maximum;
        realMinimum = count ? std::min(realMinimum, other.realMinimum) : other.realMinimum;
        realMaximum = count ? std::max(realMaximum, other.realMaximum) : other.realMaximum;
        sum += other.sum;
        real += other.real;
        count += other.count;
    }
};

PivotTable::PivotTable(const DataSet& data, std::span<const RowId> records, const PivotLayout& layout) : m_data(data)
{
    std::vector<std::unique_ptr<Dimension>> owned;
    std::vector<Dimension*> rowDimensions, columnDimensions, filters;
    std::vector<PivotField> hidden;
    for (const PivotField& settings : layout.fields) {
        if (!data.hasField(settings.name))
            continue;
        const Field& field = data.field(settings.name);
        if (settings.area == PivotArea::Row || settings.area == PivotArea::Column) {
            owned.push_back(std::make_unique<Dimension>(data, field, settings, true));
            (settings.area == PivotArea::Row ? rowDimensions : columnDimensions).push_back(owned.back().get());
            (settings.area == PivotArea::Row ? m_rowFields : m_columnFields).push_back(&field);
        } else if (!settings.hiddenValues.isEmpty()) {
            owned.push_back(std::make_unique<Dimension>(data, field, settings, true));
            filters.push_back(owned.back().get());
        }
        if (settings.area == PivotArea::Data) {
            m_dataFields.push_back(&field);
            // Texts can only be counted, and dates counted or compared.
            const bool numeric = isNumeric(field.type()) && field.type() != FieldType::Boolean;
            const bool comparable = settings.summary == PivotSummary::Min || settings.summary == PivotSummary::Max;
            PivotSummary summary = settings.summary;
            if (!numeric && !(comparable && isTemporal(field.type())))
                summary = PivotSummary::Count;
            m_summaries.push_back(summary);
        }
    }
    m_rowAxis = std::make_unique<Axis>(rowDimensions);
    m_columnAxis = std::make_unique<Axis>(columnDimensions);

    // Row fields come first, then column fields, then filters; the spans cut out of `groups` below
    // rely on that order.
    std::vector<Dimension*> all = rowDimensions;
    all.insert(all.end(), columnDimensions.begin(), columnDimensions.end());
    all.insert(all.end(), filters.begin(), filters.end());
    const int rowDepth = m_rowAxis->depth();
    const int columnDepth = m_columnAxis->depth();
    const int dataCount = dataFieldCount();

    std::vector<int> dataIndex;
    std::vector<CellKind> kinds;
    for (const Field* field : m_dataFields) {
        dataIndex.push_back(data.fieldIndex(field->name()));
        kinds.push_back(kindOf(field));
    }

    std::vector<int> groups(all.size());
    m_records.reserve(records.size());
    for (const RowId id : records) {
        bool shown = true;
        // Stops at the first hidden group. The record then reaches no axis, so a group left
        // without records gets no line.
        for (size_t each = 0; each < all.size() && shown; ++each) {
            groups[each] = all[each]->groupOf(id);
            shown = !all[each]->groups[groups[each]].hidden;
        }
        if (!shown)
            continue;
        const int rowLeaf = m_rowAxis->leafOf(std::span(groups).first(rowDepth));
        const int columnLeaf = m_columnAxis->leafOf(std::span(groups).subspan(rowDepth, columnDepth));
        // The number stored is that of the pair's first summary, with the rest of its data fields
        // behind it. With two data fields the third pair gets 4 and owns summaries 4 and 5.
        const auto [cell, added] = m_cellIndex.try_emplace(pairKey(rowLeaf, columnLeaf), int(m_cells.size()));
        if (added)
            m_cells.resize(m_cells.size() + dataCount);
        Summary* summaries = &m_cells[cell->second];
        if (m_dataFields.empty())
            summaries->add(0, CellKind::Other);
        for (size_t field = 0; field < m_dataFields.size(); ++field) {
            const int index = dataIndex[field];
            // A calculated field has its value worked out and encoded into the form of a stored
            // cell, so that add() reads both kinds alike. Nulls are not added, so they count
            // neither in a count nor in an average.
            if (m_dataFields[field]->isCalculated()) {
                const Value value = data.value(id, index);
                if (!value.isNull())
                    summaries[field].add(
                        kinds[field] == CellKind::Other
                            ? 0
                            : encodeCell(value, m_dataFields[field]->type(), m_dataFields[field]->scale()),
                        kinds[field]);
            } else if (!data.isNull(id, index)) {
                summaries[field].add(data.rawInteger(id, index), kinds[field]);
            }
        }
        m_records.push_back(id);
        m_recordRow.push_back(rowLeaf);
        m_recordColumn.push_back(columnLeaf);
    }
    summariseGroups();
    // The lines need the dimensions' texts and ranks, so they are made before these are cleared.
    m_rows = m_rowAxis->lines();
    m_columns = m_columnAxis->lines();
    // The dimensions go with this constructor; the axes keep only what the lines need.
    for (Axis* axis : {m_rowAxis.get(), m_columnAxis.get()})
        axis->dimensions.clear();
}

PivotTable::~PivotTable() = default;

// Replaces the summaries of leaf pairs by those of all pairs of ancestors, the leaves included.
// With two row fields and one column field a leaf pair is merged into 3 x 2 = 6 cells. Each merge
// starts from the leaves set aside, never from a total, so nothing is added twice.
void PivotTable::summariseGroups()
{
    const int dataCount = dataFieldCount();
    const std::unordered_map<quint64, int> leaves = std::move(m_cellIndex);
    const std::vector<Summary> leafCells = std::move(m_cells);
    m_cellIndex.clear();
    m_cells.clear();
    for (const auto& [key, index] : leaves) {
        const auto rowPath = m_rowAxis->ancestors(int(key >> 32));
        const auto columnPath = m_columnAxis->ancestors(int(key & 0xffffffff));
        for (const int row : rowPath) {
            for (const int column : columnPath) {
                const auto [cell, added] = m_cellIndex.try_emplace(pairKey(row, column), int(m_cells.size()));
                if (added)
                    m_cells.resize(m_cells.size() + dataCount);
                for (int field = 0; field < dataCount; ++field)
                    m_cells[cell->second + field].merge(leafCells[index + field]);
            }
        }
    }
}

QString PivotTable::dataCaption(int dataField) const
{
    if (m_dataFields.empty())
        return tr("Count");
    const QString label = m_dataFields[dataField]->label();
    switch (m_summaries[dataField]) {
    case PivotSummary::Sum:
        return label;
    case PivotSummary::Count:
        return tr("Count of %1").arg(label);
    case PivotSummary::Average:
        return tr("Average of %1").arg(label);
    case PivotSummary::Min:
        return tr("Min of %1").arg(label);
    case PivotSummary::Max:
        return tr("Max of %1").arg(label);
    }
    return label;
}

// Must agree with what value() returns, as PivotView makes its result fields from it. A sum of
// Integer widens to BigInt, since many small numbers can exceed the smaller type.
FieldType PivotTable::dataType(int dataField) const
{
    if (m_dataFields.empty())
        return FieldType::BigInt;
    const FieldType type = m_dataFields[dataField]->type();
    switch (m_summaries[dataField]) {
    case PivotSummary::Count:
        return FieldType::BigInt;
    case PivotSummary::Sum:
        return type == FieldType::Integer ? FieldType::BigInt : type;
    case PivotSummary::Average:
        return type == FieldType::Double ? FieldType::Double : FieldType::Decimal;
    case PivotSummary::Min:
    case PivotSummary::Max:
        break;
    }
    return type;
}

// An average gets two places more than the field, the same two that value() rounds to: amounts
// with 2 places average with 4. Without data fields dataType() is BigInt, so the empty list is
// never indexed.
int PivotTable::dataScale(int dataField) const
{
    if (dataType(dataField) != FieldType::Decimal)
        return 0;
    const int scale = m_dataFields[dataField]->scale();
    return summary(dataField) == PivotSummary::Average ? scale + 2 : scale;
}

// `row` and `column` are places in the headers. A pair that no record reached has no cell and
// gives null. Where records exist but all their cells are null, a count gives 0 and the other
// summaries null.
Value PivotTable::value(int row, int column, int dataField) const
{
    const auto found = m_cellIndex.find(pairKey(m_rows[row].node, m_columns[column].node));
    if (found == m_cellIndex.end())
        return {};
    const Summary& summary = m_cells[found->second + dataField];
    if (m_dataFields.empty() || m_summaries[dataField] == PivotSummary::Count)
        return summary.count;
    if (!summary.count)
        return {};
    const Field& field = *m_dataFields[dataField];
    const bool real = field.type() == FieldType::Double;
    switch (m_summaries[dataField]) {
    case PivotSummary::Sum:
        if (real)
            return summary.real;
        if (field.type() == FieldType::Decimal)
            return Decimal::fromUnits(summary.sum, field.scale());
        return qint64(summary.sum);
    case PivotSummary::Average:
        if (real)
            return summary.real / double(summary.count);
        // The count covers only cells that were not null. 10.00 over 3 cells gives 3.3333 for a
        // field with 2 decimals.
        return (Decimal::fromUnits(summary.sum, field.scale()) / Decimal(summary.count)).rounded(field.scale() + 2);
    case PivotSummary::Min:
        return real ? Value(summary.realMinimum) : decodeCell(summary.minimum, field.type(), field.scale());
    case PivotSummary::Max:
        return real ? Value(summary.realMaximum) : decodeCell(summary.maximum, field.type(), field.scale());
    case PivotSummary::Count:
        break;
    }
    return summary.count;
}

// Goes through all records kept and tests each one's two leaves against the ranges of the two
// nodes, so a total finds the records of every leaf under it. Hidden records are not among them.
std::vector<RowId> PivotTable::records(int row, int column) const
{
    const int rowNode = m_rows[row].node;
    const int columnNode = m_columns[column].node;
    std::vector<RowId> found;
    for (size_t each = 0; each < m_records.size(); ++each) {
        if (m_rowAxis->covers(rowNode, m_recordRow[each]) && m_columnAxis->covers(columnNode, m_recordColumn[each]))
            found.push_back(m_records[each]);
    }
    return found;
}

QStringList PivotTable::groupTexts(const DataSet& data, std::span<const RowId> records, const PivotField& field)
{
    if (!data.hasField(field.name))
        return {};
    Dimension dimension(data, data.field(field.name), field, false);
    for (const RowId id : records)
        dimension.groupOf(id);
    const std::vector<int> rank = dimension.ranks();
    QStringList texts(static_cast<qsizetype>(rank.size()));
    for (size_t group = 0; group < rank.size(); ++group)
        texts[rank[group]] = dimension.groups[group].text;
    return texts;
}

// Names and short dates follow the default QLocale. Dimension::add() looks this text up among the
// hidden values, so changing how it reads also changes which stored hidden values still match.
QString PivotTable::dateGroupText(const QDate& date, PivotDateGroup group)
{
    const QLocale locale;
    const int quarter = (date.month() + 2) / 3;
    switch (group) {
    case PivotDateGroup::Year:
        return QString::number(date.year());
    case PivotDateGroup::Quarter:
        return tr("Quarter %1").arg(quarter);
    case PivotDateGroup::Month:
        return locale.standaloneMonthName(date.month());
    case PivotDateGroup::YearQuarter:
        return tr("Quarter %1 %2").arg(quarter).arg(date.year());
    case PivotDateGroup::YearMonth:
        return locale.standaloneMonthName(date.month()) + ' ' + QString::number(date.year());
    case PivotDateGroup::Weekday:
        return locale.standaloneDayName(date.dayOfWeek());
    case PivotDateGroup::Day:
    case PivotDateGroup::Value:
        break;
    }
    return locale.toString(date, QLocale::ShortFormat);
}

} // namespace quenley
