#include "platform/script/engine.h"

using namespace quenley;
using namespace quenley::script;
using namespace std::chrono_literals;
using testing::HasSubstr;

namespace {

class Script : public testing::Test
{
protected:
    Script() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    QString evaluate(const QString& expression) { return toText(engine.evaluate(expression)); }

    /// The result of a function with these declarations and statements.
    QString run(const QString& declarations, const QString& statements)
    {
        engine.compile("function Main: Variant; " + declarations + " begin " + statements + " end; begin end.");
        return toText(engine.call("Main"));
    }

    /// "reason @ line:column" of the failure to compile and run the program.
    std::string failure(const QString& program)
    {
        try {
            engine.compile(program);
            engine.run();
        } catch (const ScriptError& error) {
            return QString(error.reason() + " @ " + error.position().toString()).toStdString();
        }
        return "no failure";
    }

    Engine engine;
};

TEST_F(Script, EvaluatesExpressions)
{
    const std::pair<const char*, const char*> cases[] = {
        {"1 + 2 * 3 - 4 / 8", "6.5"},
        {"10 - 3 - 2", "5"},
        {"-7 div 2", "-3"},
        {"7 mod 4 + $10 + 1e2", "119"},
        {"1 shl 4 or 3", "19"},
        {"(1 < 2) and not (2 <= 1) xor False", "True"},
        {"False and (1 / 0 = 1)", "False"},
        {"True or (1 / 0 = 1)", "True"},
        {"5 in [1, 4..6]", "True"},
        {"'it''s' + #33 { note } (* note *) // note", "it's!"},
        {"'2' * 3", "6"},
        {"'abc'[2]", "b"},
        {"VarIsNull(Null * 2 + 1) and VarIsNull(ABS(Null)) and VarIsNull(Sqrt(Null))", "True"},
        {"(Null = Null) and (Null <> 0)", "True"},
        {"'a' + Null", "a"},
        {"IIF(1 = 1, 'yes', 1 / 0)", "yes"},
        {"Round(2.5) + Round(3.5) + Trunc(-1.9) + Abs(-2)", "7"},
        {"RoundTo(1234.567, -2)", "1234.57"},
        {"Max(2, 2.5) + Min(-1, 3) + Power(2, 3)", "9.5"},
        {"UpperCase(Copy('одит', 2, 100)) + IntToStr(Pos('c', 'abc')) + NameCase('ivan PETROV')", "ДИТ3Ivan Petrov"},
        {"Format('%s|%5d|%-4s|%.3d|%.1f|%n|%%', ['a', 12, 'b', 7, 2.25, 1234.5])", "a|   12|b   |007|2.3|1,234.50|%"},
        {"FormatFloat('#,##0.00', 1234.5)", "1,234.50"},
        {"FormatDateTime('dd.mm.yyyy hh:mm', EncodeDate(2024, 2, 28) + 2.5)", "01.03.2024 12:00"},
        {"EncodeDate(2024, 3, 1) - EncodeDate(2024, 2, 1)", "29"},
        {"YearOf(StrToDate('2021-05-06')) + DayOfWeek(EncodeDate(2024, 1, 7))", "2022"},
        {"ValidFloat('1.5') and not ValidFloat('x')", "True"},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(evaluate(expression), expected) << expression;
}

TEST_F(Script, KeepsAmountsExact)
{
    engine.addConstant("Amount", Variant::fromValue(Decimal("9007199254740993.01")));
    EXPECT_EQ(evaluate("Amount + Amount * 2"), "27021597764222979.03");
    EXPECT_THROW(evaluate("9223372036854775807 + 1"), ScriptError);
}

TEST_F(Script, RunsStatements)
{
    const struct
    {
        const char* declarations;
        const char* statements;
        const char* expected;
    } cases[] = {
        {"var i, s: Integer;",
         "for i := 1 to 9 do begin if i = 2 then continue; if i = 5 then break; s := s + i end; Result := s", "8"},
        {"var i: Integer; s: string;",
         "for i := 3 downto 1 do s := s + IntToStr(i); for i := 1 to 0 do s := ''; Main := s", "321"},
        {"var i: Integer = 5;", "while i < 8 do Inc(i); repeat Dec(i, 2) until True; Result := i", "6"},
        {"const Top = 2 * 5;", "case 7 of 1, 2: Result := 'a'; 3..Top: Result := 'b'; else Result := 'c' end", "b"},
        {"", "case 'x' of 'y': Result := 1 else Result := 2; end", "2"},
        {"", "while True do begin Result := 1; exit end; Result := 2", "1"},
        {"var a, b: array[1..2, 0..1] of Integer;", "a[2, 1] := 5; b := a; b[2][1] := 6; Result := a[2, 1] * b[2, 1]",
         "30"},
        {"var a: array of string;", "SetLength(a, 3); a[2] := 'z'; Result := a[High(a)] + IntToStr(Length(a))", "z3"},
        {"var s: string;", "s := 'audit'; Delete(s, 1, 2); Insert('e', s, 1); s[4] := 'T'; Result := s", "ediT"},
        {"var c: Currency;", "c := 2 / 3; Result := c", "0.6667"},
        {"", "try RaiseException('no'); Result := 1 except Result := ExceptionMessage end", "no"},
        {"", "try try Result := 1 / 0 finally Result := 'a' end except Result := Result + 'b' end", "ab"},
    };
    for (const auto& [declarations, statements, expected] : cases)
        EXPECT_EQ(run(declarations, statements), expected) << statements;
}

TEST_F(Script, RoutinesRecurseAndShareGlobals)
{
    engine.compile(R"(
        var Calls: Integer;
        function Factorial(N: Integer): Int64;
        begin
          Inc(Calls);
          if N <= 1 then Result := 1 else Result := N * Factorial(N - 1)
        end;
        procedure Twice(var Target: Integer; Untouched: Integer = 3);
        begin Target := Target * 2; Untouched := 0 end;
        begin Calls := 50; Twice(Calls) end.)");
    engine.run();
    EXPECT_EQ(engine.call("FACTORIAL", {10}), Variant(3628800LL));
    EXPECT_EQ(evaluate("Calls"), "110");
    EXPECT_THROW(engine.call("Missing"), ScriptError);
}

TEST_F(Script, JoinsSourcesThatHaveTheirOwnMainBlocks)
{
    engine.compile(
        "function Part: Variant; begin\r\n  Result := 1 / 3\r\nend;\r\nbegin\r\nend.\r\n"
        "function Calculate: Variant; var Results: Variant;\r\nbegin\r\n"
        "Results:= VarArrayCreate([0,1], varCurrency); Results[1] := Part; result:= Results; end; begin end.");
    const Array results = toArray(engine.call("Calculate"));
    EXPECT_EQ(toDecimal(results.at(0)), Decimal());
    EXPECT_EQ(toDecimal(results.at(1)), Decimal("0.3333"));
}

TEST_F(Script, ErrorsNameTheirPlace)
{
    const std::pair<const char*, const char*> cases[] = {
        {"begin\n  x := 1\nend.", "Undeclared identifier: 'x' @ 2:3"},
        {"var i: Integer;\nbegin\n  i := 1\n  i := 2\nend.", "';' expected @ 4:3"},
        {"var i: Integer;\nbegin\n  i := 4 + 1 div i\nend.", "Division by zero @ 3:14"},
        {"var i: Integer; begin i := 'ten' end.", "'ten' is not a number @ 1:23"},
        {"var a: Variant; begin a := VarArrayCreate([0, 0], varCurrency);\na[0] := Null end.",
         "Null is not a number @ 2:1"},
        {"var a: array[1..2] of Byte; begin a[1] := a[3] end.", "Index 3 is out of bounds @ 1:45"},
        {"begin Sqrt(-1) end.", "Invalid floating point operation @ 1:7"},
        {"begin Copy('a') end.", "Not enough arguments for 'Copy' @ 1:7"},
        {"begin Inc(1) end.", "Variable expected @ 1:11"},
        {"begin Pi := 3 end.", "The left side cannot be assigned to @ 1:10"},
        {"var a, A: Byte; begin end.", "Identifier redeclared: 'A' @ 1:8"},
        {"begin Trim('a) end.", "The closing quote is missing @ 1:12"},
        {"function F: Integer; const C = F; begin end; begin end.", "Constant expected @ 1:32"},
        {"begin if True then", "'end' expected @ 1:19"},
    };
    for (const auto& [program, expected] : cases)
        EXPECT_EQ(failure(program), expected);
}

TEST_F(Script, AFailedCompilationLeavesNoProgram)
{
    engine.compile("function F: Integer; begin Result := 1 end; begin end.");
    EXPECT_THROW(engine.compile("function F: Integer; begin Result := end; begin end."), ScriptError);
    EXPECT_THROW(engine.call("F"), ScriptError);
}

TEST_F(Script, StopsWhatRunsAway)
{
    engine.setTimeLimit(50ms);
    EXPECT_THAT(failure("begin while True do try while True do except end end."), HasSubstr("runs too long"));
    engine.setTimeLimit(60s);
    const std::pair<QString, const char*> cases[] = {
        {"procedure P; begin P end; begin P end.", "recurses too deeply"},
        {"function F: Byte; begin Result := " + QString("Abs(").repeated(60) + "F" + QString(60, ')') +
             " end; begin F end.",
         "recurses too deeply"},
        {"var s: string; begin s := 'x'; while True do s := s + s end.", "too long"},
        {"var a: Variant; begin while True do a := [a] end.", "nested too deeply"},
        {"begin VarArrayCreate([0, 2000000000], varInteger) end.", "elements"},
        {"begin Abs(" + QString(100000, '(') + " end.", "nested too deeply"},
        {"var a: Variant; begin a" + QString("[0]").repeated(100000) + " end.", "nested too deeply"},
    };
    for (const auto& [program, expected] : cases)
        EXPECT_THAT(failure(program), HasSubstr(expected));
    EXPECT_EQ(evaluate("0" + QString("+1").repeated(50000)), "50000");
}

TEST_F(Script, ReachesHostObjectsFunctionsAndNames)
{
    struct Box : Object
    {
        Variant member(const QString&) const override { return content; }
        void setMember(const QString&, const Variant& value) override { content = value; }
        Variant content;
    };
    engine.addObject("Box", std::make_shared<Box>());
    engine.addFunction({"function Pad(Text: string; Size: Integer = 4): string"},
                       [](Arguments& a) { return a[0].toString().rightJustified(a[1].toInt(), '0'); });
    engine.setNameResolver([](const QStringList& path) -> Expression {
        return path[0] == "Orders" ? [path] { return Variant(path[1]); } : Expression();
    });

    EXPECT_EQ(run("", "Box.Content := Pad(7); Result := Box.Content"), "0007");
    EXPECT_EQ(evaluate("Orders.ID + Orders.\"Due date\" + <Orders.\"No. 1\">"), "IDDue dateNo. 1");
    EXPECT_THROW(evaluate("Box[1]"), ScriptError);
}

} // namespace
