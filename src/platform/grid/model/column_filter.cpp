/*
 * Turns a filter expression into lists of tests on row ids; a row passes when every test of at
 * least one list holds. The constructor splits the text at "or" and each piece at "and", and
 * parseTerm() picks the kind of test for each term. Bad operands throw at that point, before a row
 * is tested. The tests keep a pointer to the column and read its cells whenever they run, so the
 * column has to outlive the filter.
 */
#include "platform/grid/model/column_filter.h"

#include "platform/data/value_format.h"
#include "platform/system/collation.h"
#include "platform/system/error.h"

#include <QRegularExpression>
#include <QSet>

namespace quenley {
namespace {

constexpr auto kAnyCase = QRegularExpression::CaseInsensitiveOption;

/// Splits at `separator`, except inside a value in quotes. An apostrophe within a word opens none.
QStringList splitOutsideQuotes(const QString& text, const QString& separator)
{
    // A value in quotes matches as one token without group 1 and is skipped, so 'a or b' or c
    // splits into 'a or b' and c. The apostrophe in o'neill follows a letter and opens nothing.
    const QRegularExpression token(R"((?<!\w)'(?:[^']|'')*'|()" + separator + ")", kAnyCase);
    QStringList parts;
    qsizetype start = 0;
    for (const QRegularExpressionMatch& match : token.globalMatch(text)) {
        if (match.capturedLength(1) > 0) {
            parts << text.mid(start, match.capturedStart() - start).trimmed();
            start = match.capturedEnd();
        }
    }
    return parts << text.mid(start).trimmed();
}

QString unquoted(const QString& operand)
{
    // The length is checked because a lone apostrophe both starts and ends the text. A doubled
    // apostrophe becomes one: 'o''neill' gives o'neill.
    const bool quoted = operand.size() >= 2 && operand.startsWith(u'\'') && operand.endsWith(u'\'');
    return quoted ? operand.mid(1, operand.size() - 2).replace("''", "'") : operand;
}

// Expects the operand with its quotes still on, so that 'null' in quotes remains an ordinary text.
bool isNullWord(const QString& operand)
{
    return operand.compare("null", Qt::CaseInsensitive) == 0;
}

// The entry for "=" has to stay first in the table, because contains() and comparison() refer to
// it by index. A plain function pointer lets comparison() recognise it.
struct Comparison
{
    const char* sign;
    bool (*holds)(std::partial_ordering);
};

// An empty cell is unordered: it differs from every value, and is neither above nor below one.
constexpr Comparison kComparisons[] = {
    {"=", [](std::partial_ordering order) { return order == 0; }},
    {"<>", [](std::partial_ordering order) { return order != 0; }},
    {"<", [](std::partial_ordering order) { return order < 0; }},
    {"<=", [](std::partial_ordering order) { return order <= 0; }},
    {">", [](std::partial_ordering order) { return order > 0; }},
    {">=", [](std::partial_ordering order) { return order >= 0; }},
};

} // namespace

ColumnFilter::ColumnFilter(const GridColumn& column, const QString& expression) : m_column(&column)
{
    // For example, >= 100 and < 200 or null gives two lists: one with both comparisons, one with
    // the test for empty cells.
    for (const QString& alternative : splitOutsideQuotes(expression, R"(\s+or\s+)")) {
        std::vector<Test>& tests = m_alternatives.emplace_back();
        for (const QString& term : splitOutsideQuotes(alternative, R"(\s+and\s+)"))
            tests.push_back(parseTerm(term));
    }
}

bool ColumnFilter::accepts(RowId id) const
{
    return std::ranges::any_of(m_alternatives, [id](const std::vector<Test>& tests) {
        return std::ranges::all_of(tests, [id](const Test& test) { return test(id); });
    });
}

// The counterpart of unquoted(), which turns the doubled apostrophes back.
QString ColumnFilter::quoted(QString text)
{
    return text.isEmpty() ? QString("null") : u'\'' + text.replace("'", "''") + u'\'';
}

QString ColumnFilter::oneOf(const QStringList& texts)
{
    QStringList operands;
    for (const QString& text : texts)
        operands << quoted(text);
    // Joined by semicolons because among() splits there in every locale, but at commas only in
    // some. A single empty text becomes in (null).
    return operands.size() == 1 && !texts[0].isEmpty() ? "= " + operands[0] : "in (" + operands.join("; ") + ")";
}

// A term that doesn't fit the syntax as a whole is searched for as plain text. This goes for
// "likely" and also for "not smith", since "not" is only known before like, in and null.
ColumnFilter::Test ColumnFilter::parseTerm(const QString& term) const
{
    static const QRegularExpression syntax(
        R"(^(?:(?<not>not\s+|!)?(?:(?:like\s+|~\s*)(?<like>.*)|in\s*\((?<list>.*)\)|(?<null>null))|(?<sign><>|<=|>=|=|<|>)\s*(?<operand>.*))$)",
        kAnyCase | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = syntax.match(term);
    if (!match.hasMatch())
        return contains(unquoted(term));

    for (const Comparison& each : kComparisons) {
        if (match.captured("sign") == each.sign)
            return comparison(match.captured("operand"), each.holds);
    }
    const Test test = match.hasCaptured("like")   ? like(unquoted(match.captured("like")))
                      : match.hasCaptured("list") ? among(match.captured("list"))
                                                  : among("null");
    return match.hasCaptured("not") ? Test(std::not_fn(test)) : test;
}

// Decides between comparing the text shown and comparing the value. Callers ask this before
// parseOperand(), which relies on a numeric or temporal type.
bool ColumnFilter::comparesText() const
{
    const FieldType type = m_column->type();
    return m_column->hasOwnText() || m_column->display() == GridColumn::Display::CheckBox ||
           !(isNumeric(type) || isTemporal(type));
}

std::optional<Value> ColumnFilter::parseOperand(const QString& operand) const
{
    const FieldType type = m_column->type();
    // Read as a decimal whatever the numeric type, so a column of whole numbers can be compared
    // with 2.5.
    if (isNumeric(type))
        return parseValue(operand, FieldType::Decimal);
    // Without a time the operand becomes a date, which makes comparison() look at whole days.
    if (type == FieldType::DateTime && !operand.contains(u':'))
        return parseValue(operand, FieldType::Date);
    return parseValue(operand, type, m_column->field()->displayFormat());
}

ColumnFilter::Test ColumnFilter::contains(const QString& operand) const
{
    const bool isCheckBox = m_column->display() == GridColumn::Display::CheckBox;
    if (isCheckBox && QStringList{"1", "true", "0", "false"}.contains(operand, Qt::CaseInsensitive)) {
        const bool checked = operand == "1" || operand.startsWith(u't', Qt::CaseInsensitive);
        return [column = m_column, checked](RowId id) { return column->value(id).toBool() == checked; };
    }
    // In a numeric column 12 finds 12 but not 112. An operand that can't be parsed is looked for
    // in the text shown.
    if (!comparesText() && parseOperand(operand))
        return comparison(operand, kComparisons[0].holds);
    return [column = m_column, operand](RowId id) { return column->text(id).contains(operand, Qt::CaseInsensitive); };
}

ColumnFilter::Test ColumnFilter::comparison(const QString& operand, bool (*holds)(std::partial_ordering)) const
{
    if (operand.isEmpty())
        throw Error(tr("The filter of \"%1\" needs a value to compare with.").arg(m_column->caption()));
    if (isNullWord(operand) || comparesText()) {
        const QString wanted = isNullWord(operand) ? QString() : unquoted(operand);
        return [column = m_column, wanted, holds](RowId id) {
            const QString text = column->text(id);
            // When just one side is empty the order is unordered, so <> null holds for each cell
            // with a text. Two empty sides are equal.
            return holds(text.isEmpty() != wanted.isEmpty() ? std::partial_ordering::unordered
                                                            : collate(text, wanted) <=> 0);
        };
    }

    const std::optional<Value> wanted = parseOperand(unquoted(operand));
    if (!wanted) {
        // A value picked from the list of a formatted column is the text shown.
        if (holds == kComparisons[0].holds && unquoted(operand) != operand)
            return among(operand);
        throw Error(tr("\"%1\" is not a valid value for the filter of \"%2\".").arg(operand, m_column->caption()));
    }
    // The time is cut off the cell before comparing, so <= with a day includes 14:30 on that day
    // and > leaves it out.
    const bool wholeDay = wanted->type() == FieldType::Date;
    const QString shown = unquoted(operand) != operand ? unquoted(operand) : QString();
    return [column = m_column, wanted = *wanted, wholeDay, shown, holds](RowId id) {
        const Value value = column->value(id);
        if (value.isNull())
            return holds(std::partial_ordering::unordered);
        // A quoted operand also equals a cell that shows exactly that text. If 1.234 is shown as
        // 1.23, = '1.23' finds it and > '1.23' doesn't, whereas = 1.23 without quotes doesn't find
        // it.
        if (!shown.isEmpty() && column->text(id) == shown)
            return holds(std::partial_ordering::equivalent);
        return holds((wholeDay ? Value(value.toDate()) : value) <=> wanted);
    };
}

// Escapes everything but % and _, and has to match the whole text: a%b_ accepts axxbc, but not ab,
// as _ needs a character.
ColumnFilter::Test ColumnFilter::like(const QString& pattern) const
{
    QString expression;
    for (QChar character : pattern)
        expression += character == u'%'   ? ".*"
                      : character == u'_' ? "."
                                          : QRegularExpression::escape(QString(character));
    const QRegularExpression wanted(QRegularExpression::anchoredPattern(expression),
                                    kAnyCase | QRegularExpression::DotMatchesEverythingOption);
    return [column = m_column, wanted](RowId id) { return wanted.match(column->text(id)).hasMatch(); };
}

ColumnFilter::Test ColumnFilter::among(const QString& list) const
{
    QSet<QString> texts;
    QSet<Value> values;
    // With a decimal comma, in (1,5; 2) on a numeric column has to stay two values, so only the
    // semicolon splits it.
    const bool commaSeparates = QLocale().decimalPoint() != u',' || comparesText();
    for (const QString& operand : splitOutsideQuotes(list, commaSeparates ? "[;,]" : ";")) {
        texts << (isNullWord(operand) ? QString() : unquoted(operand).toCaseFolded());
        if (const auto value = comparesText() ? std::nullopt : parseOperand(operand))
            values << *value;
    }
    // Either match is enough, so an operand that can't be parsed still finds cells by their text,
    // in any case.
    return [column = m_column, texts, values](RowId id) {
        return (!values.isEmpty() && values.contains(column->value(id))) ||
               texts.contains(column->text(id).toCaseFolded());
    };
}

bool matchesText(QStringView text, QStringView wanted, TextMatch match, Qt::CaseSensitivity sensitivity)
{
    switch (match) {
    case TextMatch::WholeField:
        return text.compare(wanted, sensitivity) == 0;
    case TextMatch::Beginning:
        return text.startsWith(wanted, sensitivity);
    // Leaves the switch for the last return, which also covers a value that no case names.
    case TextMatch::AnyPart:
        break;
    }
    return text.contains(wanted, sensitivity);
}

} // namespace quenley
