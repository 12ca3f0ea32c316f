/*
 * Compiles the declaring parts of a script and the sequence of its main blocks. A name enters its
 * scope as soon as its declaration is read, so the text after it can resolve it in the same pass.
 * m_routine decides where names go: while it is null, into the program's scope and the runtime's
 * globals, otherwise into m_locals and numbered slots of the routine's frame. Constants are
 * evaluated during compilation, on a temporary frame.
 */
#include "platform/script/compiler.h"

#include <QScopedValueRollback>

namespace quenley::script {
namespace {

constexpr int maximumNesting = 150;

// Looks the name up in lower case and folds related types into one: "byte" and "int64" are both
// Integer, and "char" is a String. An unknown name gives no type, which the caller reports.
std::optional<Type> namedType(const QString& name)
{
    static const QHash<QString, Type> types{
        {"variant", Type::Variant}, {"boolean", Type::Boolean},  {"byte", Type::Integer},
        {"word", Type::Integer},    {"integer", Type::Integer},  {"longint", Type::Integer},
        {"int64", Type::Integer},   {"cardinal", Type::Integer}, {"currency", Type::Currency},
        {"real", Type::Float},      {"single", Type::Float},     {"double", Type::Float},
        {"extended", Type::Float},  {"string", Type::String},    {"char", Type::String},
        {"tdate", Type::DateTime},  {"ttime", Type::DateTime},   {"tdatetime", Type::DateTime}};
    const auto found = types.find(name.toLower());
    return found == types.end() ? std::nullopt : std::optional(*found);
}

} // namespace

Compiler::Nesting::Nesting(Compiler& compiler) : m_compiler(compiler), m_outerDepth(compiler.m_depth)
{
    deepen();
}

Compiler::Nesting::~Nesting()
{
    // Goes back to the depth before this object, which undoes any number of deepen calls at once.
    m_compiler.m_depth = m_outerDepth;
}

void Compiler::Nesting::deepen()
{
    if (++m_compiler.m_depth > maximumNesting)
        m_compiler.m_lexer.fail(tr("The script is nested too deeply"));
    // The routine remembers the deepest level met while it is compiled.
    if (Routine* routine = m_compiler.m_routine)
        routine->nesting = std::max(routine->nesting, m_compiler.m_depth);
}

Compiler::Compiler(Runtime& runtime, const QString& source) : m_runtime(runtime), m_lexer(source) {}

void Compiler::program()
{
    if (m_lexer.accept("program")) {
        m_lexer.takeIdentifier();
        m_lexer.expect(";");
    }
    // Declarations and a block ending in "." may repeat, and each block is added as a main block
    // of its own. A text of declarations alone is accepted and adds none.
    for (declarations(); !m_lexer.atEnd(); declarations()) {
        m_runtime.mainBlocks.push_back(block());
        m_lexer.expect(".");
    }
}

void Compiler::declarations()
{
    for (;;) {
        if (m_lexer.accept("const"))
            constants();
        else if (m_lexer.accept("var"))
            variables();
        else if (!m_routine && (m_lexer.at("function") || m_lexer.at("procedure")))
            routine();
        else
            return;
    }
}

void Compiler::constants()
{
    do {
        const Token name = m_lexer.takeIdentifier();
        const Type declared = m_lexer.accept(":") ? type().type : Type::Variant;
        m_lexer.expect("=");
        // The value is computed before the name is declared, so a constant cannot refer to itself.
        // Without a type it is converted to Variant.
        const Variant value = located(position(), [&] { return convert(constant(), declared); });
        declare(name, Symbol(std::in_place_type<Variant>, value));
        m_lexer.expect(";");
    } while (m_lexer.atIdentifier());
}

void Compiler::variables()
{
    do {
        const QList<Token> names = identifiers();
        m_lexer.expect(":");
        DeclaredType declared = type();
        // The value replaces the type's own initial value for the whole list: in "a, b: Integer =
        // 1" both start at 1.
        if (m_lexer.accept("="))
            declared.initial = located(position(), [&] { return convert(constant(), declared.type); });
        m_lexer.expect(";");
        for (const Token& name : names)
            declareVariable(name, declared);
    } while (m_lexer.atIdentifier());
}

void Compiler::routine()
{
    const Position start = position();
    // The symbol and m_routine point at this element, so the container must not move its elements
    // when more routines are added.
    Routine& routine = m_runtime.routines.emplace_back(heading());
    m_lexer.expect(";");
    // Declared while m_routine is still null, so the name lands in the program's scope, and before
    // the body is compiled, so the routine can call itself.
    declare({.text = routine.name, .position = start}, &routine);

    m_routine = &routine;
    for (qsizetype slot = 0; const Parameter& parameter : routine.parameters)
        declare({.text = parameter.name, .position = start}, Variable{.type = parameter.type, .slot = slot++});
    const Type result = routine.resultType.value_or(Type::Variant);
    // Result takes the first slot after the parameters, and a procedure has one too, as a Variant.
    // With two parameters these hold slots 0 and 1, Result holds 2 and the first local variable 3.
    declareVariable({.text = "Result", .position = start}, {result, initialValue(result)});
    declarations();
    routine.body = block();
    m_lexer.expect(";");
    m_routine = nullptr;
    m_locals.clear();
}

Routine Compiler::heading()
{
    // The caller has made sure that the word is "function" or "procedure". Whatever is not
    // "function" counts as a procedure and leaves resultType empty.
    const bool isFunction = m_lexer.take().is("function");
    // Braces evaluate their parts from left to right, so the name is read before the parameters.
    Routine routine{.name = m_lexer.takeIdentifier().text, .parameters = parameters()};
    if (isFunction) {
        m_lexer.expect(":");
        routine.resultType = type().type;
    }
    return routine;
}

std::vector<Parameter> Compiler::parameters()
{
    std::vector<Parameter> parameters;
    // A missing list and "()" both mean no parameters.
    if (!m_lexer.accept("(") || m_lexer.accept(")"))
        return parameters;
    do {
        Parameter parameter{.byReference = m_lexer.accept("var")};
        m_lexer.accept("const");
        const QList<Token> names = identifiers();
        m_lexer.expect(":");
        parameter.type = type().type;
        if (m_lexer.accept("="))
            parameter.defaultValue = constant();
        // Names in one group share mode, type and default: "(var a, b: Integer; c: Integer = 5)"
        // gives three parameters, the first two by reference.
        for (const Token& name : names) {
            parameter.name = name.text;
            parameters.push_back(parameter);
        }
    } while (m_lexer.accept(";"));
    m_lexer.expect(")");
    return parameters;
}

QList<Token> Compiler::identifiers()
{
    QList<Token> names;
    do
        names << m_lexer.takeIdentifier();
    while (m_lexer.accept(","));
    return names;
}

Compiler::DeclaredType Compiler::type()
{
    // Element types recurse through arrayType, so "array of array of ..." counts against the
    // nesting limit.
    const Nesting nesting(*this);
    if (m_lexer.accept("array"))
        return located(position(), [this] { return arrayType(); });
    const Token name = m_lexer.takeIdentifier();
    const std::optional<Type> type = namedType(name.text);
    if (!type)
        throw ScriptError(tr("Unknown type '%1'").arg(name.text), name.position);
    return {*type, initialValue(*type)};
}

Compiler::DeclaredType Compiler::arrayType()
{
    QList<std::pair<qint64, qint64>> dimensions;
    if (m_lexer.accept("[")) {
        do {
            const qint64 low = toInteger(constant());
            m_lexer.expect("..");
            // Prepending puts the last dimension first, as arrays are built from the inside out.
            // "array[1..2, 0..4] of Integer" first makes an array 0..4 of integers, then an array
            // 1..2 of those.
            dimensions.prepend({low, toInteger(constant())});
        } while (m_lexer.accept(","));
        m_lexer.expect("]");
    } else {
        // Without bounds the array runs from 0 to -1 and so starts empty.
        dimensions.append({0, -1});
    }
    m_lexer.expect("of");
    DeclaredType declared = type();
    for (const auto& [low, high] : dimensions)
        declared = {Type::Array, Variant::fromValue(Array(low, high, declared.type, declared.initial))};
    return declared;
}

/// Evaluated at once. Inside a routine it meets the variables at their initial values, and cannot call the routine.
Variant Compiler::constant()
{
    Arguments frame;
    if (m_routine) {
        // Parameters come first and locals after them, matching the slots that declareVariable
        // hands out.
        frame = Arguments(m_routine->parameters.size()) + m_routine->locals;
        m_routine->body = [start = position()]() -> Flow { throw ScriptError(tr("Constant expected"), start); };
    }
    // Puts the previous frame back on leaving, also after an error, so the runtime does not keep a
    // pointer to this local frame.
    const QScopedValueRollback outerFrame(m_runtime.frame, &frame);
    return m_runtime.enter(expression());
}

void Compiler::declare(const Token& name, const Symbol& symbol)
{
    // Names ignore case, and a clash counts within one scope only, so a local may hide a name of
    // the program.
    Scope& scope = m_routine ? m_locals : m_runtime.program;
    if (scope.contains(name.text.toLower()))
        throw ScriptError(tr("Identifier redeclared: '%1'").arg(name.text), name.position);
    scope.insert(name.text.toLower(), symbol);
}

void Compiler::declareVariable(const Token& name, const DeclaredType& type)
{
    // The symbol stores the address of the new global, so the container of globals must keep its
    // elements in place as it grows.
    if (!m_routine)
        return declare(name, Variable{.type = type.type, .global = &m_runtime.globals.emplace_back(type.initial)});
    // The slot is the count of parameters and locals so far, so it has to be taken before the
    // initial value is appended.
    declare(name, Variable{.type = type.type, .slot = std::ssize(m_routine->parameters) + m_routine->locals.size()});
    m_routine->locals << type.initial;
}

} // namespace quenley::script
