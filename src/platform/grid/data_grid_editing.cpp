// The part of DataGrid that changes records.

#include "platform/data/errors.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/export/delimited_text.h"
#include "platform/grid/input/cell_editor.h"
#include "platform/grid/model/grid_selection.h"
#include "platform/grid/view/grid_view.h"
#include "platform/system/error.h"
#include "platform/widgets/editors/editor.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/messages.h"

#include <QClipboard>
#include <QGuiApplication>

namespace quenley {
namespace {

bool isCheckBox(const CellInput& input)
{
    return Editor::kindFor(input.field, input.editor) == EditorKind::Check;
}

/// Text that was pasted or typed for a whole selection, as a value of the column.
Value fromText(const CellInput& input, const QString& text)
{
    // A check box column accepts both words of checkText() in any letter case. Other text, like
    // the text of other columns, goes to the field's parser.
    for (const bool checked : {true, false}) {
        if (isCheckBox(input) && text.compare(GridColumn::checkText(checked), Qt::CaseInsensitive) == 0)
            return checked;
    }
    return input.field.parse(text);
}

/// Runs one of many steps; its refusal is noted instead of ending the others.
bool attempt(QStringList& refusals, const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const Abort&) {
        // An Abort adds no message but still returns false, so the caller can cancel the record.
        // Exceptions other than Abort and Error end the whole run.
        return false;
    } catch (const Error& error) {
        refusals << error.message();
        return false;
    }
}

void reportRefusals(QStringList refusals)
{
    constexpr int kMostShown = 5;
    refusals.removeDuplicates();
    if (!refusals.isEmpty())
        showWarning(DataGrid::tr("Some values were not stored:") + "\n\n" + refusals.mid(0, kMostShown).join(u'\n'));
}

} // namespace

bool DataGrid::allows(GridOperation operation) const
{
    return m_model->operations().testFlag(operation);
}

bool DataGrid::canEdit(RowId id, const GridColumn& column) const
{
    if (!m_model->isOpen() || id == kNoRow || column.isReadOnly())
        return false;
    // A column with its own input function is judged by the options and by what that function
    // returns. Neither the source's canWrite() nor the canEdit handler is asked.
    if (column.spec().input)
        return options().operations.testFlag(GridOperation::Update) && column.spec().input(dataSet()->row(id));
    if (!column.field())
        return false;
    // A record still being inserted needs the Insert right instead of Update. A grid with Insert
    // alone thus lets the user fill in a new record, but not change it once it is posted.
    const bool isNew = dataSet()->state() == DataSet::State::Insert && id == dataSet()->currentId();
    if (!allows(isNew ? GridOperation::Insert : GridOperation::Update) ||
        !m_model->source()->canWrite(column.fieldIndex()))
        return false;
    const auto& rule = m_model->handlers().canEdit;
    // Only a tree with a rule needs the row lookup. Elsewhere, or when the record has no row at
    // present, the rule gets a bare GridRow built from the id.
    const int row = rule && m_model->isTree() ? m_model->rowOf(id) : -1;
    return !rule || rule(m_model->cell(row < 0 ? GridRow{id} : m_model->rows()[row], column));
}

bool DataGrid::offersButton(RowId id, const GridColumn& column) const
{
    // In a list that edits nothing the button is a command of the record, as the clients' call.
    return column.spec().button && (column.isReadOnly() || !allows(GridOperation::Update) || canEdit(id, column));
}

bool DataGrid::dropsDown(const GridColumn& column) const
{
    if (column.spec().button || options().rowSelect || !(options().autoEdit || dataSet()->isEditing()))
        return false;
    const std::optional<CellInput> input = inputFor(column);
    const EditorKind kind = input ? Editor::kindFor(input->field, input->editor) : EditorKind::Check;
    return kind == EditorKind::Combo || kind == EditorKind::Lookup;
}

bool DataGrid::canEditCurrentRecord() const
{
    if (!allows(GridOperation::Update) || !current())
        return false;
    const RowId id = current().id();
    return std::ranges::any_of(columns().visible(), [&](const GridColumn* column) { return canEdit(id, *column); });
}

bool DataGrid::canToggle(RowId id, const GridColumn& column) const
{
    // As toggleCell, and a handler of clicks may toggle the box itself.
    if (m_model->handlers().click)
        return true;
    const int checkField = m_model->isOpen() ? dataSet()->fieldIndex(column.spec().checkField) : -1;
    if (checkField >= 0)
        return allows(GridOperation::Update) && m_model->source()->canWrite(checkField);
    return canEdit(id, column);
}

std::optional<CellInput> DataGrid::inputFor(const GridColumn& column) const
{
    const RowId id = m_model->isOpen() ? dataSet()->currentId() : kNoRow;
    if (!canEdit(id, column))
        return {};
    if (column.spec().input)
        return column.spec().input(dataSet()->row(id));
    return column.inputFor(column.value(id),
                           std::bind_front(&GridSource::write, m_model->source(), column.fieldIndex()));
}

bool DataGrid::holdsUntouchedNewRecord() const
{
    return m_model->isOpen() && dataSet()->isUntouchedNew();
}

void DataGrid::leaveRecord()
{
    // The editor goes first because its text may be what makes a new record worth storing. A new
    // record nobody touched is then cancelled instead of posted, which leaves no empty record
    // behind.
    commitEditor();
    if (holdsUntouchedNewRecord())
        dataSet()->cancel();
    else
        postRecord();
}

void DataGrid::postRecord()
{
    try {
        dataSet()->post();
    } catch (const ValidationError& refusal) {
        if (GridColumn* offending = columns().find(refusal.fieldNames().value(0));
            offending && offending->isVisible()) {
            // Set directly, since setCurrentColumn() would commit and, with postOnNextColumn, post
            // the refused record again.
            m_currentColumn = offending;
            m_view->scrollToCurrent();
        }
        // Passed on so that a caller such as moveToRow() stops before it leaves the record.
        throw;
    }
}

void DataGrid::startRecord(void (DataSet::*start)())
{
    if (!allows(GridOperation::Insert))
        return;
    leaveRecord();
    m_selection->clear();
    (dataSet()->*start)();
    // Asked after start(), since canEdit() applies the Insert right only once the data set is in
    // its Insert state. If no visible column can be edited, the current column stays as it was.
    const auto isEditable = [this](const GridColumn* column) { return canEdit(dataSet()->currentId(), *column); };
    if (const auto first = std::ranges::find_if(columns().visible(), isEditable); first != columns().visible().end())
        m_currentColumn = *first;
    m_model->reveal(dataSet()->currentId());
    m_view->scrollToCurrent();
    m_view->setFocus();
}

void DataGrid::appendRecord()
{
    startRecord(&DataSet::append);
}

void DataGrid::insertRecord()
{
    startRecord(&DataSet::insert);
}

std::vector<Row> DataGrid::recordsToRemove() const
{
    // With a current record, a rectangle of cells spanning three records still means that one
    // record alone.
    return m_selection->kind() == GridSelectionKind::Rectangle && current() ? std::vector{current()} : selectedRows();
}

bool DataGrid::canRemoveRecords() const
{
    if (!allows(GridOperation::Delete) || !current())
        return false;
    const auto& rule = m_model->handlers().canRemove;
    return !rule || std::ranges::all_of(recordsToRemove(), rule);
}

void DataGrid::removeSelectedRecords()
{
    if (!allows(GridOperation::Delete))
        return;
    const std::vector<Row> rows = recordsToRemove();
    if (const auto& rule = m_model->handlers().canRemove; rule && !std::ranges::all_of(rows, rule))
        return;
    const QString question = rows.size() == 1 ? tr("Delete record?") : tr("Delete all selected records?");
    if (rows.empty() || (options().confirmDelete && !confirm(question)))
        return;

    const bool dropsCurrent = std::ranges::count(rows, dataSet()->currentId(), &Row::id) > 0;
    // Taken before anything is removed, because the position is lost with the record.
    // moveToRecord() later puts the cursor on whatever then stands there.
    const int index = m_model->recordIndexOf(dataSet()->currentId());
    // Pending changes are dropped if their record is going anyway, otherwise stored first. If that
    // post is refused, it throws and nothing is removed.
    dropsCurrent ? cancel() : post();
    {
        const DataSet::Batch batch(*dataSet());
        for (const Row& row : rows) {
            if (dataSet()->positionOf(row.id()) >= 0)
                dataSet()->remove(row.id());
        }
    }
    m_selection->clear();
    if (dropsCurrent)
        moveToRecord(index);
    announceCurrent();
}

void DataGrid::editCell()
{
    if (!m_view->cellEditor().open() && currentColumn())
        toggleCell(*currentColumn());
}

void DataGrid::commitEditor()
{
    m_view->cellEditor().commit();
}

void DataGrid::post()
{
    commitEditor();
    // Tested after the commit, as the committed text may be what put the data set into editing.
    if (!m_model->isOpen() || !dataSet()->isEditing())
        return;
    leaveRecord();
    // Has settle() reveal and scroll to the record, which its new values may have sorted
    // elsewhere.
    m_cursorMoved = true;
}

void DataGrid::cancel()
{
    m_view->cellEditor().discard();
    if (m_model->isOpen())
        dataSet()->cancel();
}

void DataGrid::writeCell(const GridColumn& column, const Value& value)
{
    // A column that cannot be edited is passed over without a refusal. Text is converted for the
    // column; values of other types are written as given.
    if (const std::optional<CellInput> input = inputFor(column))
        input->write(value.type() == FieldType::String ? fromText(*input, value.toString()) : value);
}

bool DataGrid::toggleCell(const GridColumn& column)
{
    if (!current() || (!options().autoEdit && !dataSet()->isEditing()))
        return false;
    // A value still in the editor must reach the record before the box is read and inverted.
    commitEditor();
    const int checkField = dataSet()->fieldIndex(column.spec().checkField);
    if (checkField >= 0) {
        if (!allows(GridOperation::Update) || !m_model->source()->canWrite(checkField))
            return false;
        m_model->source()->write(checkField, !(*dataSet())[checkField].toBool());
    } else if (const std::optional<CellInput> input = inputFor(column); input && isCheckBox(*input)) {
        input->write(!input->value.toBool());
    } else {
        return false;
    }
    // A check field is posted at once even without postAtOnce; other boxes wait for a later post.
    if (column.spec().postAtOnce || checkField >= 0)
        post();
    return true;
}

QStringList DataGrid::setSelectionValue(const Value& value)
{
    QStringList refusals;
    if (!allows(GridOperation::Update))
        return refusals;
    visitSelection([&](const GridColumns::List& selected) {
        for (const GridColumn* column : selected) {
            attempt(refusals, [&] { writeCell(*column, value); });
        }
        // With a selection, each record is posted before the next is visited. If that is refused,
        // the record loses even the values its cells accepted, and the other records go on.
        // Without a selection the one cell is not posted here.
        if (!m_selection->isEmpty() && !attempt(refusals, [this] { dataSet()->post(); }))
            dataSet()->cancel();
    });
    return refusals;
}

void DataGrid::fillSelection(const Value& value)
{
    reportRefusals(setSelectionValue(value));
}

bool DataGrid::askSelectionValue()
{
    const std::optional<QString> text = askText(tr("Set value to selection"), tr("Value"));
    if (text)
        fillSelection(*text);
    return text.has_value();
}

void DataGrid::copy()
{
    copyBlock(selectedBlock());
}

void DataGrid::copyAll()
{
    copyBlock({m_model->records(), columns().visible()});
}

void DataGrid::copyBlock(const GridBlock& block)
{
    QStringList lines;
    for (RowId id : block.records) {
        QStringList cells;
        for (const GridColumn* column : block.columns)
            cells << column->editText(id);
        lines << delimitedLine(cells, {});
    }
    // A single cell goes out without a line break, so it can be pasted into the middle of a text.
    // Two records become two lines, each ending in a break.
    const bool oneCell = block.records.size() == 1 && block.columns.size() == 1;
    if (!lines.isEmpty())
        QGuiApplication::clipboard()->setText(oneCell ? lines[0] : lines.join("\r\n") + "\r\n");
}

void DataGrid::cut()
{
    copy();
    deleteSelection();
}

void DataGrid::deleteSelection()
{
    const GridSelectionKind kind = m_selection->kind();
    const bool wholeRecords = kind == GridSelectionKind::Records || kind == GridSelectionKind::All;
    // Under rowSelect the focused row counts as a whole record. Otherwise a rectangle, columns or
    // a lone focused cell only have their values emptied.
    if (wholeRecords || (kind == GridSelectionKind::None && options().rowSelect))
        removeSelectedRecords();
    else
        fillSelection({});
}

void DataGrid::paste()
{
    const QList<QStringList> lines = parseDelimited(QGuiApplication::clipboard()->text());
    if (lines.isEmpty() || !(allows(GridOperation::Update) || allows(GridOperation::Insert)))
        return;
    // One pasted cell is written to the whole selection, not just to its first cell.
    if (lines.size() == 1 && lines[0].size() == 1 && current())
        return fillSelection(lines[0][0]);

    commitEditor();
    const GridBlock block = selectedBlock();
    const GridColumns::List targets = columns().visible();
    const int firstColumn = columns().visibleIndexOf(block.columns.empty() ? currentColumn() : block.columns.front());
    // A copy, because a post may rearrange the model's own list while next still counts through
    // this one.
    const std::vector<RowId> records = m_model->records();
    // With ten records and a block starting at index 8, three lines go to records 8 and 9 and, if
    // Insert is allowed, to one appended record; otherwise the third is dropped.
    size_t next = block.records.empty() ? records.size() : m_model->recordIndexOf(block.records.front());

    DataSet& data = *dataSet();
    QStringList refusals;
    {
        const DataSet::Batch batch(data);
        for (const QStringList& cells : lines) {
            if (next < records.size())
                data.moveTo(records[next++]);
            else if (allows(GridOperation::Insert))
                data.append();
            else
                break;
            for (int cell = 0; cell < cells.size() && firstColumn + cell < std::ssize(targets); ++cell)
                attempt(refusals, [&] { writeCell(*targets[firstColumn + cell], cells[cell]); });
            // A refused cell is noted and the rest of its line still written. A refused post
            // cancels that record, and the next line goes on.
            if (!attempt(refusals, [&] { data.post(); }))
                data.cancel();
        }
    }
    reportRefusals(refusals);
}

} // namespace quenley
