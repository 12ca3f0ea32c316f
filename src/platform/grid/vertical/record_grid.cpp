/*
 * Turns declared rows into caption and value lines for the current record of one data set.
 * setRecord ties the rows to the data set and its signals; a change of the rows or a reset leads
 * to rebuild, which makes new lines only when the visible rows or their titles differ. The lines
 * hold functions, not values: these ask for the current record at every call, so a move to another
 * record needs no new lines.
 */
#include "platform/grid/vertical/record_grid.h"

#include "platform/system/error.h"
#include "platform/system/internal_error.h"
#include "platform/widgets/editors/color_editor.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/theme/icons.h"

namespace quenley {

RecordGrid::RecordGrid(const QString& name, QWidget* parent) : VerticalGrid(name, parent)
{
    connect(&m_rows, &GridColumns::changed, this, guarded([this] { rebuild(); }));
}

void RecordGrid::setRecord(DataSet& dataSet, std::vector<GridColumn> rows)
{
    if (m_record) {
        m_record->disconnect(this);
        m_record->collectEdits.remove(this);
        m_rows.clear();
    }
    m_record = &dataSet;
    for (GridColumn& row : rows)
        m_rows.add(std::move(row));

    const auto rebind = [this] {
        m_rows.bind(m_record);
        rebuild();
    };
    connect(&dataSet, &DataSet::reset, this, guarded(rebind));
    // A QPointer is already null when destroyed is emitted, so here rebind binds the rows to no
    // data set, and recordId gives kNoRow from then on.
    connect(&dataSet, &QObject::destroyed, this, guarded(rebind));
    connect(&dataSet, &DataSet::currentValueChanged, this, &DataGrid::refilter);
    // What was typed for one record must not reach the next.
    connect(&dataSet, &DataSet::currentChanged, this, guarded([this] { cancel(); }));
    dataSet.collectEdits.add(this, [this] { commitEditor(); });
    rebind();
}

GridColumn& RecordGrid::row(const QString& name)
{
    if (GridColumn* found = m_rows.find(name))
        return *found;
    throw InternalError(tr("The grid \"%1\" has no row \"%2\".").arg(objectName(), name));
}

RowId RecordGrid::recordId() const
{
    return m_record && m_record->isOpen() ? m_record->currentId() : kNoRow;
}

void RecordGrid::rebuild()
{
    decltype(m_shown) wanted;
    for (const GridColumn* row : m_rows.visible())
        wanted.append({row, row->title()});
    // The exchange copies `wanted`, which the loop below still needs, and returns the former list.
    // Titles are compared beside the pointers, as a column may be renamed in place.
    if (std::exchange(m_shown, wanted) == wanted)
        return refilter();

    std::vector<Line> top;
    for (const auto& [row, title] : wanted) {
        QStringList levels = title.split(u'|');
        const QString caption = levels.takeLast();
        std::vector<Line>* lines = &top;
        for (const QString& heading : levels) {
            // Only the line just before can be continued: "Hours|Plan" and "Hours|Total" share a
            // heading, but with "Note" between them "Hours" appears twice.
            if (lines->empty() || lines->back().text || lines->back().caption != heading)
                lines->push_back({heading});
            lines = &lines->back().lines;
        }
        lines->push_back(lineFor(*row, caption));
    }
    setLines(std::move(top));
}

RecordGrid::Line RecordGrid::lineFor(const GridColumn& row, const QString& caption)
{
    using Display = GridColumn::Display;
    const auto text = [this, &row] {
        // A check box has an empty text, not a missing function, which would make the line a
        // heading.
        return recordId() == kNoRow || row.display() == Display::CheckBox ? QString() : row.text(recordId());
    };
    const auto style = [this, &row] {
        CellStyle result = recordId() == kNoRow ? CellStyle() : row.style(recordId());
        if (recordId() != kNoRow && row.display() == Display::CheckBox)
            result.checked = row.value(recordId()).toBool();
        if (recordId() != kNoRow && row.display() == Display::Color)
            result.icon = colorSwatch(colorFromValue(row.value(recordId())));
        return result;
    };
    const auto input = [this, &row]() -> std::optional<CellInput> {
        if (recordId() == kNoRow || row.isReadOnly() || !row.field() || row.field()->isReadOnly() ||
            !(m_record->isEditing() || m_record->canEdit()))
            return {};
        return row.inputFor(row.value(recordId()), [this, &row](const Value& value) {
            m_record->set(row.fieldIndex(), value);
            if (row.spec().postAtOnce)
                m_record->post();
        });
    };
    return {caption, text, style, input};
}

} // namespace quenley
