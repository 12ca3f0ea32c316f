/*
 * Adds conditional and division functions to a script engine as macros. A macro takes its
 * arguments as unevaluated expressions and returns a new expression, so what is evaluated is
 * decided each time the formula runs.
 */
#include "util/script/formula_script.h"

#include "platform/script/operators.h"
#include "util/script/data_set_lookup.h"

namespace quenley {
namespace {

using script::Expression;
using script::Variant;

// Gives the free functions below a tr() with a translation context.
struct TFunctions
{
    Q_DECLARE_TR_FUNCTIONS(TFunctions)
};

Expression ZeroOnError(Expression Code)
{
    return [Code = std::move(Code)]() -> Variant {
        try {
            return Code();
        } catch (const script::RunawayError&) {
            // Passed on, because answering 0 would let a runaway script carry on.
            throw;
        } catch (const Error&) {
            return 0;
        }
    };
}

Expression Choose(const std::vector<Expression>& Arguments)
{
    // The expression runs after this function has returned, so it holds its own copy of the
    // arguments. IIF(True, 5, X) gives 5 without evaluating X, even if X would fail.
    return ZeroOnError([Arguments] { return script::toBoolean(Arguments[0]()) ? Arguments[1]() : Arguments[2](); });
}

Expression Divide(const std::vector<Expression>& Arguments)
{
    return ZeroOnError([Arguments]() -> Variant {
        // Evaluated first and once; when it is 0, the numerator is not evaluated at all.
        const Variant Denominator = Arguments[1]();
        return script::compare(Denominator, 0) == 0 ? 0 : script::divide(Arguments[0](), Denominator);
    });
}

} // namespace

void AddFormulaFunctions(script::Engine& Engine)
{
    const QString Category = TFunctions::tr("Logical");
    for (const char* Name : {"IIF", "IFF"}) {
        Engine.addMacro({QString("function %1(Expr: Boolean; TrueValue, FalseValue: Variant): Variant").arg(Name),
                         Category,
                         TFunctions::tr("Returns TrueValue if specified Expr is True, otherwise returns FalseValue")},
                        Choose);
    }
    Engine.addMacro({"function DIVIDE(Numerator, Denominator: Variant): Variant", Category,
                     TFunctions::tr("Returns Numerator divided by Denominator, or 0 if Denominator is 0")},
                    Divide);
}

TFormulaScript::TFormulaScript()
{
    AddFormulaFunctions(*this);
}

void TFormulaScript::AddLookup(const QString& Name, DataSet& Table, const QString& KeyField, const QString& ResultField)
{
    addObject(Name, std::make_shared<TSimpleDataSetLookup>(Table, KeyField, ResultField));
}

} // namespace quenley
