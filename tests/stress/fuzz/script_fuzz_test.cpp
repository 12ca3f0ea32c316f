/*
 * Runs mutated Pascal programs and mutated formulas, each under a time limit of one second.
 * Programs are read from a seed folder, compiled, run and then called by routine name; formulas
 * are written out below and evaluated with three constants. Both tests share one dictionary, and
 * both build a new engine for each input, so that nothing declared by one input reaches the next.
 */
#include "platform/system/files.h"
#include "stress/fuzz/fuzzer.h"
#include "support/sandbox.h"
#include "util/script/formula_script.h"

#include <QDirIterator>

namespace quenley::test {
namespace {

using namespace std::chrono_literals;

// The blanks belong to the entries: they keep an inserted word such as "if " from merging with its
// neighbour. Besides syntax, the list holds huge array sizes, zero divisors and numbers at or past
// the range of their type, which a random change of bytes would rarely form.
const QByteArrayList kKeywords{"begin",
                               "end",
                               "end.",
                               "var ",
                               "const ",
                               "function F: Integer; ",
                               "procedure P; ",
                               "if ",
                               " then ",
                               " else ",
                               "while True do ",
                               "repeat ",
                               " until ",
                               "for i := 1 to ",
                               " do ",
                               "case ",
                               " of ",
                               "try ",
                               " except ",
                               " finally ",
                               "array[1..2] of ",
                               "VarArrayCreate([0, 99999999], varInteger)",
                               "SetLength(a, 2000000000)",
                               "Result := ",
                               "Exit",
                               "Break",
                               "Continue",
                               ":= ",
                               "[",
                               "]",
                               "(",
                               ")",
                               "'",
                               "#",
                               "$",
                               "{",
                               "(*",
                               "//",
                               "9223372036854775807",
                               "1e4000",
                               "div 0",
                               "mod 0",
                               "shl 63",
                               "Format('%999999999d', [1])"};

QByteArrayList scriptSeeds()
{
    QByteArrayList seeds;
    // No flag asks for subdirectories, so just the scripts directly in this folder become seeds.
    QDirIterator files(sourcePath("tests/stress/fuzz/seeds/scripts"), {"*.pas"});
    while (files.hasNext())
        seeds << readFile(files.next());
    return seeds;
}

TEST(ScriptFuzz, ProgramsCompileAndRunOrFailWithAnError)
{
    Fuzzer fuzzer("scripts", scriptSeeds());
    fuzzer.dictionary = kKeywords;
    // Most changes to a program break its syntax; few at a time let more of them run.
    fuzzer.mutation = [](Mutator& mutator, const QByteArray& seed) {
        // Overrides the fuzzer's own choice of mutation for this test; the formulas below keep the
        // default.
        return mutator.mutateBytes(seed, 1 + int(mutator.below(2)));
    };
    const Fuzzer::Summary summary = fuzzer.run([](const QByteArray& input) {
        script::Engine engine;
        // Set before anything runs: a change can insert "while True do", and such a loop has no
        // end of its own.
        engine.setTimeLimit(1s);
        engine.compile(QString::fromUtf8(input));
        engine.run();
        // A mutation may have renamed or removed a routine, so each is called only if the compiled
        // program still declares it. 12! is 479001600, the largest factorial that fits a signed
        // 32-bit integer.
        if (engine.declares("Factorial"))
            engine.call("Factorial", {script::Variant(12)});
        for (const char* routine : {"Points", "Dates"}) {
            if (engine.declares(routine))
                engine.call(routine);
        }
    });
    expectReadAndRefused(summary);
}

TEST(ScriptFuzz, FormulasEvaluateOrFailWithAnError)
{
    // The seeds reach edge cases even before a change. With the constants below, the second takes
    // the larger of 6250.0025 and 8300, the third divides by Revenue - Revenue, which is zero, and
    // the fourth returns 0 because Abs(-0.5) is less than 1.
    const QByteArrayList formulas{
        "IIF(Revenue > 0, Revenue * 0.01, DIVIDE(Assets, 50))",
        "Max(Revenue * 0.005, Min(Assets * 0.01, 250000)) + RoundTo(Equity / 3, -2)",
        "DIVIDE(Assets + Revenue, Revenue - Revenue) * 100",
        "IFF(Abs(Equity) < 1, 0, Round((Assets - Equity) / Equity * 10000) / 100)",
        "Format('%.2f', [Power(1.05, 3) * Revenue]) + ' ' + IntToStr(Trunc(Assets / 1000))",
    };
    Fuzzer fuzzer("formulas", formulas);
    fuzzer.dictionary = kKeywords;
    const Fuzzer::Summary summary = fuzzer.run([](const QByteArray& input) {
        TFormulaScript script;
        script.setTimeLimit(1s);
        // The formulas refer to these names, so the constants are added before evaluate() is
        // called.
        script.addConstant("Revenue", script::Variant::fromValue(Decimal("1250000.50")));
        script.addConstant("Assets", script::Variant::fromValue(Decimal("830000")));
        script.addConstant("Equity", script::Variant::fromValue(Decimal("-0.5")));
        script.evaluate(QString::fromUtf8(input));
    });
    expectReadAndRefused(summary);
}

} // namespace
} // namespace quenley::test
