/*
 * Keeps what the program and the user say about a column, and works out from it the field, texts,
 * style and editor of the cells. Each setter ends in set(), which stores the value, binds the
 * column to its data set again and reports the change. bind() finds the field and, where the
 * column has a format, choices or lookup of its own, prepares a private copy that field() prefers
 * to the data set's. The reading methods build on field() and the field index; without a field,
 * the type is Unknown and values are null.
 */
#include "platform/grid/grid_column.h"

#include "platform/data/data_set.h"

#include <QCoreApplication>

namespace quenley {

namespace {

// The first choice with an equal value wins; a value outside the list gets a null icon.
QIcon iconOf(const std::vector<GridChoice>& choices, const Value& value)
{
    const auto found = std::ranges::find(choices, value, &GridChoice::value);
    return found != choices.end() ? found->icon : QIcon();
}

} // namespace

GridColumn::GridColumn(QString fieldName)
{
    m_spec.fieldName = std::move(fieldName);
}

// Binding comes before the notification, so that a listener already sees the field with the new
// format, choices or lookup. Change::Rows is passed by the setters that affect which rows appear,
// their order, grouping or texts; the rest report Change::Look.
template <typename Member, typename New>
GridColumn& GridColumn::set(Member& member, New value, Change change)
{
    member = std::move(value);
    bind(m_dataSet);
    if (m_changed)
        m_changed(change);
    return *this;
}

GridColumn& GridColumn::named(QString name)
{
    return set(m_spec.name, std::move(name));
}

GridColumn& GridColumn::title(QString text)
{
    return set(m_spec.title, std::move(text));
}

GridColumn& GridColumn::titleHint(QString text)
{
    return set(m_spec.titleHint, std::move(text));
}

GridColumn& GridColumn::onTitleClick(std::function<void()> handler)
{
    return set(m_spec.titleClick, std::move(handler));
}

GridColumn& GridColumn::titleIcon(QIcon icon)
{
    return set(m_spec.titleIcon, std::move(icon));
}

GridColumn& GridColumn::verticalTitle(bool on)
{
    return set(m_spec.verticalTitle, on);
}

GridColumn& GridColumn::width(int pixels)
{
    return set(m_spec.width, pixels);
}

GridColumn& GridColumn::exactWidth(int pixels)
{
    return set(m_spec.exactWidth, pixels);
}

GridColumn& GridColumn::stretch(bool on)
{
    return set(m_spec.stretch, on);
}

GridColumn& GridColumn::fitContent(bool on)
{
    return set(m_spec.fitContent, on);
}

GridColumn& GridColumn::pinnedRight(bool on)
{
    return set(m_spec.pinnedRight, on);
}

GridColumn& GridColumn::hidden(bool on)
{
    return set(m_spec.hidden, on);
}

GridColumn& GridColumn::internal(bool on)
{
    return set(m_spec.internal, on);
}

GridColumn& GridColumn::align(Qt::Alignment alignment)
{
    return set(m_spec.alignment, alignment);
}

GridColumn& GridColumn::alignTitle(Qt::Alignment alignment)
{
    return set(m_spec.titleAlignment, alignment);
}

GridColumn& GridColumn::format(QString pattern)
{
    return set(m_spec.format, std::move(pattern));
}

GridColumn& GridColumn::color(QColor background)
{
    return set(m_spec.color, background);
}

GridColumn& GridColumn::negativeRed(bool on)
{
    return set(m_spec.negativeRed, on);
}

GridColumn& GridColumn::elide(bool on)
{
    return set(m_spec.elide, on);
}

GridColumn& GridColumn::hideDuplicates(bool on)
{
    return set(m_spec.hideDuplicates, on);
}

GridColumn& GridColumn::text(RowText handler)
{
    return set(m_spec.text, std::move(handler), Change::Rows);
}

GridColumn& GridColumn::style(RowStyle handler)
{
    return set(m_spec.style, std::move(handler));
}

GridColumn& GridColumn::showAs(Display display)
{
    return set(m_spec.display, display);
}

GridColumn& GridColumn::checkedBy(QString booleanField)
{
    return set(m_spec.checkField, std::move(booleanField));
}

GridColumn& GridColumn::choices(std::vector<GridChoice> list)
{
    return set(m_spec.choices, std::move(list), Change::Rows);
}

GridColumn& GridColumn::readOnly(bool on)
{
    return set(m_spec.readOnly, on);
}

GridColumn& GridColumn::editMask(QString mask)
{
    return set(m_spec.editMask, std::move(mask));
}

GridColumn& GridColumn::postAtOnce(bool on)
{
    return set(m_spec.postAtOnce, on);
}

GridColumn& GridColumn::button(std::function<void()> handler, QString iconName, QString hint)
{
    // The icon and hint are stored directly and the handler goes through set() last, so the
    // listener is told once, with all three in place.
    m_spec.buttonIcon = std::move(iconName);
    m_spec.buttonHint = std::move(hint);
    return set(m_spec.button, std::move(handler));
}

GridColumn& GridColumn::groupTotal(GridTotal total)
{
    return set(m_spec.groupTotal, std::move(total));
}

GridColumn& GridColumn::grouped(int rank)
{
    return set(m_spec.groupRank, rank, Change::Rows);
}

GridColumn& GridColumn::groupText(RowText handler)
{
    return set(m_spec.groupText, std::move(handler));
}

GridColumn& GridColumn::groupStyle(CellStyle style)
{
    return set(m_spec.groupStyle, std::move(style));
}

GridColumn& GridColumn::filter(QString expression)
{
    return set(m_spec.filter, std::move(expression), Change::Rows);
}

GridColumn& GridColumn::tag(int tag)
{
    return set(m_spec.tag, tag);
}

GridColumn& GridColumn::lookup(DataSet& source, QString keyField, QString textField, QStringList listFields)
{
    return set(m_spec.lookup, Lookup{&source, std::move(keyField), std::move(textField), std::move(listFields)},
               Change::Rows);
}

GridColumn& GridColumn::footer(GridTotal total, int footerRow)
{
    // The list grows as needed and never shrinks: footerRow 2 on an empty list makes three
    // entries, of which 0 and 1 stay empty. It must grow before the entry is passed on by
    // reference, as resizing can move the entries.
    if (footerRow >= std::ssize(m_spec.footers))
        m_spec.footers.resize(footerRow + 1);
    return set(m_spec.footers[footerRow], std::move(total));
}

GridColumn& GridColumn::footerText(QString text, int footerRow)
{
    return footer({.text = [text = std::move(text)](const Value&) { return text; }}, footerRow);
}

GridColumn& GridColumn::input(RowInput handler)
{
    return set(m_spec.input, std::move(handler));
}

// Replaces all the user's choices together. A format, mask or colour left empty falls back to the
// declared one, while readOnly can only add to the column's own restriction.
GridColumn& GridColumn::customise(Custom choices)
{
    return set(m_spec.custom, std::move(choices));
}

GridColumn& GridColumn::sorted(Qt::SortOrder order, int rank)
{
    // Stored before set() reports the change, so that the listener sees the direction and the rank
    // together.
    m_spec.sortOrder = order;
    return set(m_spec.sortRank, rank, Change::Rows);
}

// Runs after each change of a setting as well as for a new data set; null unbinds the column.
void GridColumn::bind(const DataSet* dataSet)
{
    m_dataSet = dataSet;
    m_fieldIndex = dataSet ? dataSet->fieldIndex(m_spec.fieldName) : -1;
    // Dropped before the early return below, so that a copy with an old format or lookup cannot
    // outlive its setting.
    m_ownField.reset();
    DataSet* lookupRows = m_spec.lookup.dataSet();
    const QString& format = m_spec.custom.format.isEmpty() ? m_spec.format : m_spec.custom.format;
    if (m_fieldIndex < 0 || (format.isEmpty() && m_spec.choices.empty() && !lookupRows))
        return;

    // The copy confines the format, lookup and choices to this column; others that show the same
    // field keep theirs.
    Field& own = m_ownField.emplace(dataSet->field(m_fieldIndex));
    // Temporal types get an empty edit format here, while other types keep the one the field had.
    if (!format.isEmpty())
        own.format(format, isTemporal(own.type()) ? QString() : own.editFormat());
    if (lookupRows)
        own.lookup(*lookupRows, m_spec.lookup.keyField, m_spec.lookup.textField, m_spec.lookup.listFields);
    if (!m_spec.choices.empty()) {
        // A field's choices hold just value and text; the icons stay in the column, where style()
        // and inputFor() look them up.
        std::vector<Choice> plain;
        for (const GridChoice& choice : m_spec.choices)
            plain.push_back({choice.value, choice.text});
        own.choices(std::move(plain));
    }
}

// The pointer may lead to the column's own copy, which the next bind() destroys, so don't keep it
// across a call to a setter.
const Field* GridColumn::field() const
{
    if (m_ownField)
        return &*m_ownField;
    return m_fieldIndex >= 0 ? &m_dataSet->field(m_fieldIndex) : nullptr;
}

QString GridColumn::title() const
{
    if (!m_spec.title.isEmpty())
        return m_spec.title;
    return m_fieldIndex >= 0 ? m_dataSet->field(m_fieldIndex).label() : name();
}

QString GridColumn::caption() const
{
    // "Turnover|Debit" becomes "Turnover / Debit"; simplified() then folds line breaks and
    // repeated spaces into single spaces.
    return title().replace(u'|', " / ").simplified();
}

FieldType GridColumn::type() const
{
    return field() ? field()->type() : FieldType::Unknown;
}

bool GridColumn::hasOwnText() const
{
    return m_spec.text || (field() && field()->hasOwnText());
}

GridColumn::Display GridColumn::display() const
{
    // A Boolean with its own text stays Automatic, since a check box would hide that text.
    if (m_spec.display == Display::Automatic && type() == FieldType::Boolean && !hasOwnText())
        return Display::CheckBox;
    return m_spec.display;
}

Qt::Alignment GridColumn::alignment() const
{
    if (m_spec.alignment)
        return *m_spec.alignment;
    if (display() != Display::Automatic)
        return Qt::AlignHCenter;
    // A number shown through its own text, such as a lookup's, reads as words and so goes to the
    // left.
    return isNumeric(type()) && !hasOwnText() ? Qt::AlignRight : Qt::AlignLeft;
}

Qt::Alignment GridColumn::titleAlignment() const
{
    return m_spec.titleAlignment.value_or(alignment());
}

const GridTotal& GridColumn::groupTotal() const
{
    // Only a first footer with a function is followed; one that shows a field's current value or a
    // fixed text is not repeated in the groups.
    const bool followsFooter = m_spec.groupTotal.isEmpty() && !m_spec.footers.empty() && m_spec.footers[0].function;
    return followsFooter ? m_spec.footers[0] : m_spec.groupTotal;
}

Value GridColumn::value(RowId id) const
{
    return m_fieldIndex >= 0 ? m_dataSet->value(id, m_fieldIndex) : Value();
}

QString GridColumn::text(RowId id) const
{
    // The handler comes before the check for a field, so a column without one can still show text;
    // the data set must be bound, since the row comes from it.
    if (m_spec.text)
        return m_spec.text(m_dataSet->row(id));
    if (m_fieldIndex < 0 || type() == FieldType::Blob)
        return {};
    const Value cell = value(id);
    if (display() != Display::CheckBox)
        return field()->displayText(cell, m_dataSet->row(id));
    // Null gives an empty text, which keeps it distinct from an unchecked "No".
    return cell.isNull() ? QString() : checkText(cell.toBool());
}

QString GridColumn::checkText(bool checked)
{
    return checked ? QCoreApplication::translate("GridColumn", "Yes") : QCoreApplication::translate("GridColumn", "No");
}

QString GridColumn::editText(RowId id) const
{
    // The field's edit format is used only where the cell shows the plain value; otherwise the
    // text for editing is the text shown.
    const bool plain = field() && !hasOwnText() && display() != Display::CheckBox && type() != FieldType::Blob;
    return plain ? field()->editText(value(id)) : text(id);
}

// Built in layers: the background, with the user's colour before the declared one, then the icon,
// then red for negatives. The column's handler runs last on the result, so it can override any of
// them.
CellStyle GridColumn::style(RowId id) const
{
    CellStyle style;
    style.background = m_spec.custom.color.isValid() ? m_spec.custom.color : m_spec.color;
    if (!m_spec.choices.empty())
        style.icon = iconOf(m_spec.choices, value(id));
    if (m_spec.negativeRed && isNumeric(type())) {
        // Null and 0 keep the normal colour; -5 turns red.
        if (const Value amount = value(id); !amount.isNull() && amount < 0)
            style.color = Qt::red;
    }
    if (m_spec.style)
        m_spec.style(m_dataSet->row(id), style);
    return style;
}

// Needs a column with a field, as field() is dereferenced unchecked. The adjustments are made to
// the copy inside the returned input, so the column's own field keeps its settings.
CellInput GridColumn::inputFor(Value value, std::function<void(const Value&)> write) const
{
    CellInput input{*field(), std::move(value), std::move(write)};
    // The field of an object is calculated, and can be written all the same.
    input.field.calculated({}).readOnly(false).label(caption());
    input.editor.inputMask = m_spec.custom.editMask.isEmpty() ? m_spec.editMask : m_spec.custom.editMask;
    if (display() == Display::CheckBox)
        input.editor.kind = EditorKind::Check;
    else if (display() == Display::Color)
        input.editor.kind = EditorKind::Color;
    if (m_spec.button)
        input.editor.buttons.push_back({.icon = m_spec.buttonIcon.isEmpty() ? QString("ellipsis") : m_spec.buttonIcon,
                                        .hint = m_spec.buttonHint,
                                        .run = [run = m_spec.button](Editor&) { run(); },
                                        .shortcut = "Ctrl+Return"});
    // bind_front() stores a copy of the choices, so the editor's icons don't depend on the column
    // staying unchanged.
    if (!m_spec.choices.empty())
        input.editor.iconOf = std::bind_front(iconOf, m_spec.choices);
    return input;
}

} // namespace quenley
