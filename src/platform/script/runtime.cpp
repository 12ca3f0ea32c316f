/*
 * Runs routines for compiled code and holds them to a time limit and a stack limit. A script
 * routine's frame is built in the argument list itself, which becomes the current frame while the
 * body runs; a host function gets the converted arguments directly. Scoped rollbacks restore the
 * frame and the stack count even after an exception.
 */
#include "platform/script/runtime.h"

#include <QScopedValueRollback>

namespace quenley::script {
namespace {

/// The sum of the nesting of all running routines, chosen to stay far below the size of a thread's stack.
constexpr int maximumStackUse = 3000;

bool passesNullOn(Type type)
{
    return type == Type::Integer || type == Type::Float || type == Type::Currency || type == Type::DateTime;
}

} // namespace

Variant Runtime::enter(const Expression& work)
{
    if (!m_running)
        m_deadline.setRemainingTime(timeLimit);
    const QScopedValueRollback running(m_running, true);
    return work();
}

Variant Runtime::invoke(const Routine& routine, Arguments& arguments, Position position)
{
    checkTime(position);
    if (routine.hostFunction)
        return invokeHost(routine, arguments);

    // With a nesting of 4 a call counts 5, so 600 such calls reach 3000 and the next one throws.
    const QScopedValueRollback stackUse(m_stackUse, m_stackUse + routine.nesting + 1);
    if (m_stackUse > maximumStackUse)
        throw RunawayError(tr("The script recurses too deeply"), position);

    // With two parameters the result is at index 2 and the variables start at 3.
    const qsizetype resultSlot = arguments.size();
    for (qsizetype i = 0; i < resultSlot; ++i)
        arguments[i] = convert(arguments[i], routine.parameters[i].type);
    arguments += routine.locals;
    const QScopedValueRollback callerFrame(frame, &arguments);
    routine.body();
    return arguments[resultSlot];
}

Variant Runtime::invokeHost(const Routine& routine, Arguments& arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const Type type = routine.parameters[i].type;
        // The function is not called at all then; a Variant parameter does receive the null.
        if (isNull(arguments[i]) && passesNullOn(type))
            return {};
        arguments[i] = convert(arguments[i], type);
    }
    const Variant result = routine.hostFunction(arguments);
    return isNull(result) ? Variant() : convert(result, routine.resultType.value_or(Type::Variant));
}

void Runtime::checkTime(Position position) const
{
    if (m_deadline.hasExpired())
        throw RunawayError(tr("The script runs too long and was stopped"), position);
}

} // namespace quenley::script
