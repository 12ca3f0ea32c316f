/*
 * Supplies what a report can use besides its data: variables and script functions. ReportVariables
 * gathers four groups of name and value pairs and flattens them into one list, with the prefixes
 * "o.", "c." and "t." keeping the last three apart from the bare system names. AddReportFunctions
 * registers the functions, whose callbacks read their arguments by position, in the order of the
 * declaration. Those that build longer texts pass the expected length through CheckedLength before
 * they allocate anything.
 */
#include "services/reports/report_environment.h"

#include "core/database/db_connection.h"
#include "core/parameters/parameters.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "platform/data/value_format.h"
#include "util/downloads/publisher.h"
#include "util/procs/text_procs.h"
#include "util/script/formula_script.h"
#include "util/words/number_to_text.h"

#include <QSettings>

namespace quenley {
namespace {

// Gives the free functions here a tr(). Translations are looked up under the context named below,
// so changing that name would lose them.
struct TTexts
{
    Q_DECLARE_TR_FUNCTIONS(TFrReportTemplateDM)
};

using script::Arguments;
using TValues = QList<std::pair<QString, script::Variant>>;

// Used both for the "Publisher" variable and for the creator of exported files.
const QString Publisher = "Morvell Ltd.";

TValues SystemValues()
{
    const QSettings Settings;
    return {{"Time", formatValue(QTime::currentTime())},
            {"Date", formatValue(QDate::currentDate())},
            {"User", VelServices->GetUser().GetFullName()},
            {"Version", VelServices->GetApplicationVersion().section('.', 0, 2)},
            {"Database", VelServices->GetDBConnection().Name()},
            {"Application", "Quenley"},
            {"Email", Settings.value(TPublisher::EmailKey).toString()},
            {"Phone", Settings.value(TPublisher::PhoneKey).toString()},
            {"Publisher", Publisher},
            {"URL", Settings.value(TPublisher::WebSiteKey).toString()}};
}

TValues OrganisationValues()
{
    const TVelOrganisationParams& Firm = VelServices->GetParameters().GetOrganisationParams();
    return {{"o.Name", Firm.Name()},   {"o.EIK", Firm.Bulstat()}, {"o.VatID", Firm.DNo()},
            {"o.ZIP", Firm.ZIP()},     {"o.Town", Firm.City()},   {"o.Address", Firm.Address()},
            {"o.Phone", Firm.Phone()}, {"o.Fax", Firm.Fax()},     {"o.e-mail", Firm.EMmail()}};
}

TValues CustomValues()
{
    // A custom parameter "Branch" is known to templates as "c.Branch".
    TValues Values;
    for (const TCustomParam& Param : VelServices->GetParameters().GetCustomParams().GetValues())
        Values.append({"c." + Param.GetName(), Param.GetValue()});
    return Values;
}

/// All but the start page are texts.
TValues TemplateValues(TReportTemplateParams Params)
{
    // take() also removes the start page from the by-value copy, so the loop does not add it a
    // second time as text. Without that parameter the report starts at page 1.
    TValues Values{{"t.StartPage", Params.take("StartPage").orElse(1).toVariant()}};
    for (const auto& [Name, Given] : Params.asKeyValueRange())
        Values.append({"t." + Name, script::toText(Given.toVariant())});
    return Values;
}

int CheckedLength(qint64 Length)
{
    // The check must see the 64-bit number, because the cast to int would cut it: 4294967301 would
    // pass as 5. A negative length counts as 0.
    script::checkTextLength(Length);
    return int(std::max<qint64>(Length, 0));
}

script::Variant Protect(Arguments& A)
{
    // Serves both ProtectInt and ProtectStr, as the value is read as text either way. Of a longer
    // fill only the first character is used, so "*-" fills with '*', and an empty one means '<'.
    const QString Fill = A[2].toString();
    return ProtectText(A[0].toString(), CheckedLength(A[1].toLongLong()), Fill.isEmpty() ? '<' : Fill[0]);
}

QString Separated(const QString& Text, const QString& Separator)
{
    // Called for the check alone. It allows one separator for each character: "ABCD" with "--" is
    // checked as 4 * (2 + 1) = 12.
    CheckedLength(Text.size() * (Separator.size() + 1));
    return SeparateChars(Text, Separator);
}

script::Variant Replace(Arguments& A)
{
    QString Text = A[0].toString();
    const QString Old = A[1].toString();
    // An empty search text has nothing to replace, so the value comes back unchanged.
    if (Old.isEmpty())
        return Text;
    // Checks the length of the inserted text before the string grows: 200 matches with 50
    // characters make 10000. count() includes overlapping matches, so the figure may be too high
    // but not too low: "aaaa" holds "aa" three times for count() and twice for replace().
    CheckedLength(Text.count(Old) * A[2].toString().size());
    return Text.replace(Old, A[2].toString());
}

Decimal Number(Arguments& A)
{
    return script::toDecimal(A[0]);
}

/// Amounts and quantities in words, in the interface language.
void AddVerbalFunctions(script::Engine& Engine)
{
    const QString Verbally = TTexts::tr("Verbally");
    const auto Add = [&](const QString& Declaration, const QString& Description, script::Function Function) {
        // The declaration is what scripts call and must stay stable for existing templates; the
        // description is only translated text for display.
        Engine.addFunction({Declaration, Verbally, Description}, std::move(Function));
    };
    Add("function SumSlovom(sum: Extended): string", TTexts::tr("Function SlovomSum(sum: float): string"),
        [](Arguments& A) { return NumberToText().SumSlovom(Number(A)); });
    Add("function SumSlovomSt(sum: Extended): string", TTexts::tr("Function SlovomSumSt(sum: float): string"),
        [](Arguments& A) { return NumberToText().SumSlovomSt(Number(A)); });
    Add("function QtySlovom(qty: Extended): string", TTexts::tr("Function QtySlovom(qty: float): string"),
        [](Arguments& A) { return NumberToText().QtySlovom(Number(A)); });
    // Registers QtySlovom1 to QtySlovom4. Decimals is captured by value because the callback runs
    // long after the loop has ended.
    for (int Decimals = 1; Decimals <= 4; ++Decimals) {
        Add(QString("function QtySlovom%1(qty: Extended): string").arg(Decimals),
            TTexts::tr("Function QtySlovom%1(qty: float): string").arg(Decimals),
            [Decimals](Arguments& A) { return NumberToText().QtySlovom(Number(A), Decimals); });
    }
    Add("function SumSlovomUni(sum: Extended; unit, frac: string): string",
        TTexts::tr("Function SlovomSumUni(sum: float; unit, frac: string): string"),
        [](Arguments& A) { return NumberToText().SumSlovomUni(Number(A), A[1].toString(), A[2].toString()); });
    Add("function SumSlovomStUni(sum: Extended; unit, frac: string): string",
        TTexts::tr("Function SlovomSumStUni(sum: float; unit, frac: string): string"),
        [](Arguments& A) { return NumberToText().SumSlovomStUni(Number(A), A[1].toString(), A[2].toString()); });
    Add("function QtySlovomUni(qty: Extended; unit, frac: string): string",
        TTexts::tr("Function QtySlovomUni(qty: float; unit, frac: string): string"),
        [](Arguments& A) { return NumberToText().QtySlovomUni(Number(A), A[1].toString(), A[2].toString()); });
    // These take a unit but no name for the fraction, unlike QtySlovomUni, and are named
    // QtySlovom1Uni to QtySlovom4Uni.
    for (int Decimals = 1; Decimals <= 4; ++Decimals) {
        Add(QString("function QtySlovom%1Uni(qty: Extended; unit: string): string").arg(Decimals),
            TTexts::tr("Function QtySlovom%1Uni(qty: float; unit: string): string").arg(Decimals),
            [Decimals](Arguments& A) { return NumberToText().QtySlovom(Number(A), Decimals, A[1].toString()); });
    }
}

void AddTextFunctions(script::Engine& Engine)
{
    const QString Protection = TTexts::tr("Protection symbols");
    const QString Spacing = TTexts::tr("Character space");
    Engine.addFunction({"function ProtectInt(Value: integer; Size: integer; ProtectChar: Char): string", Protection,
                        TTexts::tr("Function ProtectInt(Value: Integer; Size: Integer; ProtectChar: Char): string\n"
                                   "returns the number with length Size\nand with ProtectChar before it")},
                       Protect);
    Engine.addFunction({"function ProtectStr(Value: string; Size: integer; ProtectChar: Char): string", Protection,
                        TTexts::tr("Function ProtectStr(Value: string; Size: Integer; ProtectChar: Char): string\n"
                                   "returns Value with length Size\nand with ProtectChar before it")},
                       Protect);
    // Turns the number into a separator of that many spaces, so both functions share Separated.
    // The length is checked twice, for the separator and then for the whole: "ABC" with 2 is
    // checked as 2 and as 3 * (2 + 1) = 9. A negative number gives no spaces.
    Engine.addFunction(
        {"function CharSpace(Value: string; CharSpace: integer): string", Spacing,
         TTexts::tr("Function CharSpace(Value: string; CharSpace: Integer): string\n"
                    "returns value with CharSpace spaces between characters")},
        [](Arguments& A) { return Separated(A[0].toString(), QString(CheckedLength(A[1].toLongLong()), ' ')); });
    Engine.addFunction({"function StringSpace(Value: string; StrValue: string): string", Spacing,
                        TTexts::tr("Function StringSpace(Value: string; StrValue: string): string\n"
                                   "returns the Value with StrValue between characters")},
                       [](Arguments& A) { return Separated(A[0].toString(), A[1].toString()); });
    Engine.addFunction(
        {"function FormatIBAN(Value: string): string", TTexts::tr("Format"),
         TTexts::tr("Function FormatIBAN(IBAN: string): string\nformats IBAN as BG00 BNBG 0000 0000 0000 00")},
        [](Arguments& A) { return FormatIBAN(A[0].toString()); });
    Engine.addFunction(
        {"function StringReplace(Value: string; OldString: string; NewString: string): string", TTexts::tr("String"),
         TTexts::tr("Function StringReplace(Value: string, OldString: string; NewString: string): string\n"
                    "replaces OldString with NewString in Value")},
        Replace);
}

} // namespace

QList<report::Variable> ReportVariables(const TReportTemplateParams& Params)
{
    // The values are read anew at each call, so a list kept for later does not follow changed
    // parameters or the clock.
    const std::pair<QString, TValues> Categories[] = {{TTexts::tr("System parameters"), SystemValues()},
                                                      {TTexts::tr("Organisation"), OrganisationValues()},
                                                      {TTexts::tr("Custom"), CustomValues()},
                                                      {TTexts::tr("Template"), TemplateValues(Params)}};
    QList<report::Variable> Variables;
    for (const auto& [Category, Values] : Categories) {
        for (const auto& [Name, Value] : Values)
            Variables.append({Category, Name, Value});
    }
    return Variables;
}

void AddReportFunctions(script::Engine& Engine)
{
    AddFormulaFunctions(Engine);
    AddVerbalFunctions(Engine);
    AddTextFunctions(Engine);
}

QString ReportCreator()
{
    // trimmed() removes the space that would be left at the end when no web site is set.
    return QString(Publisher + ' ' + QSettings().value(TPublisher::WebSiteKey).toString()).trimmed();
}

} // namespace quenley
