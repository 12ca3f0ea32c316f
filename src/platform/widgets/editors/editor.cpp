/*
 * Carries a value between a widget, its user and an optional data set, and picks the editor class
 * for a field. Typing goes through userEdited(), which opens the edit and marks the editor dirty;
 * confirm() then reads the widget, store() keeps or writes the value, and finish() shows it and
 * fires changed. In the other direction the data set's signals reach followDataSet(). m_busy is
 * set while the editor itself updates the widget or the data set, so that the signals this causes
 * are not taken for an edit.
 */
#include "platform/widgets/editors/editor.h"

#include "platform/data/data_set.h"
#include "platform/data/errors.h"
#include "platform/widgets/actions/action.h"
#include "platform/widgets/editors/editors.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/theme/theme.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolTip>

namespace quenley {
namespace {

EditorFonts& currentFonts()
{
    static EditorFonts fonts;
    return fonts;
}

} // namespace

const EditorFonts& editorFonts()
{
    return currentFonts();
}

void setEditorFonts(const EditorFonts& fonts)
{
    currentFonts() = fonts;
    Theme::instance().formatsChanged();
}

/// Notices the moments at which the user confirms a value; also the context of the editor's connections.
class Editor::Watcher : public QObject
{
public:
    explicit Watcher(Editor& editor) : m_editor(editor) { editor.widget().installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (!m_editor.isDirty())
            return false;
        // Leaving the editor cannot be refused, so that confirmation is quiet. Enter is passed on
        // once confirm() succeeds and swallowed when it fails.
        if (event->type() == commitInputEvent() || leavesEditor(*event))
            m_editor.confirmQuietly();
        else if (isEnter(*event))
            return !guard([this] { m_editor.confirm(); });
        return false;
    }

private:
    bool leavesEditor(const QEvent& event) const
    {
        if (event.type() != QEvent::FocusOut || m_editor.options().inPlace)
            return false;
        // A context menu or a switch to another window takes the focus only for a while, so the
        // typed text stays unconfirmed.
        const Qt::FocusReason reason = static_cast<const QFocusEvent&>(event).reason();
        return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
    }

    bool isEnter(const QEvent& event) const
    {
        if (event.type() != QEvent::KeyPress || m_editor.options().inPlace ||
            !qobject_cast<QLineEdit*>(&m_editor.widget()))
            return false;
        const int key = static_cast<const QKeyEvent&>(event).key();
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    }

    Editor& m_editor;
};

EditorKind Editor::kindFor(const Field& field, const EditorOptions& options)
{
    if (options.kind != EditorKind::Automatic)
        return options.kind;
    // Lookup and choices come before the type: a Boolean field with choices gets a combo, not a
    // check box.
    if (!field.lookup().keyField.isEmpty())
        return EditorKind::Lookup;
    if (!field.choices().empty())
        return EditorKind::Combo;
    switch (field.type()) {
    case FieldType::Boolean:
        return EditorKind::Check;
    case FieldType::Memo:
        return EditorKind::Memo;
    case FieldType::Blob:
        return EditorKind::Picture;
    default:
        return EditorKind::Line;
    }
}

Editor& Editor::create(const Field& field, const EditorOptions& options, QWidget* parent)
{
    switch (kindFor(field, options)) {
    case EditorKind::Memo:
        return *new MemoEditor(field, options, parent);
    case EditorKind::Check:
        return *new CheckEditor(field, options, parent);
    case EditorKind::Combo:
        return *new ComboEditor(field, options, parent);
    case EditorKind::Radio:
        return *new RadioEditor(field, options, parent);
    case EditorKind::Flags:
        return *new FlagsEditor(field, options, parent);
    case EditorKind::Lookup:
        return *new LookupEditor(field, options, parent);
    case EditorKind::Color:
        return *new ColorEditor(field, options, parent);
    case EditorKind::Picture:
        return *new PictureEditor(field, options, parent);
    default:
        return *new LineEditor(field, options, parent);
    }
}

Editor* Editor::of(QWidget* widget)
{
    return dynamic_cast<Editor*>(widget);
}

// m_watcher is built last, as it uses m_widget, and so is destroyed first, which ends its
// connections while the other members still exist. showValue() is still pure here, so the first
// redisplay() is left to the subclass constructor, as in ColorEditor.
Editor::Editor(QWidget& widget, Field field, EditorOptions options)
    : m_widget(widget),
      m_field(std::move(field)),
      m_options(std::move(options)),
      m_watcher(std::make_unique<Watcher>(*this))
{
    widget.setObjectName(m_field.name());
    if (m_options.inPlace)
        widget.setAutoFillBackground(true);
    QObject::connect(&Theme::instance(), &Theme::changed, m_watcher.get(), guarded([this] { redisplay(); }));
}

Editor::~Editor() = default;

const Field& Editor::field() const
{
    return isBound() ? dataSet()->field(m_field.name()) : m_field;
}

void Editor::setField(Field field)
{
    m_field = std::move(field);
    redisplay();
}

Value Editor::value() const
{
    return m_dirty ? readValue() : m_value;
}

void Editor::setValue(const Value& value)
{
    m_value = value;
    m_dirty = false;
    markRefusal({});
    redisplay();
}

void Editor::enter(const Value& value)
{
    finish(store(value));
}

void Editor::bind(DataSet& dataSet, const QString& fieldName)
{
    if (DataSet* previous = this->dataSet())
        previous->collectEdits.remove(m_watcher.get());
    if (m_dataSet)
        m_dataSet->disconnect(m_watcher.get());
    m_dataSet = &dataSet;
    m_dirty = false;
    // Under another name only the label and the type are carried over; choices, range and the rest
    // of the old field are dropped.
    if (m_field.name() != fieldName)
        m_field = Field(fieldName, m_field.label(), m_field.type());

    QObject::connect(&dataSet, &DataSet::currentValueChanged, m_watcher.get(),
                     guarded([this](int changedField) { followDataSet(changedField); }));
    QObject::connect(&dataSet, &DataSet::stateChanged, m_watcher.get(), guarded([this] { followDataSet(-1); }));
    // The hook calls confirm() and not confirmQuietly(), so a refusal is thrown on to whoever
    // collects the edits.
    dataSet.collectEdits.add(m_watcher.get(), [this] { confirm(); });
    followDataSet(-1);
}

DataSet* Editor::dataSet() const
{
    return qobject_cast<DataSet*>(m_dataSet.data());
}

void Editor::setLocked(bool locked)
{
    const bool changes = std::exchange(m_options.locked, locked) != locked;
    redisplay();
    if (changes)
        lockChanged();
}

bool Editor::isLocked() const
{
    if (m_options.locked || field().isReadOnly())
        return true;
    const DataSet* data = dataSet();
    if (!data)
        return false;
    // A data set without the field locks the editor. Unless an edit is already open, an empty data
    // set is judged by canInsert() and one with rows by canEdit().
    return !isBound() || !(data->isEditing() || (data->isEmpty() ? data->canInsert() : data->canEdit()));
}

void Editor::confirm()
{
    if (!m_dirty || m_busy)
        return;
    bool differs = false;
    try {
        differs = store(readValue());
    } catch (const ValidationError& refusal) {
        markRefusal(refusal.message());
        throw;
    }
    finish(differs);
}

void Editor::userEdited()
{
    if (m_busy || !startEdit())
        return;
    m_dirty = true;
    markRefusal({});
    if (!m_options.immediate)
        return;
    // Stores without finish(), so the text is not reformatted under the caret and the editor stays
    // dirty. A later confirm() of the same value then does not fire changed again.
    guard([this] {
        try {
            if (store(readValue()))
                changed();
        } catch (const ValidationError&) {
            // The user is not done typing.
        }
    });
}

void Editor::userPicked()
{
    if (m_busy)
        return;
    // A handler of changed may delete the widget, so this is checked before the editor is used
    // again.
    const QPointer alive(&m_widget);
    const bool taken = guard([this] {
        // Read from the widget directly, as value() would return the old value while the editor is
        // not dirty.
        const Value picked = readValue();
        if (startEdit())
            enter(picked);
    });
    if (!taken && alive)
        redisplay();
}

std::optional<QFont> Editor::customFont() const
{
    return editorFonts().line;
}

void Editor::redisplay()
{
    if (m_dirty)
        return;
    const QScopedValueRollback busy(m_busy, true);
    const std::optional<QFont> font = m_options.inPlace ? std::nullopt : customFont();
    // An editor that loses its custom font gets QFont() to return to the inherited one; one that
    // never had any is left alone.
    if (std::exchange(m_hasCustomFont, font.has_value()) || font)
        m_widget.setFont(font.value_or(QFont()));
    showValue(m_value);
}

/// False, with the stored value shown again, when the data set refuses the edit.
bool Editor::startEdit()
{
    DataSet* data = dataSet();
    if (!data)
        return true;
    const bool started = !isLocked() && guard([&] {
        const QScopedValueRollback busy(m_busy, true);
        data->edit();
    });
    if (started) {
        m_row = data->currentId();
        m_value = (*data)[m_field.name()];
    } else {
        setValue(m_value);
    }
    return started;
}

/// Whether the value differs from the one before.
bool Editor::store(const Value& value)
{
    if (value == m_value)
        return false;
    if (!isBound()) {
        // Throws before m_value changes, so a refused value leaves the old one in place.
        m_field.validate(value);
        m_value = value;
        return true;
    }
    const QScopedValueRollback busy(m_busy, true);
    dataSet()->set(m_field.name(), value);
    // Read back, so the editor shows what the data set holds and not merely what was passed in.
    m_value = (*dataSet())[m_field.name()];
    return true;
}

void Editor::finish(bool differs)
{
    // Comes before changed(), so a handler that calls value() gets the stored value.
    setValue(m_value);
    if (differs)
        changed();
}

void Editor::followDataSet(int changedField)
{
    if (m_busy)
        return;
    const DataSet* data = dataSet();
    if (!isBound() || !data->isOpen()) {
        setValue({});
        return;
    }
    const int ownField = data->fieldIndex(m_field.name());
    // Typed text survives changes elsewhere in the same row during the edit. With the own field at
    // index 2, a change at 5 or the -1 of stateChanged keeps it, while a change at 2, another row
    // or the end of the edit replaces it.
    if (m_dirty && data->isEditing() && data->currentId() == m_row && changedField != ownField)
        return;
    m_row = data->currentId();
    setValue((*data)[ownField]);
}

// Called from the event filter, and Qt does not support exceptions that leave an event handler, so
// nothing is thrown on. The report waits for the event loop and is tied to qApp, so it appears
// even if the editor is gone by then.
void Editor::confirmQuietly()
{
    try {
        confirm();
    } catch (const ValidationError&) {
        // Marked by now; the post will refuse it aloud.
    } catch (...) {
        // No dialog may open in the middle of a change of focus.
        QTimer::singleShot(0, qApp, [error = std::current_exception()] { reportError(error); });
    }
}

void Editor::markRefusal(const QString& message)
{
    const bool refused = !message.isEmpty();
    const bool wasRefused = m_widget.property(kRefusedProperty).toBool();
    if (wasRefused != refused) {
        m_widget.setProperty(kRefusedProperty, refused);
        m_widget.update();
    }
    // The tip shown at once goes with the next key or click, so the field keeps the reason as its own tip for as long
    // as it stays refused, and then gets its own tip back.
    if (refused) {
        // Saved only on the first refusal; on a second one the tip is already the earlier reason,
        // which would replace the widget's own.
        if (!wasRefused)
            m_ownToolTip = m_widget.toolTip();
        m_widget.setToolTip(message);
    } else if (wasRefused) {
        m_widget.setToolTip(m_ownToolTip);
    }
    if (refused && m_widget.isVisible())
        QToolTip::showText(m_widget.mapToGlobal(QPoint(0, m_widget.height() / 2)), "<qt>" + message.toHtmlEscaped(),
                           &m_widget);
}

bool Editor::isBound() const
{
    return dataSet() && dataSet()->hasField(m_field.name());
}

} // namespace quenley
