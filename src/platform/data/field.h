#pragma once

#include "platform/data/errors.h"
#include "platform/data/row.h"

#include <QPointer>
#include <QStringList>

#include <functional>

namespace quenley {

enum class Aggregate { Sum, Count, Min, Max, Average };

/// Says that a field's value is a key of another data set, which has the text to show for it.
struct Lookup
{
    QPointer<QObject> owner = {};
    QString keyField = {};
    QString textField = {};
    QStringList listFields = {}; ///< the drop-down's columns; at least textField
    /// The rows that the drop-down draws in bold, such as those of groups.
    std::function<bool(const Row&)> bold = {};
    /// When set, the drop-down lists the rows under a title for each run of one text of this field: the source is
    /// ordered by it.
    QString groupField = {};

    /// nullptr when the field has no lookup, or its data set is gone.
    DataSet* dataSet() const;
};

/// One of the fixed values that a field may have.
struct Choice
{
    Value value;
    QString text;
};

/// Describes one column of a DataSet; the values are in the data set.
///
///     Field{"GROUP_ID", tr("Group")}.required().lookup(groups, "GROUP_ID", "GROUP_NAME")
///
/// A column of the select needs a Field only to say more than the database does. A Field with a
/// type that the select lacks is held in memory only.
class Field
{
public:
    using Calculation = std::function<Value(const Row&)>;
    using GetText = std::function<QString(const Row&, const Value&)>;
    using SetText = std::function<Value(const QString&)>;
    using Validator = std::function<void(const Value&)>;

    explicit Field(QString name, QString label = {}, FieldType type = FieldType::Unknown, int size = 0);
    /// `size` is the characters of a String or the decimals of a Decimal (4 when 0).
    Field(QString name, FieldType type, int size = 0);
    explicit Field(const ColumnInfo& column);

    Field& label(QString text);
    Field& type(FieldType type)
    {
        m_type = type;
        return *this;
    }
    /// Shows a 0/1 column as a check box.
    Field& boolean();
    Field& required(bool on = true);
    /// For the user; code can still set it.
    Field& readOnly(bool on = true);
    /// Left out where columns are made for all fields.
    Field& hidden(bool on = true);
    /// In characters.
    Field& width(int characters);
    /// See formatValue() for the patterns. Without `edit`, editing shows the plain value.
    Field& format(QString display, QString edit = {});
    /// Follows the user's format for amounts.
    Field& money();
    Field& range(Value minimum, Value maximum, QString message = {});
    /// What a new row starts with.
    Field& initially(Value value);
    Field& choices(std::vector<Choice> list);
    /// The texts stand for `first`, `first` + 1 and so on.
    Field& choicesFrom(const QStringList& texts, int first = 0);
    /// `source` is opened with this field's data set if it is closed.
    Field& lookup(DataSet& source, QString keyField, QString textField, QStringList listFields = {});
    /// After lookup(): the rows of its drop-down that are drawn in bold.
    Field& lookupBold(std::function<bool(const Row&)> rows);
    /// After lookup(): the drop-down lists the rows under a title for each text of `field` ("Employed", "Not
    /// employed"), in the source's order, which groups them.
    Field& lookupGroups(QString field);

    /// Computed whenever it is read, and never stored. The field needs a type.
    Field& calculated(Calculation calculation);
    /// Calculated as `resultField` of the row of `source` whose `keyField` equals `ownKeyField`.
    Field& lookedUp(QString ownKeyField, DataSet& source, QString keyField, QString resultField);
    /// Calculated over all rows that pass the filter; the same in every row.
    Field& aggregate(Aggregate function, QString ofField);

    /// Replaces the text shown for a value.
    Field& onGetText(GetText handler);
    /// Replaces the reading of typed text.
    Field& onSetText(SetText handler);
    /// Sees a new value before it is set, and refuses it by throwing.
    Field& onValidate(Validator handler);

    const QString& name() const { return m_name; }
    /// The name when it has no label.
    const QString& label() const { return m_label.isEmpty() ? m_name : m_label; }
    /// Of a query's column, known once the data set has been opened.
    FieldType type() const { return m_type; }
    int size() const { return m_size; }
    int scale() const { return m_scale; }
    ColumnInfo column() const { return {m_name, m_type, m_size, m_scale}; }
    int width() const { return m_width; }
    bool isRequired() const { return m_required; }
    bool isReadOnly() const { return m_readOnly || isCalculated(); }
    bool isHidden() const { return m_hidden; }
    bool isMoney() const { return m_money; }
    bool isCalculated() const { return bool(m_calculation); }
    /// Whether its text comes from a lookup, choices or a handler rather than from its value.
    bool hasOwnText() const;
    QString displayFormat() const;
    QString editFormat() const;
    const Value& minimum() const { return m_minimum; }
    const Value& maximum() const { return m_maximum; }
    const Value& initialValue() const { return m_initial; }
    const std::vector<Choice>& choices() const { return m_choices; }
    const Lookup& lookup() const { return m_lookup; }
    Qt::Alignment alignment() const;

    /// The text for `value` when `row` holds it.
    QString displayText(const Value& value, const Row& row = {}) const;
    QString editText(const Value& value) const;
    /// Throws ValidationError for text that is no value of this field.
    Value parse(const QString& text) const;
    /// `value` as this field holds it: converted or rounded. A text is never cut: a text longer than
    /// the size is refused when its row is posted. Throws ValidationError.
    Value coerce(const Value& value) const;
    /// Whether `value` is a text with more characters than the size allows.
    bool isTooLong(const Value& value) const;
    /// Names the label and the limit, by default the size, for a text of `length` characters.
    ValidationError tooLong(qsizetype length, int limit = 0) const;
    static qsizetype characterCount(const QString& text);
    /// Throws for a value outside the range or refused by the handler.
    void validate(const Value& value) const;

private:
    friend class DataSet;
    friend class RowTable;

    QString m_name;
    QString m_label;
    FieldType m_type;
    int m_size = 0;
    int m_scale = 0;
    int m_width = 0;
    bool m_required = false;
    bool m_readOnly = false;
    bool m_hidden = false;
    bool m_money = false;
    bool m_aggregate = false;
    QString m_displayFormat;
    QString m_editFormat;
    Value m_minimum;
    Value m_maximum;
    QString m_rangeMessage;
    Value m_initial;
    std::vector<Choice> m_choices;
    Lookup m_lookup;
    Lookup m_lookedUp;
    Calculation m_calculation;
    GetText m_getText;
    SetText m_setText;
    Validator m_validator;
};

} // namespace quenley
