/*
 * Turns the texts of a template into functions that are evaluated again and again as records pass.
 * Names are looked up while compiling, among the fields in reach, then the variables, then the
 * counters; the function keeps a reference to what was found, so later evaluations see current
 * values without searching. m_scope tells the callbacks of the script engine which place is being
 * compiled, and is put back afterwards. Totals register by band while their expression compiles,
 * and a total or page count needed too early asks for a second pass.
 */
#include "platform/report/engine/formulas.h"

#include "platform/data/value_format.h"

#include <QRegularExpression>
#include <QScopedValueRollback>

namespace quenley::report {
namespace {

using script::Expression;
using script::Variant;

const QString pageCountName = "TotalPages#";

/// The "]" that closes the bracket at `opening`, or -1.
qsizetype closingBracket(const QString& text, qsizetype opening)
{
    // Brackets nest, and those within quotes do not count: in "[x[1]] y" the answer is 5, in
    // "['a]b']" it is 6.
    int depth = 0;
    QChar quote;
    for (qsizetype i = opening; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull())
            quote = c == quote ? QChar() : quote;
        else if (c == '\'' || c == '"')
            quote = c;
        else if (c == '[')
            ++depth;
        else if (c == ']' && --depth == 0)
            return i;
    }
    return -1;
}

bool isPlainName(const QString& text)
{
    static const QRegularExpression path(R"(^([\w#]+|"[^"]*")(\.([\w#]+|"[^"]*"))?$)",
                                         QRegularExpression::UseUnicodePropertiesOption);
    return path.match(text).hasMatch();
}

/// AMOUNT of "SUM(AMOUNT)".
QString totalledName(const QString& text)
{
    // The argument may hold no brackets or commas of its own; a band after it is skipped. COUNT is
    // absent, as its result is a number of records and not a value of the field.
    static const QRegularExpression total(R"(^(?:SUM|AVG|MINIMUM|MAXIMUM)\(([^(),]+)(?:,[^()]*)?\)$)",
                                          QRegularExpression::CaseInsensitiveOption);
    return total.match(text).captured(1).trimmed();
}

QString textOf(const TextFormula::Part& part, const QString& format, Value* number)
{
    if (!part.value)
        return {};
    const Variant value = part.value();
    const bool formattable = script::isNumber(value) || script::typeOf(value) == script::Type::DateTime;
    if (formattable && number)
        *number = Value::fromVariant(value);
    // An explicit format goes first, then the text that the field makes itself, then the field's
    // format, and last the script's plain text.
    if (formattable && !format.isEmpty())
        return formatValue(Value::fromVariant(value), format);
    if (part.fieldText)
        return part.fieldText();
    return formattable && !part.fieldFormat.isEmpty() ? formatValue(Value::fromVariant(value), part.fieldFormat)
                                                      : script::toText(value);
}

} // namespace

Scope Scope::at(const QString& otherPlace) const
{
    Scope scope = *this;
    scope.place = otherPlace;
    return scope;
}

Scope Scope::within(Source* source) const
{
    Scope scope = *this;
    // The innermost source comes first, so that field() prefers it for a name that several sources
    // have.
    if (source)
        scope.sources.prepend(source);
    return scope;
}

QString TextFormula::evaluate(const QString& format, Value* number) const
{
    // Only a lone value such as "[AMOUNT]" passes on its number; "[AMOUNT] kg" is just text and
    // leaves number as it was.
    if (parts.size() == 1 && parts[0].literal.isEmpty())
        return textOf(parts[0], format, showsOwnText ? nullptr : number);
    QString text;
    for (const Part& part : parts)
        text += part.literal + textOf(part, format, nullptr);
    return text;
}

QString TextFormula::evaluateHtml(const QString& format) const
{
    QString html;
    // Literals are markup and go in as they are, while values are escaped. Line breaks are
    // replaced after escaping, or the inserted tags would be escaped too.
    for (const Part& part : parts)
        html += part.literal + textOf(part, format, nullptr).toHtmlEscaped().replace('\n', "<br>");
    return html;
}

Formulas::Formulas(const Environment& environment) : m_sources(environment.sources)
{
    for (const Variable& given : environment.variables)
        variable(given.name) = given.value;
    addTotalFunctions();
    m_script.addFunction({"procedure NewPage", tr("Other"), tr("Starts a new page before the next band")},
                         [this](script::Arguments&) { return counters.newPageWanted = true; });
    if (environment.extendScript)
        environment.extendScript(m_script);
    m_script.setNameResolver([this](const QStringList& path) { return resolve(path); });
}

void Formulas::addTotalFunctions()
{
    const QString description = tr("Over the records of the data band; name another band to total a detail");
    for (const auto& [name, function] :
         {std::pair{"SUM", "sum"}, {"AVG", "average"}, {"MINIMUM", "minimum"}, {"MAXIMUM", "maximum"}}) {
        // A macro gets its arguments as expressions and not as values, so that the first can be
        // evaluated anew for each record.
        m_script.addMacro(
            {QString("function %1(Value: Variant; Band: string = ''): Variant").arg(name), tr("Totals"), description},
            [this, function = function](const auto& a) { return total(function, a[0], a[1]); });
    }
    m_script.addMacro({"function COUNT(Band: string = ''): Integer", tr("Totals"), description}, [this](const auto& a) {
        return total(
            "count", [] { return 1; }, a[0]);
    });
}

Expression Formulas::total(const QString& function, const Expression& value, const Expression& band)
{
    if (m_scope.band.isEmpty())
        throw Error(tr("Totals belong in bands"));
    // The band's name is evaluated once, here, and is fixed from then on.
    const QString named = script::toText(m_script.evaluate(band));
    const QString over = named.isEmpty() ? m_scope.dataBand : named;
    if (!m_dataBands.contains(over, Qt::CaseInsensitive))
        throw Error(tr("There is no data band \"%1\" to total").arg(over));

    // The address goes into both maps and the returned expression, so m_totals must not move or
    // drop a total.
    Total* total = &m_totals.emplace_back(
        function, [this, value] { return m_script.evaluate(value); }, m_scope.precedesItsRecords, m_scope.place);
    m_totalsOver[over.toLower()].push_back(total);
    m_totalsShownIn[m_scope.band.toLower()].push_back(total);
    // A total shown ahead of its records is known only after a pass over them.
    m_needsTwoPasses |= m_scope.precedesItsRecords;
    return [total] { return total->result(); };
}

void Formulas::endPass()
{
    for (Total& total : m_totals)
        total.endPass();
}

void Formulas::restart()
{
    // Assigning the whole struct keeps the address of each counter, which compiled expressions
    // hold. Variables are not reset and keep what the last run left in them.
    counters = {};
    for (Total& total : m_totals)
        total.forget();
}

void Formulas::compileScript(const QString& program)
{
    // With isScript set, resolve() leaves unknown bare names to the compiler.
    const QScopedValueRollback scope(m_scope, {.place = tr("Script"), .isScript = true});
    reportedAt(tr("Script"), [&] { m_script.compile(program); });
}

void Formulas::runScript()
{
    reportedAt(tr("Script"), [&] { m_script.run(); });
}

std::function<void()> Formulas::procedure(const QString& name, const Scope& scope)
{
    // An empty name gives an empty function, which callers test for. Other names can be checked
    // only once compileScript() has run.
    if (name.isEmpty())
        return {};
    if (!m_script.declares(name))
        throw ReportError(scope.place, tr("the script has no procedure \"%1\".").arg(name));
    return [this, name, place = tr("Script")] { reportedAt(place, [&] { m_script.call(name); }); };
}

Expression Formulas::expression(const QString& text, const Scope& scope)
{
    if (text.trimmed().isEmpty())
        return {};
    const QScopedValueRollback outer(m_scope, scope);
    const QString place = QString("%1, [%2]").arg(scope.place, text);
    // Compiles at once, while m_scope is set. The place, such as "Text1, [A + B]", goes with
    // errors of compiling and of each evaluation.
    return [place, code = reportedAt(place, [&] { return m_script.compileExpression(text); })] {
        return reportedAt(place, std::cref(code));
    };
}

std::function<bool()> Formulas::condition(const QString& text, const Scope& scope)
{
    return [place = scope.place, value = expression(text, scope)] {
        return !value || reportedAt(place, [&] { return script::toBoolean(value()); });
    };
}

// Each part is a literal followed by a value: "Sum: [A] kg" gives "Sum: " with A, then " kg" with
// none. A doubled bracket stands for one, so "[[x]" gives "[x]", and a bracket that is not closed
// stays as text. A last part without a literal is dropped, which leaves "[A]" as the single part
// that evaluate() looks for.
TextFormula Formulas::text(const QString& text, const Scope& scope)
{
    TextFormula formula{std::vector<TextFormula::Part>(1)};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool doubled = QStringView(text).sliced(i).startsWith(u"[[");
        const qsizetype closing = text[i] == '[' && !doubled ? closingBracket(text, i) : -1;
        if (closing < 0) {
            formula.parts.back().literal += text[i];
            i += doubled;
        } else {
            addPart(formula, text.sliced(i + 1, closing - i - 1).trimmed(), scope);
            i = closing;
        }
    }
    if (formula.parts.back().literal.isEmpty())
        formula.parts.pop_back();
    return formula;
}

void Formulas::addPart(TextFormula& formula, const QString& source, const Scope& scope)
{
    const QScopedValueRollback outer(m_scope, scope);
    TextFormula::Part& part = formula.parts.back();
    if (source.compare(pageCountName, Qt::CaseInsensitive) == 0) {
        // The mark joins the literal and no new part begins, so the text after it continues the
        // same literal.
        part.literal += kPageCountMark;
        return;
    }
    const auto reference = isPlainName(source) ? field(script::splitPath(source)) : std::nullopt;
    if (reference) {
        part.value = resolve(script::splitPath(source));
        const Field& described = reference->dataSet->field(reference->index);
        if (described.type() != FieldType::Blob)
            part.fieldText = [reference] { return reference->dataSet->text(reference->index); };
        part.fieldFormat = described.displayFormat();
        formula.showsOwnText = described.hasOwnText();
    } else {
        // A variable's name may be any text, such as "t.Start date", which need not compile as an
        // expression, so the whole text is looked up first.
        part.value = m_variables.contains(source.toLower()) ? resolve({source}) : expression(source, scope);
        if (const auto totalled = field(script::splitPath(totalledName(source))))
            part.fieldFormat = totalled->dataSet->field(totalled->index).displayFormat();
    }
    formula.parts.emplace_back();
}

Source* Formulas::source(const QString& name, const Scope& scope)
{
    Source* source = findSource(m_sources, name);
    if (source)
        source->open();
    else if (!name.isEmpty())
        noteProblem(scope.place, tr("data set \"%1\" not found.").arg(name));
    return source;
}

std::optional<Formulas::FieldReference> Formulas::field(const QStringList& path)
{
    // A bare name is searched in the sources of the scope, in order; a name of two parts goes
    // straight to the named source, even one outside the scope.
    const QList<Source*> candidates = path.size() == 1   ? m_scope.sources
                                      : path.size() == 2 ? QList{findSource(m_sources, path[0])}
                                                         : QList<Source*>();
    for (Source* source : candidates) {
        if (const int index = source ? source->findField(path.last()) : -1; index >= 0)
            return FieldReference{&source->dataSet(), index};
    }
    return std::nullopt;
}

Expression Formulas::resolve(const QStringList& path)
{
    const QString name = path.join('.');
    if (const auto reference = field(path))
        return [reference] { return (*reference->dataSet)[reference->index].toVariant(); };
    // Held by reference, so that a dialog's answers and the script's assignments show in
    // expressions compiled before them.
    if (const auto found = m_variables.find(name.toLower()); found != m_variables.end())
        return [&value = found->second] { return value; };
    if (Expression value = counter(name))
        return value;

    const bool namesSource = path.size() == 2 && findSource(m_sources, path[0]);
    // In the script an unknown name is more likely a misspelt variable, which the compiler reports with its line.
    if (path.isEmpty() || (!namesSource && (m_script.declares(path[0]) || m_scope.isScript)))
        return {};
    // Anywhere else an unknown name is noted and reads as null, so compiling goes on and one check
    // can find several.
    noteProblem(m_scope.place, namesSource ? tr("field \"%1\" not found in \"%2\".").arg(path[1], path[0])
                                           : tr("field or variable \"%1\" not found.").arg(name));
    return [] { return Variant(); };
}

QStringList Formulas::counterNames()
{
    return {"Page#", pageCountName, "Line#", "GroupLine#", "FinalPass"};
}

Expression Formulas::counter(const QString& name)
{
    const auto is = [&](const QString& other) { return name.compare(other, Qt::CaseInsensitive) == 0; };
    if (is("FinalPass"))
        return [this] { return counters.finalPass; };
    // Within a larger expression the page count is needed as a number, which the mark cannot give,
    // so a first pass has to count the pages.
    m_needsTwoPasses |= is(pageCountName);
    const int* value = is("Page#")         ? &counters.page
                       : is(pageCountName) ? &counters.pageCount
                       : is("Line#")       ? &counters.line
                       : is("GroupLine#")  ? &counters.groupLine
                                           : nullptr;
    return value ? [value] { return Variant(*value); } : Expression();
}

void Formulas::noteProblem(const QString& place, const QString& text)
{
    // The same problem at the same place is listed once.
    if (const QString problem = place + ": " + text; !m_problems.contains(problem))
        m_problems << problem;
}

} // namespace quenley::report
