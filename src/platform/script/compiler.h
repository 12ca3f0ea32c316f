#pragma once

#include "platform/script/lexer.h"
#include "platform/script/operators.h"
#include "platform/script/runtime.h"

namespace quenley::script {

/// Turns one text into closures in a single pass, resolving every name as it goes. The grammar is spread over
/// declarations.cpp, statements.cpp and expressions.cpp.
class Compiler
{
    Q_DECLARE_TR_FUNCTIONS(Compiler)

public:
    Compiler(Runtime& runtime, const QString& source);

    /// Adds the program's symbols and main blocks to the runtime.
    void program();
    Expression wholeExpression();
    /// "function Name(parameters): Type", without a body.
    Routine heading();

private:
    /// Something that is read and, when it has `write`, may be assigned to.
    struct Operand
    {
        Expression read;
        std::function<void(const Variant&)> write;
        std::function<Variant&()> storage; ///< Of a variable: lets an element change without copying the array.
    };

    struct DeclaredType
    {
        Type type;
        Variant initial;
    };

    /// Whether a value is one of a list of values and ranges.
    using Membership = std::function<bool(const Variant&)>;

    /// Counts one level of nesting while it lives, and refuses a text that would exhaust the stack.
    class Nesting
    {
    public:
        explicit Nesting(Compiler& compiler);
        ~Nesting();
        void deepen();

    private:
        Compiler& m_compiler;
        int m_outerDepth;
    };

    void declarations();
    void constants();
    void variables();
    void routine();
    std::vector<Parameter> parameters();
    QList<Token> identifiers();
    DeclaredType type();
    DeclaredType arrayType();
    Variant constant();
    void declare(const Token& name, const Symbol& symbol);
    void declareVariable(const Token& name, const DeclaredType& type);

    Statement statement();
    Statement statementsUntil(std::initializer_list<const char*> closers);
    Statement block();
    Statement assignmentOrCall();
    Statement ifStatement();
    Statement caseStatement();
    Statement forStatement();
    Statement whileStatement();
    Statement repeatStatement();
    Statement tryStatement();
    std::function<bool()> condition();

    Expression expression();
    Expression operation(Precedence precedence);
    Expression factor();
    Membership membership();
    Operand designator();
    Operand assignable();
    Operand primary();
    Operand named();
    Expression resolvedPath();
    Operand operandFor(const Symbol& symbol, Position position);
    Operand variable(const Variable& variable);
    Operand element(const Operand& base);
    Operand member(const Operand& base);
    Expression call(const Routine& routine, Position position);
    std::vector<Operand> arguments(const Routine& routine, Position position);

    Position position() const { return m_lexer.current().position; }

    Runtime& m_runtime;
    Lexer m_lexer;
    Routine* m_routine = nullptr; ///< The one being compiled.
    Scope m_locals;
    int m_depth = 0;
};

} // namespace quenley::script
