/*
 * Keeps a pivot's fields in one flat list, where the area is a value of the field and the order
 * within an area follows from the list. Listing, finding and moving fields all work on that list.
 * toBytes() and fromBytes() convert it to compact JSON and back, with enumerations written as
 * names.
 */
#include "platform/grid/pivot/pivot_layout.h"

#include "platform/system/error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>

namespace quenley {
namespace {

// The index of a name is the value of its enumerator, so these arrays must keep the order of the
// enumerations: "row" at index 2 is PivotArea::Row. Changing a name makes layouts stored with the
// old one fail to load.
constexpr std::array kAreas{"none", "filter", "row", "column", "data"};
constexpr std::array kSummaries{"sum", "count", "average", "min", "max"};
constexpr std::array kDateGroups{"value", "year", "quarter", "month", "yearQuarter", "yearMonth", "day", "weekday"};

template <typename Enum, size_t Size>
QString nameOf(const std::array<const char*, Size>& names, Enum value)
{
    return QString::fromLatin1(names[static_cast<size_t>(value)]);
}

template <typename Enum, size_t Size>
Enum valueOf(const std::array<const char*, Size>& names, const QJsonValue& text, Enum fallback)
{
    // Only a missing key gets the fallback. A value that is present but not a string reads as
    // empty text, matches no name and ends in the error.
    if (text.isUndefined())
        return fallback;
    for (size_t index = 0; index < Size; ++index) {
        if (text.toString() == QLatin1String(names[index]))
            return static_cast<Enum>(index);
    }
    throw Error(
        PivotLayout::tr("The stored layout of the analysis names an unknown setting \"%1\".").arg(text.toString()));
}

} // namespace

// The pointers lead into `fields` and are valid only until that vector is changed, for instance by
// move().
std::vector<const PivotField*> PivotLayout::in(PivotArea area) const
{
    std::vector<const PivotField*> found;
    for (const PivotField& field : fields) {
        if (field.area == area)
            found.push_back(&field);
    }
    return found;
}

PivotField* PivotLayout::find(const QString& name)
{
    const auto found = std::ranges::find(fields, name, &PivotField::name);
    return found == fields.end() ? nullptr : &*found;
}

const PivotField* PivotLayout::find(const QString& name) const
{
    return const_cast<PivotLayout*>(this)->find(name);
}

void PivotLayout::move(const QString& name, PivotArea area, int position)
{
    // The field is copied out before it is erased, so it keeps its summary, conditions and hidden
    // values. An unknown name goes on with the defaults.
    PivotField field{name};
    if (const auto found = std::ranges::find(fields, name, &PivotField::name); found != fields.end()) {
        field = *found;
        fields.erase(found);
    }
    field.area = area;
    // The place in the whole list that puts it at `position` among the fields of its area.
    auto at = fields.end();
    // Counts without the moved field, which is already erased. Moving B to row position 1 in A
    // (row), B (column), C (row) passes A as 0, stops at C as 1 and gives A, B, C. The default of
    // -1 matches nothing, so the field goes to the end.
    int seen = 0;
    for (auto each = fields.begin(); each != fields.end(); ++each) {
        if (each->area == area && seen++ == position) {
            at = each;
            break;
        }
    }
    fields.insert(at, field);
}

QByteArray PivotLayout::toBytes() const
{
    QJsonArray list;
    for (const PivotField& field : fields) {
        QJsonObject object{{"name", field.name},
                           {"area", nameOf(kAreas, field.area)},
                           {"summary", nameOf(kSummaries, field.summary)},
                           {"dateGroup", nameOf(kDateGroups, field.dateGroup)}};
        // Empty lists and conditions are left out; fromBytes() reads the missing keys as empty
        // again.
        if (!field.hiddenValues.isEmpty())
            object.insert("hidden", QJsonArray::fromStringList(field.hiddenValues));
        if (!field.condition.isEmpty())
            object.insert("condition", field.condition);
        list.append(object);
    }
    return QJsonDocument(
               QJsonObject{
                   {"pivot", 1}, {"fields", list}, {"filterArea", filterAreaShown}, {"prefilter", prefilterEnabled}})
        .toJson(QJsonDocument::Compact);
}

PivotLayout PivotLayout::fromBytes(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    const QJsonObject root = document.object();
    // Bytes that do not parse give an empty root object, and a missing "pivot" reads as 0, so
    // other JSON is refused too.
    if (error.error != QJsonParseError::NoError || root.value("pivot").toInt() != 1)
        throw Error(tr("The stored layout of the analysis cannot be read."));

    PivotLayout layout;
    // A missing key counts as true, matching the default of the member.
    layout.filterAreaShown = root.value("filterArea").toBool(true);
    layout.prefilterEnabled = root.value("prefilter").toBool(true);
    for (const QJsonValue& each : root.value("fields").toArray()) {
        const QJsonObject object = each.toObject();
        PivotField field{object.value("name").toString()};
        // An entry that is not an object has no name either, and one such entry rejects the whole
        // layout.
        if (field.name.isEmpty())
            throw Error(tr("The stored layout of the analysis cannot be read."));
        field.area = valueOf(kAreas, object.value("area"), PivotArea::None);
        field.summary = valueOf(kSummaries, object.value("summary"), PivotSummary::Sum);
        field.dateGroup = valueOf(kDateGroups, object.value("dateGroup"), PivotDateGroup::Value);
        for (const QJsonValue& text : object.value("hidden").toArray())
            field.hiddenValues << text.toString();
        field.condition = object.value("condition").toString();
        layout.fields.push_back(field);
    }
    return layout;
}

} // namespace quenley
