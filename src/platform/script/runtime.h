#pragma once

#include "platform/script/engine.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QMap>

#include <deque>

namespace quenley::script {

/// How a statement ended.
enum class Flow { Next, Break, Continue, Exit };

using Statement = std::function<Flow()>;

struct Parameter
{
    QString name;
    Type type = Type::Variant;
    bool byReference = false;
    std::optional<Variant> defaultValue;
};

/// A function or procedure, of the host or of the program.
struct Routine
{
    QString name;
    std::vector<Parameter> parameters;
    std::optional<Type> resultType;

    Function hostFunction;
    Macro macro;

    /// Of a program's routine: the initial values of its result and its variables, which follow the parameters.
    Arguments locals;
    Statement body;
    int nesting = 0; ///< How deep its code nests, and so how much stack one call takes.
};

struct Variable
{
    Type type = Type::Variant;
    Variant* global = nullptr;
    qsizetype slot = 0; ///< In the frame of the running routine, when it is not global.
};

using Symbol = std::variant<Variant, Variable, Routine*>;

/// Symbols by their lower-case names.
using Scope = QHash<QString, Symbol>;

/// What compiled code refers to. Storage only grows, so that code compiled earlier stays valid.
struct Runtime
{
    Q_DECLARE_TR_FUNCTIONS(Runtime)

public:
    Scope host;
    Scope program;
    NameResolver resolver;
    QMap<QString, FunctionInfo> functions;
    std::deque<Routine> routines;
    std::deque<Variant> globals;
    std::vector<Statement> mainBlocks;

    Arguments* frame = nullptr;
    QString caughtMessage;
    std::chrono::milliseconds timeLimit{5000};

    /// Runs work on behalf of the host; the outermost entry starts the clock.
    Variant enter(const Expression& work);
    /// Calls the routine. Afterwards the arguments hold the last values of its parameters.
    Variant invoke(const Routine& routine, Arguments& arguments, Position position);
    void checkTime(Position position) const;

private:
    Variant invokeHost(const Routine& routine, Arguments& arguments);

    QDeadlineTimer m_deadline;
    bool m_running = false;
    int m_stackUse = 0;
};

/// Runs work, and gives the position to an error that has none yet.
template <typename Work>
auto located(Position position, Work work)
{
    try {
        return work();
    } catch (const ScriptError&) {
        throw;
    } catch (const Abort&) {
        throw;
    } catch (const Error& error) {
        throw ScriptError(error.message(), position);
    }
}

} // namespace quenley::script
