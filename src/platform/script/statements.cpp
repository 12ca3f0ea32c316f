/*
 * Compiles statements into closures that hold their compiled parts and report through a Flow how
 * they ended. The lexer is read only while compiling, so captures that call statement() or
 * expression() must be initialised in the order of the source text. At run time a Flow other than
 * Next passes up through sequences and branches; loops absorb Break and Continue and pass Exit on.
 * Loops and try blocks keep a reference to the runtime, which must outlive them.
 */
#include "platform/script/compiler.h"

namespace quenley::script {
namespace {

Statement ending(Flow flow)
{
    return [flow] { return flow; };
}

/// Repeats the body while `proceeds` says so.
template <typename Proceeds>
Flow loop(const Runtime& runtime, Position position, const Statement& body, Proceeds proceeds)
{
    while (proceeds()) {
        // Checked in each round, so that even a loop with an empty body is stopped. Continue needs
        // no case of its own: it has already ended the body, and the condition is tested next.
        runtime.checkTime(position);
        const Flow flow = body();
        if (flow == Flow::Break)
            break;
        if (flow == Flow::Exit)
            return flow;
    }
    return Flow::Next;
}

} // namespace

Statement Compiler::statement()
{
    const Nesting nesting(*this);
    static const std::pair<const char*, Statement (Compiler::*)()> structured[] = {
        {"if", &Compiler::ifStatement},       {"case", &Compiler::caseStatement},     {"for", &Compiler::forStatement},
        {"while", &Compiler::whileStatement}, {"repeat", &Compiler::repeatStatement}, {"try", &Compiler::tryStatement}};
    for (const auto& [keyword, compile] : structured) {
        if (m_lexer.accept(keyword))
            return (this->*compile)();
    }
    for (const auto& [keyword, flow] :
         {std::pair{"break", Flow::Break}, {"continue", Flow::Continue}, {"exit", Flow::Exit}}) {
        if (m_lexer.accept(keyword))
            return ending(flow);
    }
    if (m_lexer.at("begin"))
        return block();
    // Anything else is an empty statement that consumes nothing, as between the last semicolon and
    // "end".
    return m_lexer.atIdentifier() ? assignmentOrCall() : ending(Flow::Next);
}

Statement Compiler::statementsUntil(std::initializer_list<const char*> closers)
{
    std::vector<Statement> statements;
    do
        statements.push_back(statement());
    while (m_lexer.accept(";"));
    // The closer is left for the caller to take. At the end of the text the first closer is
    // demanded, so the error is about that and not about a semicolon.
    if (std::ranges::none_of(closers, [this](const char* closer) { return m_lexer.at(closer); }))
        m_lexer.expect(m_lexer.atEnd() ? *closers.begin() : ";");

    return [statements = std::move(statements)] {
        for (const Statement& statement : statements) {
            if (const Flow flow = statement(); flow != Flow::Next)
                return flow;
        }
        return Flow::Next;
    };
}

Statement Compiler::block()
{
    m_lexer.expect("begin");
    Statement body = statementsUntil({"end"});
    m_lexer.take();
    return body;
}

Statement Compiler::assignmentOrCall()
{
    const Position start = position();
    const Operand target = designator();
    Expression work = target.read;
    if (m_lexer.at(":=")) {
        if (!target.write)
            m_lexer.fail(tr("The left side cannot be assigned to"));
        m_lexer.take();
        work = [write = target.write, value = expression()] {
            write(value());
            return Variant();
        };
    }
    return [start, work] {
        // Turns a plain Error into a ScriptError, the type that a try statement catches. std::cref
        // spares a copy of the expression on each run.
        located(start, std::cref(work));
        return Flow::Next;
    };
}

std::function<bool()> Compiler::condition()
{
    const Position start = position();
    return [start, value = expression()] { return located(start, [&] { return toBoolean(value()); }); };
}

Statement Compiler::ifStatement()
{
    auto holds = condition();
    m_lexer.expect("then");
    Statement whenTrue = statement();
    Statement whenFalse = m_lexer.accept("else") ? statement() : ending(Flow::Next);
    return [holds = std::move(holds), whenTrue = std::move(whenTrue), whenFalse = std::move(whenFalse)] {
        return holds() ? whenTrue() : whenFalse();
    };
}

// The selector is computed once, and the first branch whose labels match runs alone. A branch
// without a semicolon after it must be the last before "else" or "end".
Statement Compiler::caseStatement()
{
    const Expression selector = expression();
    m_lexer.expect("of");
    std::vector<std::pair<Membership, Statement>> branches;
    while (!m_lexer.at("else") && !m_lexer.at("end")) {
        Membership labels = membership();
        m_lexer.expect(":");
        branches.emplace_back(std::move(labels), statement());
        if (!m_lexer.accept(";"))
            break;
    }
    Statement otherwise = m_lexer.accept("else") ? statementsUntil({"end"}) : ending(Flow::Next);
    m_lexer.expect("end");

    return [selector, branches = std::move(branches), otherwise = std::move(otherwise)] {
        const Variant selected = selector();
        for (const auto& [labels, body] : branches) {
            if (labels(selected))
                return body();
        }
        return otherwise();
    };
}

// Both bounds are computed once, and the count runs in a private variable, so assigning to the
// counter in the body does not change the number of rounds. For 1 to 3 the counter gets 1, 2 and
// 3; for 3 to 1 it is not written at all.
Statement Compiler::forStatement()
{
    const Position start = position();
    const Operand counter = assignable();
    m_lexer.expect(":=");
    const Expression first = expression();
    const int step = m_lexer.accept("downto") ? -1 : 1;
    if (step > 0)
        m_lexer.expect("to");
    const Expression last = expression();
    m_lexer.expect("do");

    return [&runtime = m_runtime, start, counter, first, last, step, body = statement()] {
        return located(start, [&] {
            qint64 next = toInteger(first());
            const qint64 end = toInteger(last());
            bool finished = step > 0 ? next > end : next < end;
            return loop(runtime, start, body, [&] {
                if (finished)
                    return false;
                counter.write(next);
                // Ending on equality, without a step past the last value, avoids an overflow when
                // the end is the largest or smallest 64-bit integer.
                finished = next == end;
                next += finished ? 0 : step;
                return true;
            });
        });
    };
}

Statement Compiler::whileStatement()
{
    const Position start = position();
    const auto holds = condition();
    m_lexer.expect("do");
    return [&runtime = m_runtime, start, holds, body = statement()] { return loop(runtime, start, body, holds); };
}

Statement Compiler::repeatStatement()
{
    const Position start = position();
    Statement body = statementsUntil({"until"});
    m_lexer.take();
    return [&runtime = m_runtime, start, body = std::move(body), done = condition()] {
        bool first = true;
        // The first round skips the test, so the body runs at least once; the condition is first
        // computed after it.
        return loop(runtime, start, body, [&] { return std::exchange(first, false) || !done(); });
    };
}

Statement Compiler::tryStatement()
{
    Statement body = statementsUntil({"except", "finally"});
    const bool handles = m_lexer.take().is("except");
    Statement handler = statementsUntil({"end"});
    m_lexer.take();

    return [&runtime = m_runtime, handles, body = std::move(body), handler = std::move(handler)] {
        Flow flow = Flow::Next;
        try {
            flow = body();
        } catch (const RunawayError&) {
            throw;
        } catch (const ScriptError& error) {
            runtime.caughtMessage = error.reason();
            flow = handler();
            // A finally part has run by now, and the error goes on; only except ends it here.
            if (!handles)
                throw;
            return flow;
        }
        // Without an error only a finally part runs, also when the body ended by break, continue
        // or exit.
        if (!handles)
            handler();
        return flow;
    };
}

} // namespace quenley::script
