/*
 * Opens one editor over the grid's current cell, carries its value to the record and closes it
 * again. open() asks the grid for the cell's input, createEditor() builds the widget and watch()
 * ties it to the data set. Changes the editor reports go through store(), which writes only a
 * value that differs from m_stored; commit() confirms, stores and closes, while discard() closes
 * without storing. m_widget tells whether an editor is open, and m_storing marks a write under
 * way, so that its own signals are not taken for a change from outside. The event filter turns
 * lost focus and the leaving keys into these calls.
 */
#include "platform/grid/input/cell_editor.h"

#include "platform/data/errors.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/input/grid_keyboard.h"
#include "platform/grid/view/grid_view.h"
#include "platform/widgets/editors/editor.h"
#include "platform/widgets/editors/list_button.h"
#include "platform/widgets/guard.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QStyleOptionComboBox>

namespace quenley {
namespace {

constexpr int kMemoLines = 4;
constexpr int kLeastWidth = 60;

} // namespace

CellEditor::CellEditor(GridView& view) : m_view(view), m_grid(view.grid())
{
    // m_column is a plain pointer and m_record a row's id, so the editor closes when the rows are
    // reloaded or its column goes.
    connect(&m_grid.model(), &GridModel::reloaded, this, &CellEditor::discard);
    connect(&m_grid.columns(), &GridColumns::aboutToRemove, this, [this](const GridColumn* column) {
        if (column == m_column)
            discard();
    });
}

bool CellEditor::open()
{
    if (isOpen())
        return true;
    if (m_grid.model().records().empty())
        m_grid.appendRecord();
    GridColumn* column = m_grid.currentColumn();
    std::optional<CellInput> input = column && m_grid.current() ? m_grid.inputFor(*column) : std::nullopt;
    // A cell without input counts as Check, so it is turned away together with the kinds that get
    // no editor here.
    const EditorKind kind = input ? Editor::kindFor(input->field, input->editor) : EditorKind::Check;
    if (kind == EditorKind::Check || kind == EditorKind::Picture)
        return false;

    // This comes before watch(), which remembers whether the data set is editing and closes the
    // editor once that changes.
    if (!column->spec().input)
        m_grid.model().source()->edit();
    createEditor(*column, std::move(*input));
    watch(*m_grid.dataSet());
    m_view.scrollToCurrent();
    m_widget->show();
    m_widget->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(m_widget))
        line->selectAll();
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(m_widget))
        memo->selectAll();
    return true;
}

void CellEditor::createEditor(GridColumn& column, CellInput input)
{
    // A string field of size 256 becomes a memo in a grid that wraps text; one of 255 keeps its
    // own kind.
    const bool isLongText = input.field.type() == FieldType::String && input.field.size() > 255;
    if (isLongText && m_grid.options().wrapText && !input.field.hasOwnText())
        input.editor.kind = EditorKind::Memo;
    input.editor.inPlace = true;
    m_column = &column;
    m_record = m_grid.current().id();
    m_stored = input.value;
    m_write = std::move(input.write);
    m_editor = &Editor::create(input.field, input.editor, m_view.viewport());
    m_widget = &m_editor->widget();
    m_editor->setValue(m_stored);
    // Added after the first setValue(), so that filling the editor does not count as a change by
    // the user.
    m_editor->changed.add(this, [this] { store(); });
    m_widget->installEventFilter(this);
}

void CellEditor::watch(DataSet& dataSet)
{
    // A closed editor's widget lives on until its deferred deletion, so the captured pointer is
    // compared to keep its old handlers from acting on a newer editor.
    const auto follow = [this, &dataSet, widget = m_widget.data(), wasEditing = dataSet.isEditing()] {
        if (m_widget != widget || m_storing)
            return;
        if (dataSet.currentId() != m_record || dataSet.isEditing() != wasEditing) {
            discard();
        } else if (const Value now = m_column->value(m_record); now != m_stored && !m_column->spec().input) {
            // m_stored is set first: if setValue() reports a change, store() finds equal values
            // and writes nothing back.
            m_stored = now;
            m_editor->setValue(now);
        }
    };
    connect(&dataSet, &DataSet::currentValueChanged, m_widget, guarded(follow));
    connect(&dataSet, &DataSet::stateChanged, m_widget, guarded(follow));
    dataSet.collectEdits.add(m_widget, [this, widget = m_widget.data()] {
        if (m_widget == widget)
            commit();
    });
}

bool CellEditor::openWith(const QKeyEvent& key)
{
    if (!open())
        return false;
    // open() has selected the whole text, so a typed character replaces the old value.
    QKeyEvent again(key.type(), key.key(), key.modifiers(), key.text());
    QApplication::sendEvent(m_widget, &again);
    return true;
}

bool CellEditor::openAt(QPoint point)
{
    if (!open())
        return false;
    // The point can be mapped into the widget only once it lies over its cell.
    place();
    const QPoint inside = m_widget->mapFrom(m_view.viewport(), point);
    bool onArrow = opensList(m_widget->childAt(inside));
    if (auto* combo = qobject_cast<QComboBox*>(m_widget)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        onArrow = combo->style()->hitTestComplexControl(QStyle::CC_ComboBox, &option, inside, combo) ==
                  QStyle::SC_ComboBoxArrow;
    }
    if (onArrow)
        m_editor->dropDown();
    return true;
}

void CellEditor::dropDown()
{
    if (open())
        m_editor->dropDown();
}

void CellEditor::store()
{
    if (!isOpen() || m_storing)
        return;
    const Value value = m_editor->value();
    if (value == m_stored)
        return;
    {
        // The flag is reset even if the write throws; m_stored then keeps the old value, and the
        // next store() tries again.
        const QScopedValueRollback storing(m_storing, true);
        m_write(value);
    }
    m_stored = value;
    if (isOpen() && m_column->spec().postAtOnce) {
        discard();
        m_grid.post();
    }
}

void CellEditor::commit()
{
    if (!isOpen() || m_storing)
        return;
    try {
        m_editor->confirm();
        store();
    } catch (...) {
        if (isOpen() && m_view.hasFocus())
            m_widget->setFocus();
        throw;
    }
    discard();
}

void CellEditor::discard()
{
    // m_widget is cleared and the filter removed before the focus moves, so that the FocusOut this
    // causes does not commit. The deletion is deferred because a key handled inside the widget's
    // own event can lead here.
    const QPointer<QWidget> widget = std::exchange(m_widget, nullptr);
    if (!widget)
        return;
    m_column = nullptr;
    widget->removeEventFilter(this);
    if (widget->isAncestorOf(m_view.window()->focusWidget()))
        m_view.setFocus();
    widget->hide();
    m_view.viewport()->update();
    widget->deleteLater();
}

bool CellEditor::isMultiLine() const
{
    return qobject_cast<QPlainTextEdit*>(m_widget) != nullptr;
}

void CellEditor::place()
{
    if (!isOpen())
        return;
    const GridModel& model = m_grid.model();
    const GridGeometry& places = m_view.places();
    const int row = model.rowOf(m_record);
    const int column = model.columns().visibleIndexOf(m_column);
    QRect cell = places.cellRect(row, column);
    // Out of sight, the editor is moved beyond the corner, not hidden, since hiding would cost it
    // the focus: one of 80 by 20 goes to -80, -20.
    if (cell.isEmpty() || !cell.intersects(places.paneOf(column, cell)))
        return m_widget->move(-m_widget->width(), -m_widget->height());

    if (column == 0 && model.isTree())
        cell.setLeft(places.parts(model.rows()[row], 0, {}, cell).text.left() - grid_metrics::kGap);
    cell = (cell & places.paneOf(column, cell)).adjusted(1, 1, -2, -2);
    // A date or a time keeps to its column unless the column is too narrow to show the widest one whole.
    const bool showsDate = isTemporal(m_editor->field().type());
    // A column 40 pixels wide still gets an editor of at least 60, or of the widget's least width
    // for a date.
    cell.setWidth(std::max(cell.width(), showsDate ? m_widget->minimumSizeHint().width() : kLeastWidth));
    // With a line spacing of 16, a memo is at least 4 * 16 + 12 = 76 high; another editor in a
    // tall row stays within 8 pixels of a plain row's height.
    cell.setHeight(isMultiLine() ? std::max(cell.height(), kMemoLines * m_view.fontMetrics().lineSpacing() + 12)
                                 : std::min(cell.height(), places.plainRowHeight() + 8));
    cell.moveBottom(std::min(cell.bottom(), m_view.viewport()->height() - 1));
    cell.moveRight(std::min(cell.right(), m_view.viewport()->width() - 1));
    m_widget->setGeometry(m_view.mirrored(cell));
    m_view.viewport()->update();
}

bool CellEditor::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && !ownsFocus())
            commitOnLeaving();
    } else if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override has Qt deliver the key here as a key press instead of running a
        // shortcut; with Ctrl alone it is left to the shortcuts.
        if (const auto* key = static_cast<QKeyEvent*>(event); key->key() == Qt::Key_Escape || isEnter(*key))
            event->setAccepted(key->modifiers() != Qt::ControlModifier);
    } else if (event->type() == QEvent::KeyPress && !QApplication::activePopupWidget()) {
        return guardOr(true, [&] { return handleKey(*static_cast<QKeyEvent*>(event)); });
    }
    return false;
}

bool CellEditor::ownsFocus() const
{
    // A list that the editor drops down is a window of its own, which takes the focus once it is shown.
    for (const QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (widget == m_widget)
            return true;
    }
    return false;
}

void CellEditor::commitOnLeaving()
{
    // No dialog may open in the middle of a change of focus.
    m_view.quietly([this] {
        try {
            m_editor->confirm();
            store();
            // If the focus left during a write, store() has returned at once, and the editor must
            // stay until that write is done.
            if (!m_storing)
                discard();
        } catch (const ValidationError&) {
            // The editor stays, marked; whatever needs the value next will refuse it aloud.
        }
    });
}

bool CellEditor::handleKey(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (key.key() == Qt::Key_Escape) {
        discard();
        // Only an existing record without changes leaves the edit state; values already entered in
        // its other cells are kept.
        if (m_grid.dataSet()->state() == DataSet::State::Edit && !m_grid.dataSet()->isModified())
            m_grid.cancel();
    } else if (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) {
        // A refused value throws here, so the cursor does not move on.
        commit();
        m_view.keyboard().tab(key.key() == Qt::Key_Tab);
    } else if (isEnter(key) && modifiers != Qt::NoModifier && isMultiLine()) {
        static_cast<QPlainTextEdit*>(m_widget.data())->insertPlainText("\n");
    } else if (isEnter(key) && modifiers == Qt::NoModifier) {
        commit();
        // The record is posted when Enter does not act as Tab, or when tab() returns false.
        if (!m_grid.options().enterAsTab || !m_view.keyboard().tab(true))
            m_grid.post();
    } else if ((key.key() == Qt::Key_Up || key.key() == Qt::Key_Down) && modifiers == Qt::NoModifier &&
               !isMultiLine()) {
        commit();
        m_view.keyboard().handle(key);
    } else {
        return false;
    }
    return true;
}

} // namespace quenley
