#pragma once

#include "platform/script/script_error.h"
#include "platform/script/variant.h"

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace quenley::script {

struct Runtime;

/// Compiled code that yields a value. It is valid while its engine lives.
using Expression = std::function<Variant()>;

/// Receives its arguments converted to the declared types; what it leaves in a `var` parameter reaches the caller's
/// variable. It is not called, and the result is null, when a number or a date is declared and null is passed.
using Function = std::function<Variant(Arguments&)>;

/// Makes the code of one call from the code of its arguments, and so decides which of them are evaluated, and when.
using Macro = std::function<Expression(const std::vector<Expression>&)>;

/// Gives a meaning to names that the program does not declare: `Total`, `Orders."Due date"` or `<any text>`. The path
/// holds the parts between the points. An empty answer leaves the name to what the host has added.
using NameResolver = std::function<Expression(const QStringList& path)>;

/// A function as the script author's list shows it.
struct FunctionInfo
{
    QString declaration; ///< In Pascal: "function Pad(Text: string; Size: Integer = 10): string".
    QString category;
    QString description;

    QString name() const;
};

/// An interpreter of Pascal expressions and programs, with the standard functions. A script reaches nothing but what
/// the host adds. Every failure is a ScriptError with line and column.
class Engine
{
public:
    Engine();
    ~Engine();
    Q_DISABLE_COPY_MOVE(Engine)

    // Names are compared without regard to case; a later one replaces an earlier one.
    void addConstant(const QString& name, const Variant& value);
    void addObject(const QString& name, ObjectPointer object);
    void addFunction(const FunctionInfo& info, Function function);
    void addMacro(const FunctionInfo& info, Macro macro);
    void setNameResolver(NameResolver resolver);

    /// Whether the host or the program has declared the name.
    bool declares(const QString& name) const;
    /// In the order of their names.
    QList<FunctionInfo> functions() const;

    /// How long one run, call or evaluation may take before it is stopped with a RunawayError. Five seconds at first.
    void setTimeLimit(std::chrono::milliseconds limit);

    /// Replaces the program; after a failure there is none. Text after "end." continues it, so that sources with
    /// their own main blocks can be joined.
    void compile(const QString& program);
    /// Runs the program's main block.
    void run();
    /// Calls a function or procedure of the program.
    Variant call(const QString& name, const Arguments& arguments = {});

    /// The expression sees the program's globals and routines.
    Expression compileExpression(const QString& expression);
    Variant evaluate(const QString& expression);
    /// Runs the code of a macro's argument that the host has kept for later.
    Variant evaluate(const Expression& argument);

private:
    std::unique_ptr<Runtime> m_runtime;
};

/// `Orders."Due date"` gives Orders and Due date.
QStringList splitPath(const QString& reference);

} // namespace quenley::script
