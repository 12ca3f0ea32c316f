/*
 * Keeps the whole state of one interpreter in a single Runtime and offers the host a way in. Host
 * names go there under lower-case keys, compile() adds the program's names and main blocks, and
 * run(), call() and evaluate() execute the resulting closures through Runtime::enter. Host names
 * and the resolver are looked up during compilation, so they have to be added before the text that
 * uses them is compiled.
 */
#include "platform/script/engine.h"

#include "platform/script/compiler.h"
#include "platform/script/standard_library.h"

#include <QRegularExpression>

namespace quenley::script {
namespace {

Routine& declareHostRoutine(Runtime& runtime, const FunctionInfo& info)
{
    // The symbol table keeps the address of this element, so the container must not move its
    // elements as it grows.
    Routine& routine = runtime.routines.emplace_back(Compiler(runtime, info.declaration).heading());
    runtime.host.insert(routine.name.toLower(), &routine);
    runtime.functions.insert(routine.name.toLower(), info);
    return routine;
}

} // namespace

QString FunctionInfo::name() const
{
    Lexer lexer(declaration);
    // The first token is the keyword, so one step leads to the name.
    lexer.take();
    return lexer.current().text;
}

Engine::Engine() : m_runtime(std::make_unique<Runtime>())
{
    addStandardLibrary(*this);
    addFunction({"function ExceptionMessage: string", Runtime::tr("Other")},
                [this](Arguments&) { return m_runtime->caughtMessage; });
}

Engine::~Engine() = default;

void Engine::addConstant(const QString& name, const Variant& value)
{
    m_runtime->host.insert(name.toLower(), Symbol(std::in_place_type<Variant>, value));
}

void Engine::addObject(const QString& name, ObjectPointer object)
{
    addConstant(name, Variant::fromValue(std::move(object)));
}

void Engine::addFunction(const FunctionInfo& info, Function function)
{
    declareHostRoutine(*m_runtime, info).hostFunction = std::move(function);
}

void Engine::addMacro(const FunctionInfo& info, Macro macro)
{
    declareHostRoutine(*m_runtime, info).macro = std::move(macro);
}

void Engine::setNameResolver(NameResolver resolver)
{
    m_runtime->resolver = std::move(resolver);
}

bool Engine::declares(const QString& name) const
{
    return m_runtime->program.contains(name.toLower()) || m_runtime->host.contains(name.toLower());
}

QList<FunctionInfo> Engine::functions() const
{
    return m_runtime->functions.values();
}

void Engine::setTimeLimit(std::chrono::milliseconds limit)
{
    m_runtime->timeLimit = limit;
}

void Engine::compile(const QString& program)
{
    const auto forgetProgram = [this] {
        m_runtime->program.clear();
        m_runtime->mainBlocks.clear();
    };
    // Clearing first keeps names of the old program from being found while the new one compiles;
    // the guard clears again if compiling throws halfway.
    forgetProgram();
    auto onFailure = qScopeGuard(forgetProgram);
    Compiler(*m_runtime, program).program();
    onFailure.dismiss();
}

void Engine::run()
{
    m_runtime->enter([this] {
        for (const Statement& block : m_runtime->mainBlocks)
            block();
        return Variant();
    });
}

Variant Engine::call(const QString& name, const Arguments& arguments)
{
    // Only the program's own names are searched, so a host function ends in the same error as an
    // unknown name.
    const Symbol symbol = m_runtime->program.value(name.toLower());
    const auto* routine = std::get_if<Routine*>(&symbol);
    if (!routine)
        throw ScriptError(Runtime::tr("The script has no routine '%1'").arg(name), {});
    // The count must match exactly: default values are filled in for calls in script text, by
    // Compiler::arguments, but not here.
    if (std::ssize((*routine)->parameters) != arguments.size())
        throw ScriptError(Runtime::tr("Wrong number of arguments for '%1'").arg(name), {});
    // invoke() works on this copy, so what a `var` parameter receives does not reach the host.
    Arguments frame = arguments;
    return m_runtime->enter([&] { return located({}, [&] { return m_runtime->invoke(**routine, frame, {}); }); });
}

Expression Engine::compileExpression(const QString& expression)
{
    // Parsing happens now, so syntax errors surface here and not when the returned code runs.
    return [runtime = m_runtime.get(), code = Compiler(*m_runtime, expression).wholeExpression()] {
        return runtime->enter(code);
    };
}

Variant Engine::evaluate(const QString& expression)
{
    return compileExpression(expression)();
}

Variant Engine::evaluate(const Expression& argument)
{
    return m_runtime->enter(argument);
}

QStringList splitPath(const QString& reference)
{
    // Points inside quotes do not split and a doubled quote stands for one: `A."b.c"` gives A and
    // b.c.
    static const QRegularExpression part(R"re("((?:[^"]|"")*)"|[^."]+)re");
    QStringList path;
    for (const QRegularExpressionMatch& match : part.globalMatch(reference))
        path << (match.hasCaptured(1) ? match.captured(1).replace("\"\"", "\"") : match.captured());
    return path;
}

} // namespace quenley::script
