#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QStringList>

#include <vector>

namespace quenley {

/// Where a field of a pivot stands. Fields of the filter area only narrow the rows; a field of any area may leave
/// some of its values out.
enum class PivotArea { None, Filter, Row, Column, Data };

enum class PivotSummary { Sum, Count, Average, Min, Max };

/// How the values of a date are grouped on an axis.
enum class PivotDateGroup { Value, Year, Quarter, Month, YearQuarter, YearMonth, Day, Weekday };

struct PivotField
{
    QString name; ///< of the data set's field
    PivotArea area = PivotArea::None;
    PivotSummary summary = PivotSummary::Sum;
    PivotDateGroup dateGroup = PivotDateGroup::Value;
    QStringList hiddenValues; ///< the texts of the groups that are left out; an empty text is the empty group
    /// The prefilter's condition on the field's values, as typed into a grid's filter row: "> 1000", "like A%".
    QString condition;

    bool operator==(const PivotField&) const = default;
};

/// The arrangement of a pivot. The order of the fields within an area is their order here.
struct PivotLayout
{
    Q_DECLARE_TR_FUNCTIONS(PivotLayout)

public:
    std::vector<PivotField> fields;
    bool filterAreaShown = true;
    /// Whether the records pass the fields' conditions before they are summarised.
    bool prefilterEnabled = true;

    /// In their order.
    std::vector<const PivotField*> in(PivotArea area) const;
    /// Null for a name that it does not hold.
    PivotField* find(const QString& name);
    const PivotField* find(const QString& name) const;
    /// Puts the field at `position` among those of `area` (at the end when beyond), adding it when missing.
    void move(const QString& name, PivotArea area, int position = -1);

    /// Our own stored form: JSON, with the names of the enumerations.
    QByteArray toBytes() const;
    /// Throws Error for bytes that are not such a layout.
    static PivotLayout fromBytes(const QByteArray& bytes);

    bool operator==(const PivotLayout&) const = default;
};

} // namespace quenley
