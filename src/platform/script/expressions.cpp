/*
 * Parses expressions by recursive descent and turns each construct directly into a closure, so no
 * syntax tree remains and the text is read only once. Control descends from expression() through
 * the precedence levels of operation() to factor(), designator() and primary(), and comes back up
 * for nested expressions. An Operand carries reading code and, where the construct allows it,
 * writing code, which lets one parser serve values, assignment targets and by-reference arguments.
 * Syntax errors are thrown while parsing; code that may fail later remembers its source position
 * for located().
 */
#include "platform/script/compiler.h"

namespace quenley::script {
namespace {

Expression literal(const Variant& value)
{
    return [value] { return value; };
}

// Runs the code from left to right, so a later expression sees the side effects of an earlier one.
Arguments evaluated(const std::vector<Expression>& expressions)
{
    Arguments values;
    values.reserve(expressions.size());
    for (const Expression& expression : expressions)
        values << expression();
    return values;
}

} // namespace

Expression Compiler::wholeExpression()
{
    Expression code = expression();
    // One closing semicolon is tolerated; `1; 2` still fails because tokens remain.
    m_lexer.accept(";");
    if (!m_lexer.atEnd())
        m_lexer.fail(tr("The expression should end here"));
    return code;
}

Expression Compiler::expression()
{
    // `in` binds more loosely than everything else: `x + 1 in [2..4]` tests the sum, and `not x in
    // [2]` applies `not` to x before the test.
    Expression value = operation(Precedence::Comparison);
    if (!m_lexer.accept("in"))
        return value;
    m_lexer.expect("[");
    Membership contains = membership();
    m_lexer.expect("]");
    return [value = std::move(value), contains = std::move(contains)] { return Variant(contains(value())); };
}

/// A chain of operators of one precedence is a list, not a tree, so its length costs no stack.
Expression Compiler::operation(Precedence precedence)
{
    struct Step
    {
        const Operator* op;
        Position position;
        Expression operand;
    };
    // Operands come from the next tighter level. This relies on Comparison, Sum and Product being
    // numbered consecutively in that order.
    const auto operand = [&] {
        return precedence == Precedence::Product ? factor() : operation(Precedence(int(precedence) + 1));
    };

    Expression first = operand();
    std::vector<Step> steps;
    // Braces evaluate their items from left to right, so the operator is taken before its right
    // operand is parsed. Parentheses would not promise that order.
    while (const Operator* op = findOperator(m_lexer.current(), precedence))
        steps.push_back({op, m_lexer.take().position, operand()});
    if (steps.empty())
        return first;

    return [first = std::move(first), steps = std::move(steps)] {
        Variant value = first();
        for (const Step& step : steps) {
            // A decided step is skipped without running its operand, but the chain goes on. In
            // `True or A xor True`, A is not evaluated, then `xor` still applies and gives False.
            if (!step.op->isDecidedBy(value))
                value = located(step.position, [&] { return step.op->apply(value, step.operand()); });
        }
        return value;
    };
}

Expression Compiler::factor()
{
    // Nested parentheses, brackets and runs of signs all come back through this method, so the
    // guard meets each level of them.
    const Nesting nesting(*this);
    const Position start = position();
    // The operand is parsed at once, by the capture, but runs later. Being a factor, it binds
    // tightly: `-a * b` is `(-a) * b`, and `not a = b` is `(not a) = b`.
    const auto unary = [&](Variant (*apply)(const Variant&)) -> Expression {
        return [start, apply, operand = factor()] { return located(start, [&] { return apply(operand()); }); };
    };
    if (m_lexer.accept("not"))
        return unary(complement);
    if (m_lexer.accept("-"))
        return unary(negate);
    return m_lexer.accept("+") ? factor() : designator().read;
}

Compiler::Membership Compiler::membership()
{
    const Position start = position();
    // An empty second expression marks a single value instead of a range. At least one entry is
    // required, so `x in []` does not compile.
    std::vector<std::pair<Expression, Expression>> ranges;
    do {
        Expression low = expression();
        ranges.emplace_back(std::move(low), m_lexer.accept("..") ? expression() : Expression());
    } while (m_lexer.accept(","));

    return [start, ranges = std::move(ranges)](const Variant& value) {
        const auto holds = [&](const auto& range) {
            const auto& [low, high] = range;
            // For `5 in [1, 3..6]`, 5 differs from 1, then is at least 3 and at most 6, so the
            // answer is True. Bounds run only as far as needed: the upper one is skipped when the
            // lower one fails, and later entries are skipped after a match.
            return high ? compare(value, low()) >= 0 && compare(value, high()) <= 0 : compare(value, low()) == 0;
        };
        return located(start, [&] { return std::ranges::any_of(ranges, holds); });
    };
}

Compiler::Operand Compiler::designator()
{
    Nesting nesting(*this);
    Operand operand = primary();
    // Parsing the suffixes is a loop, but each one wraps the closure before it, so reading the
    // result recurses once per suffix. That is why every suffix deepens the nesting.
    for (;; nesting.deepen()) {
        if (m_lexer.accept(".")) {
            operand = member(operand);
        } else if (m_lexer.accept("[")) {
            // `a[1, 2]` builds the same code as `a[1][2]`.
            for (operand = element(operand); m_lexer.accept(","); nesting.deepen())
                operand = element(operand);
            m_lexer.expect("]");
        } else {
            return operand;
        }
    }
}

Compiler::Operand Compiler::assignable()
{
    const Position start = position();
    Operand operand = designator();
    // Writing code is what makes an operand a variable. Literals, calls, constants and resolved
    // names come without it and are refused here, at compile time.
    if (!operand.write)
        throw ScriptError(tr("Variable expected"), start);
    return operand;
}

Compiler::Operand Compiler::primary()
{
    const Position start = position();
    if (m_lexer.current().kind == Token::Literal)
        return {literal(m_lexer.take().value)};
    if (m_lexer.accept("(")) {
        Expression inner = expression();
        m_lexer.expect(")");
        // Only reading code is passed on, so `(x)` can neither be assigned to nor passed by
        // reference.
        return {std::move(inner)};
    }
    if (m_lexer.accept("[")) {
        std::vector<Expression> items;
        // `[]` gives an empty array, while `[1,]` fails because an expression must follow each
        // comma.
        for (; !m_lexer.accept("]"); items.push_back(expression())) {
            if (!items.empty())
                m_lexer.expect(",");
        }
        return {
            [start, items = std::move(items)] { return located(start, [&] { return arrayOf(evaluated(items)); }); }};
    }
    // An operand is expected here, so `<` cannot be a comparison and may open a raw reference.
    // Without a resolver it falls through to the error below.
    if (m_lexer.at("<") && m_runtime.resolver) {
        const QString reference = m_lexer.takeReference();
        if (Expression value = m_runtime.resolver(splitPath(reference)))
            return {std::move(value)};
        throw ScriptError(tr("Undeclared identifier: '%1'").arg(reference), start);
    }
    if (!m_lexer.atIdentifier() && m_lexer.current().kind != Token::QuotedName)
        m_lexer.fail(tr("Expression expected"));
    return named();
}

/// The program's own names come first, then the resolver's, then the host's.
Compiler::Operand Compiler::named()
{
    const Lexer atName = m_lexer;
    const Token name = m_lexer.take();
    const QString key = name.text.toLower();

    // Inside a function, its own name before `:=` means the result variable. Anywhere else the
    // name remains a call, which is what makes recursion possible.
    if (m_routine && m_lexer.at(":=") && key == m_routine->name.toLower())
        return operandFor(m_locals.value("result"), name.position);
    for (const Scope* scope : {&m_locals, &m_runtime.program}) {
        if (scope->contains(key))
            return operandFor(scope->value(key), name.position);
    }
    if (m_runtime.resolver && !m_lexer.at("(")) {
        // The resolver must see the whole path, so the lexer goes back to the name and reads on
        // over the points. If the answer is empty, it returns to just after the first name, and
        // designator() then treats `.B` as a member access.
        const Lexer afterName = std::exchange(m_lexer, atName);
        if (Expression value = resolvedPath())
            return {std::move(value)};
        m_lexer = afterName;
    }
    if (!m_runtime.host.contains(key))
        throw ScriptError(tr("Undeclared identifier: '%1'").arg(name.text), name.position);
    return operandFor(m_runtime.host.value(key), name.position);
}

Expression Compiler::resolvedPath()
{
    QStringList path;
    do {
        // Any word will do, even a reserved one, so `Orders.End` can be a path.
        if (m_lexer.current().kind != Token::Word && m_lexer.current().kind != Token::QuotedName)
            m_lexer.fail(tr("Identifier expected"));
        path << m_lexer.take().text;
    } while (m_lexer.accept("."));
    return m_runtime.resolver(path);
}

Compiler::Operand Compiler::operandFor(const Symbol& symbol, Position position)
{
    if (const auto* routine = std::get_if<Routine*>(&symbol))
        return {call(**routine, position)};
    if (const auto* declared = std::get_if<Variable>(&symbol))
        return variable(*declared);
    // A constant's value is built into the code, so replacing the constant later does not affect
    // expressions already compiled.
    return {literal(std::get<Variant>(symbol))};
}

Compiler::Operand Compiler::variable(const Variable& variable)
{
    // The place is looked up each time the code runs. A local is only a slot number, applied to
    // whichever frame is current, so the same code serves every invocation of the routine.
    const auto storage = [&runtime = m_runtime, variable]() -> Variant& {
        return variable.global ? *variable.global : (*runtime.frame)[variable.slot];
    };
    return {.read = storage,
            .write = [storage, type = variable.type](const Variant& value) { storage() = convert(value, type); },
            .storage = storage};
}

Compiler::Operand Compiler::element(const Operand& base)
{
    const Position start = position();
    // Reading and writing code share one copy of the base. If each held its own, the closures
    // would double with every further index.
    const auto parts = std::make_shared<std::pair<Operand, Expression>>(base, expression());
    Operand operand{[start, parts] {
        const Variant container = parts->first.read();
        return located(start, [&] { return elementOf(container, parts->second()); });
    }};
    if (base.write) {
        operand.write = [parts](const Variant& value) {
            const auto& [base, index] = *parts;
            const Variant key = index();
            // A plain variable is changed in place. For `a[1][2] := 5` the base `a[1]` has no
            // storage of its own, so its value is read, changed in a copy and written back through
            // the base.
            if (base.storage)
                return setElementOf(base.storage(), key, value);
            Variant container = base.read();
            setElementOf(container, key, value);
            base.write(container);
        };
    }
    return operand;
}

Compiler::Operand Compiler::member(const Operand& base)
{
    const Token name = m_lexer.takeIdentifier();
    const auto object = std::make_shared<Expression>(base.read);
    // Setting goes through the object that the base yields, so the base itself need not be
    // writable.
    return {.read = [object,
                     name] { return located(name.position, [&] { return toObject((*object)())->member(name.text); }); },
            .write = [object, name](const Variant& value) { toObject((*object)())->setMember(name.text, value); }};
}

Expression Compiler::call(const Routine& routine, Position position)
{
    std::vector<Expression> values;
    std::vector<std::pair<qsizetype, decltype(Operand::write)>> references;
    for (Operand& argument : arguments(routine, position)) {
        // arguments() leaves writing code only on by-reference operands, so its presence
        // identifies them; the index ties each one to its place in the argument list.
        if (argument.write)
            references.emplace_back(values.size(), std::move(argument.write));
        values.push_back(std::move(argument.read));
    }
    if (routine.macro) {
        // The macro itself runs once, here, while compiling, and receives code instead of values.
        // Only what it returns runs later.
        return [position, code = located(position, [&] { return routine.macro(values); })] {
            return located(position, std::cref(code));
        };
    }
    return [&runtime = m_runtime, &routine, position, values = std::move(values), references = std::move(references)] {
        return located(position, [&] {
            Arguments arguments = evaluated(values);
            const Variant result = runtime.invoke(routine, arguments, position);
            // By-reference arguments are copied back after the routine returns. If it throws, the
            // caller's variables stay as they were; if one variable is passed twice, the later
            // parameter wins.
            for (const auto& [index, write] : references)
                write(arguments[index]);
            return result;
        });
    };
}

/// One operand for each parameter; only those passed by reference can be written.
std::vector<Compiler::Operand> Compiler::arguments(const Routine& routine, Position position)
{
    std::vector<Operand> arguments;
    if (m_lexer.accept("(") && !m_lexer.accept(")")) {
        do {
            // Checked before parsing the argument, because the next line indexes the parameter
            // list with this count.
            if (arguments.size() == routine.parameters.size())
                m_lexer.fail(tr("Too many arguments for '%1'").arg(routine.name));
            arguments.push_back(routine.parameters[arguments.size()].byReference ? assignable()
                                                                                 : Operand{expression()});
        } while (m_lexer.accept(","));
        m_lexer.expect(")");
    }
    // Omitted arguments can only be the last ones. With `Size: Integer = 10` declared last,
    // leaving it out supplies the literal 10.
    for (const Parameter& parameter : routine.parameters | std::views::drop(arguments.size())) {
        if (!parameter.defaultValue)
            throw ScriptError(tr("Not enough arguments for '%1'").arg(routine.name), position);
        arguments.push_back({literal(*parameter.defaultValue)});
    }
    return arguments;
}

} // namespace quenley::script
