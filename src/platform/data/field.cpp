/*
 * Describes one column of a data set and converts its values between stored form, shown text and
 * typed text. The setters return the field, so that a description can be written as a chain, and
 * the conversions read what the setters stored. On the way in, parse turns typed text into a
 * value, coerce brings a value to the field's type and scale, and validate checks the range and
 * the validator. Their own refusals are ValidationErrors that carry the field's name.
 */
#include "platform/data/field.h"

#include "platform/data/cell_coding.h"
#include "platform/data/data_set.h"
#include "platform/data/errors.h"
#include "platform/data/value_format.h"

#include <QCoreApplication>

namespace quenley {
namespace {

constexpr int kDefaultDecimals = 4;

[[noreturn]] void refuse(const Field& field, const QString& reason)
{
    throw ValidationError(QString("%1: %2").arg(field.label(), reason), {field.name()});
}

// Gives an empty row when the source is missing or closed or the key is null; the callers read
// from it without checking.
Row rowOf(const Lookup& lookup, const Value& key)
{
    const DataSet* source = lookup.dataSet();
    return source && source->isOpen() && !key.isNull() ? source->findAnywhere(lookup.keyField, key) : Row();
}

} // namespace

DataSet* Lookup::dataSet() const
{
    // The cast holds because lookup() and lookedUp() fill owner from a DataSet.
    return static_cast<DataSet*>(owner.data());
}

Field::Field(QString name, QString label, FieldType type, int size)
    : m_name(std::move(name)), m_label(std::move(label)), m_type(type)
{
    // For a decimal field the size counts decimals: 2 gives scale 2, while 0 gives the default of
    // four.
    if (type == FieldType::Decimal)
        m_scale = size > 0 ? size : kDefaultDecimals;
    else
        m_size = size;
}

Field::Field(QString name, FieldType type, int size) : Field(std::move(name), {}, type, size) {}

Field::Field(const ColumnInfo& column)
    : m_name(column.name), m_type(column.type), m_size(column.size), m_scale(column.scale)
{
}

Field& Field::label(QString text)
{
    m_label = std::move(text);
    return *this;
}

Field& Field::boolean()
{
    m_type = FieldType::Boolean;
    return *this;
}

Field& Field::required(bool on)
{
    m_required = on;
    return *this;
}

Field& Field::readOnly(bool on)
{
    m_readOnly = on;
    return *this;
}

Field& Field::hidden(bool on)
{
    m_hidden = on;
    return *this;
}

Field& Field::width(int characters)
{
    m_width = characters;
    return *this;
}

Field& Field::format(QString display, QString edit)
{
    m_displayFormat = std::move(display);
    m_editFormat = std::move(edit);
    return *this;
}

Field& Field::money()
{
    m_money = true;
    return *this;
}

// A null bound leaves its side open.
Field& Field::range(Value minimum, Value maximum, QString message)
{
    m_minimum = std::move(minimum);
    m_maximum = std::move(maximum);
    m_rangeMessage = std::move(message);
    return *this;
}

Field& Field::initially(Value value)
{
    m_initial = std::move(value);
    return *this;
}

Field& Field::choices(std::vector<Choice> list)
{
    m_choices = std::move(list);
    return *this;
}

Field& Field::choicesFrom(const QStringList& texts, int first)
{
    m_choices.clear();
    for (const QString& text : texts)
        m_choices.push_back({first++, text});
    return *this;
}

Field& Field::lookup(DataSet& source, QString keyField, QString textField, QStringList listFields)
{
    if (listFields.isEmpty())
        listFields << textField;
    // Replaces the whole lookup, so lookupBold() and lookupGroups() must be called after this to
    // take effect.
    m_lookup = {&source, std::move(keyField), std::move(textField), std::move(listFields)};
    return *this;
}

Field& Field::lookupBold(std::function<bool(const Row&)> rows)
{
    m_lookup.bold = std::move(rows);
    return *this;
}

Field& Field::lookupGroups(QString field)
{
    m_lookup.groupField = std::move(field);
    return *this;
}

Field& Field::calculated(Calculation calculation)
{
    m_calculation = std::move(calculation);
    return *this;
}

Field& Field::lookedUp(QString ownKeyField, DataSet& source, QString keyField, QString resultField)
{
    // Here the lookup's textField names the field whose value is fetched, text or not. The
    // calculation below captures its own copy of the lookup, so it does not depend on where this
    // Field lives.
    m_lookedUp = {&source, std::move(keyField), std::move(resultField)};
    return calculated([ownKeyField, lookup = m_lookedUp](const Row& row) {
        return rowOf(lookup, row[ownKeyField])[lookup.textField];
    });
}

Field& Field::aggregate(Aggregate function, QString ofField)
{
    m_aggregate = true;
    // A type given earlier stays. Otherwise a count becomes a whole number, and the other
    // functions give decimals with four places.
    if (m_type == FieldType::Unknown) {
        m_type = function == Aggregate::Count ? FieldType::BigInt : FieldType::Decimal;
        m_scale = function == Aggregate::Count ? 0 : kDefaultDecimals;
    }
    return calculated([function, ofField](const Row& row) { return row.dataSet().aggregate(function, ofField); });
}

Field& Field::onGetText(GetText handler)
{
    m_getText = std::move(handler);
    return *this;
}

Field& Field::onSetText(SetText handler)
{
    m_setText = std::move(handler);
    return *this;
}

Field& Field::onValidate(Validator handler)
{
    m_validator = std::move(handler);
    return *this;
}

bool Field::hasOwnText() const
{
    return m_getText || m_lookup.owner || !m_choices.empty();
}

QString Field::displayFormat() const
{
    return m_money && m_displayFormat.isEmpty() ? displayFormats().money : m_displayFormat;
}

QString Field::editFormat() const
{
    return m_money && m_editFormat.isEmpty() ? displayFormats().moneyEdit : m_editFormat;
}

Qt::Alignment Field::alignment() const
{
    // Such a field shows a text in place of its value, so even a numeric key is aligned as text.
    if (m_lookup.owner || !m_choices.empty())
        return Qt::AlignLeft;
    if (m_type == FieldType::Boolean)
        return Qt::AlignHCenter;
    return isNumeric(m_type) ? Qt::AlignRight : Qt::AlignLeft;
}

QString Field::displayText(const Value& value, const Row& row) const
{
    if (m_getText)
        return m_getText(row, value);
    if (m_lookup.owner)
        return rowOf(m_lookup, value).text(m_lookup.textField);
    // A value that matches no choice is shown as itself.
    if (const auto choice = std::ranges::find(m_choices, value, &Choice::value); choice != m_choices.end())
        return choice->text;
    return formatValue(value, displayFormat());
}

QString Field::editText(const Value& value) const
{
    // With onGetText alone the shown text has no way back to a value, so the plain value is edited
    // instead.
    const bool editsOwnText = m_getText ? bool(m_setText) : hasOwnText();
    return editsOwnText ? displayText(value) : formatValue(value, editFormat());
}

// Tries the handler, then the choices by their text, then the lookup source or the form of the
// type. Without a source, text that matches no choice is still parsed as a value: in an integer
// field, "2" gives 2.
Value Field::parse(const QString& text) const
{
    if (m_setText)
        return m_setText(text);
    for (const Choice& choice : m_choices) {
        if (choice.text.compare(text, Qt::CaseInsensitive) == 0)
            return choice.value;
    }

    std::optional<Value> value;
    const DataSet* source = m_lookup.dataSet();
    // Blank text goes to parseValue even with a lookup, so it is not searched for in the source.
    if (!source || text.trimmed().isEmpty())
        value = parseValue(text, m_type, editFormat());
    else if (const Row row = source->find(m_lookup.textField, text, Match::IgnoreCase))
        value = row[m_lookup.keyField];
    if (!value) {
        // What the user typed in another form is answered with the form that is taken.
        const bool typesItself = !m_lookup.owner && m_choices.empty();
        const QDateTime now = QDateTime::currentDateTime();
        // Stays null for types without a form to show, which then get the bare message at the end.
        const Value example = m_type == FieldType::Date                                     ? Value(now.date())
                              : m_type == FieldType::Time                                   ? Value(now.time())
                              : m_type == FieldType::DateTime                               ? Value(now)
                              : m_type == FieldType::Decimal || m_type == FieldType::Double ? Value(Decimal("1234.5"))
                                                                                            : Value();
        if (typesItself && (m_type == FieldType::Integer || m_type == FieldType::BigInt))
            refuse(*this,
                   QCoreApplication::translate("Field", "\"%1\" is not a valid value: type a whole number.").arg(text));
        if (typesItself && !example.isNull())
            refuse(*this, QCoreApplication::translate("Field", "\"%1\" is not a valid value: type it as %2.")
                              .arg(text, formatValue(example, editFormat())));
        refuse(*this, QCoreApplication::translate("Field", "\"%1\" is not a valid value.").arg(text));
    }
    return *value;
}

Value Field::coerce(const Value& value) const
{
    try {
        const Value converted = value.convertedTo(m_type);
        if (converted.isNull())
            return {};
        // The round trip through the cell form gives the caller the number as a cell with m_scale
        // decimals hands it back.
        if (m_type == FieldType::Decimal)
            return decodeCell(encodeCell(converted, m_type, m_scale), m_type, m_scale);
        return converted;
    } catch (const DataError& error) {
        // Rethrown with the label and name of the field, which the conversion does not know.
        refuse(*this, error.message());
    }
}

// The code units are compared first as the cheaper test, since there are never fewer of them than
// characters. Three characters outside the basic plane take six units: with m_size 4, the count
// then settles that they fit.
bool Field::isTooLong(const Value& value) const
{
    // As the database counts: in characters, not in UTF-16 code units.
    return m_type == FieldType::String && m_size > 0 && !value.isNull() && value.toString().size() > m_size &&
           characterCount(value.toString()) > m_size;
}

// A limit of 0 or less means the field's own size.
ValidationError Field::tooLong(qsizetype length, int limit) const
{
    return ValidationError(
        QCoreApplication::translate("Field", "%1: the text has %2 characters, and at most %3 fit. Shorten it.")
            .arg(label())
            .arg(length)
            .arg(limit > 0 ? limit : m_size),
        {m_name});
}

qsizetype Field::characterCount(const QString& text)
{
    // A surrogate pair is two units but one character, so its low half is not counted.
    return text.size() - std::ranges::count_if(text, [](QChar unit) { return unit.isLowSurrogate(); });
}

void Field::validate(const Value& value) const
{
    const bool tooLow = !m_minimum.isNull() && value < m_minimum;
    const bool tooHigh = !m_maximum.isNull() && value > m_maximum;
    // Null passes the range, and the bounds themselves are allowed: with a minimum of 1, 1 passes
    // and 0 does not.
    if (!value.isNull() && (tooLow || tooHigh)) {
        // A message given to range() replaces the whole text, label included.
        if (!m_rangeMessage.isEmpty())
            throw ValidationError(m_rangeMessage, {m_name});
        refuse(*this,
               tooLow ? QCoreApplication::translate("Field", "The value must be at least %1.").arg(editText(m_minimum))
                      : QCoreApplication::translate("Field", "The value must be at most %1.").arg(editText(m_maximum)));
    }
    // Called for null as well, but only once the range is met.
    if (m_validator)
        m_validator(value);
}

} // namespace quenley
