/*
 * Checks the typed wrappers over XML nodes: how they read absent, empty or malformed values, and
 * what exact text they write. Most tests parse a literal or build a node, use a wrapper's getters
 * and setters, then compare values or the serialised XML. Several serialise and parse again, so
 * that a value is judged by what survives storage. The last test covers stored questionnaire
 * answers, where unreadable text has to be kept until an edit is marked.
 */
#include "core/types/audit_types.h"
#include "methodology/xml/accounts.h"
#include "methodology/xml/archive_templates.h"
#include "methodology/xml/classifiers.h"
#include "methodology/xml/indicators.h"
#include "methodology/xml/item_document.h"
#include "methodology/xml/line_documents.h"
#include "methodology/xml/manifest.h"
#include "methodology/xml/offline_engagements.h"
#include "methodology/xml/project_plan.h"
#include "methodology/xml/questionnaire.h"
#include "methodology/xml/questionnaire_answers.h"
#include "methodology/xml/risks.h"
#include "platform/system/folders.h"

#include <gmock/gmock.h>

namespace quenley {
namespace {

xml::Document Parse(const QString& text)
{
    return xml::Document::fromText(text);
}

// Builds a root element with a single attribute and wraps it in the node type under test, so a
// case needs no XML literal. The document is a temporary, and the returned node is used after it
// is gone.
template <class Node>
Node With(const QString& attribute, const QString& text)
{
    return Node(xml::Document().ensureRoot("Node").setAttribute(attribute, text));
}

TEST(XMLDocuments, FlagsFallBackToTheirOwnDefaults)
{
    // Each row holds the text, then the expected Visible and TBC. "yes" and the empty text are not
    // recognised, so each flag falls back to its own default: true for Visible, false for TBC.
    const std::tuple<QString, bool, bool> cases[] = {{"TRUE", true, true},    {"-1", true, true},   {"0", false, false},
                                                     {"False", false, false}, {"yes", true, false}, {"", true, false}};
    for (const auto& [text, visible, toBeChecked] : cases) {
        EXPECT_EQ(With<TXMLBRMPBaseDocumentType>("Visible", text).Visible(), visible) << qPrintable(text);
        EXPECT_EQ(With<TXMLBRMPBaseDocumentType>("TBC", text).TBC(), toBeChecked) << qPrintable(text);
    }
    // This flag is stricter: empty reads as false, but unknown text throws instead of falling
    // back.
    EXPECT_FALSE(With<TXMLBRMPProjectPlanTask>("VisibleForClient", "").VisibleForClient());
    EXPECT_THROW(With<TXMLBRMPProjectPlanTask>("VisibleForClient", "yes").VisibleForClient(), Error);
}

TEST(XMLDocuments, EachKindOfNumberHasItsOwnTolerance)
{
    EXPECT_EQ(With<TXMLBRMPStepType>("No", "").No(), 0);
    // This is 2^53 + 1, which a double cannot hold; a detour through floating point would end in
    // 992.
    EXPECT_EQ(With<TXMLBRMPStepType>("LastID", "9007199254740993").LastID(), 9007199254740993);
    // 2^32 does not fit in 32 bits. Cut down it would read as 0, just like an empty number, so it
    // has to throw.
    EXPECT_THROW(With<TXMLBRMPStepType>("No", "4294967296").No(), Error);
    EXPECT_THAT([] { With<TXMLBRMPStepType>("Revision", "1x").Revision(); },
                testing::ThrowsMessage<Error>(testing::HasSubstr("\"1x\" is not a valid value for Revision")));

    // Unreadable text gives this attribute's own default of 31, not 0 and not an error.
    EXPECT_EQ(With<TXMLBRMPActivator>("ItemActiveInType", "abc").ItemActiveInType(), 31);
    // Out-of-range values wrap here instead of throwing. As a signed byte, 255 is 255 - 256 = -1.
    EXPECT_EQ(With<TXMLBRMPAccountItemType>("ValueFilter", "255").ValueFilter(), -1);
    // Only the low byte counts: 300 - 256 = 44.
    EXPECT_EQ(With<TXMLBRMPAccountItemType>("CalcType", "300").CalcType(), 44);
    // 65539 is 65536 + 3, and the low bits leave 3.
    EXPECT_EQ(With<TXMLBRMPRisk>("Likelihood", "65539").Likelihood(), 3);
    EXPECT_EQ(With<TXMLBRMPProjectPlanTask>("SetAssignee", "x").SetAssignee(), 0);

    // The two optional identifiers treat the same texts in opposite ways. For AccountItemID 0 is a
    // real value and unreadable text is null; for ParentID 0 means null and unreadable text
    // throws.
    EXPECT_EQ(With<TXMLBRMPAccountType>("AccountItemID", "0").AccountItemID(), 0);
    EXPECT_EQ(With<TXMLBRMPAccountType>("AccountItemID", "abc").AccountItemID(), std::nullopt);
    EXPECT_EQ(With<TXMLBRMPProjectPlanTask>("ParentID", "0").ParentID(), std::nullopt);
    EXPECT_THROW(With<TXMLBRMPProjectPlanTask>("ParentID", "abc").ParentID(), Error);

    // Four decimals are kept, and the tie in the fifth is not rounded up: 1.23465 gives 1.2346,
    // not 1.2347.
    EXPECT_EQ(With<TXMLBRMPFinancialIndicatorType>("AlertValue", "1.23465").AlertValue(), Decimal("1.2346"));
    // A decimal comma is not accepted, and the whole value becomes 0, not 12.
    EXPECT_EQ(With<TXMLBRMPFinancialIndicatorType>("AlertValue", "12,5").AlertValue(), 0);
    EXPECT_EQ(With<TXMLBRMPQuestionType>("Weight", "0,5").Weight(), 0);
}

TEST(XMLDocuments, AChecklistIsWrittenInTheExchangeFormatWhateverTheLocale)
{
    // German writes a decimal comma, so 1.5 would come out as "1,5" if the writer followed the
    // default locale. That default is process-wide, hence the reset before the comparison.
    QLocale::setDefault(QLocale::German);
    const xml::Document document;
    const auto checklist = GetChecklistDocument(document);
    checklist.Name = "Cash & bank";
    checklist.ExpectedHours = Decimal("1.5000");
    checklist.Description = "first";
    // Assigning again replaces the element's content, so one Description is expected. It is
    // written as CDATA with its markup intact, while the conclusion's text is escaped.
    checklist.Description = "<b>second</b>";
    // Item and Items do not exist yet; adding through them creates both on the way.
    const auto line = checklist.Item().Items().Add();
    line.ItemNumbering = inRoman;
    line.ItemInfoCaption = true;
    line.RefItems().Add().ActiveOn = ciaNo;
    const auto conclusion = checklist.Conclusions().Add();
    conclusion.Points = -10;
    conclusion.Text = "a < b";
    QLocale::setDefault(QLocale::c());

    EXPECT_EQ(
        document.root().toXml(),
        R"(<Document Name="Cash &amp; bank" ExpectedHours="1.5"><Description><![CDATA[<b>second</b>]]></Description>)"
        R"(<Item><Items><Item ItemNumbering="inRoman" ItemInfoCaption="true"><RefItems><RefItem ActiveOn="ciaNo"/>)"
        R"(</RefItems></Item></Items></Item><Conclusions><Conclusion Points="-10">a &lt; b</Conclusion>)"
        R"(</Conclusions></Document>)");
}

TEST(XMLDocuments, AHandWrittenManifestIsRead)
{
    // The steps are out of number order with a foreign Note between them, so the indexes below
    // show that file order is kept and other elements are not counted.
    const auto manifest = GetManifest(Parse(R"(
        <manifest version="1.0">
          <Info DateCreated="2024/03/09 17:05:00" FileType="Step"/>
          <Step Name="Planning">
            <Description>plain <![CDATA[ignored]]></Description>
            <Steps><Step No="7" Name="B"/><Note/><Step No="1" Name="A" Active="0"/></Steps>
          </Step>
        </manifest>)"));
    EXPECT_EQ(manifest.Info().DateCreated(), QDateTime({2024, 3, 9}, {17, 5}));
    EXPECT_FALSE(manifest.Method.Exists());
    // Only the plain text is returned; the CDATA section after it is left out.
    EXPECT_EQ(manifest.Step().Description(), "plain ");
    ASSERT_EQ(manifest.Step().Steps().Count(), 2);
    // Index 1 is the step with No="1", which stands second in the file, after No="7".
    EXPECT_EQ(manifest.Step().Steps()[1].Name(), "A");
    EXPECT_FALSE(manifest.Step().Steps()[1].Active());
    EXPECT_THROW(manifest.Step().Steps()[2], Error);
    EXPECT_THROW(GetManifest(Parse("<Method/>")), Error);
}

TEST(XMLDocuments, CollectionsPassOverOtherChildren)
{
    // Employees shares its parent with the items, so positions must count Item elements only.
    // Insert(1) puts 2 between 1 and 3, and Delete(0) then removes 1, not Employees.
    const auto items = GetOfflineEngagements(Parse(R"(<Items><Employees/><Item ID="1"/><Item ID="3"/></Items>)"));
    items.Insert(1).ID = 2;
    items.Delete(0);
    const auto employee = items.Employees().Add();
    // The start of a day is written as a bare date, without a time.
    employee.Birthday = QDate(1980, 5, 17).startOfDay();
    EXPECT_EQ(items.Element().toXml(),
              R"(<Items><Employees><Employee Birthday="1980/05/17"/></Employees><Item ID="2"/><Item ID="3"/></Items>)");

    // Clearing removes the Item elements and leaves the employees beside them.
    items.Clear();
    EXPECT_EQ(items.Employees().Count(), 1);
    // This date stands for no birthday and reads as an invalid date.
    EXPECT_FALSE(With<TXMLEmployee>("Birthday", "1899/12/30").Birthday().isValid());
}

TEST(XMLDocuments, ANullRemovesItsAttribute)
{
    const auto task = With<TXMLBRMPProjectPlanTask>("Duration", "8");
    // Null takes the attribute away; an empty Duration="" would show up in the expected XML.
    task.Duration = std::nullopt;
    task.ParentID = 17;
    EXPECT_EQ(task.Element().toXml(), R"(<Node ParentID="17"/>)");
}

// What a package leaves out reads as nothing, a formula line that subtracts nothing among them, and what is added to
// a task goes inside that task.
TEST(XMLDocuments, AbsentChildrenAndFlagsReadAsNothingAndAddedOnesGoWhereTheyBelong)
{
    const auto lines = GetAccountItems(Parse(R"(<Items><Item ID="1"><AccountCalc><Account AccountFilter="50"/>)"
                                             R"(</AccountCalc></Item></Items>)"));
    // The attribute is absent from the parsed Account and reads as false.
    EXPECT_FALSE(lines[0].AccountCalc()[0].SubstractValue());

    const auto plan = GetProjectPlan(Parse(R"(<ProjectPlan><Task ID="1"><Sections><Section ID="3" Namespace=""/>)"
                                           R"(</Sections></Task><Task ID="2"/></ProjectPlan>)"));
    EXPECT_EQ(plan[0].Sections()[0].Namespace(), "");
    const auto bare = plan[1];
    // Counting the sections of a task that has no Sections element gives 0 without an error.
    EXPECT_EQ(bare.Sections().Count(), 0);
    bare.TaskPriority = -1;
    // Written as its number, 5, unlike the checklist's enums, which are written by name.
    bare.SetStartDateAsMilestone = pmPlannedEnd;
    bare.Sections().Add().ID = 9;
    // Read back from text, so the second task must own its new section in the XML itself, not
    // merely through the wrapper.
    const auto read = GetProjectPlan(Parse(plan.Element().toXml()))[1];
    EXPECT_EQ(
        read.Element().toXml(),
        R"(<Task ID="2" TaskPriority="-1" SetStartDateAsMilestone="5"><Sections><Section ID="9"/></Sections></Task>)");
    EXPECT_EQ(read.SetStartDateAsMilestone(), pmPlannedEnd);
}

TEST(XMLDocuments, QuestionsAlwaysHaveAnIdentifierAndKeepAnyText)
{
    const auto questions = NewQuestions();
    const auto nested = questions.Add().Questions().Insert(0);
    const QString first = nested.ID();
    // Emptying the identifier does not leave the question without one: after the round trip it has
    // a new one, different from the first.
    nested.ID = QString();
    // "]]>" would end a CDATA section early, and an XML parser turns a raw "\r\n" into "\n", so
    // both need care in writing to come back unchanged.
    nested.QuestionText = "a]]>b\r\nc";

    const auto stored = GetQuestions(Parse(questions.Element().toXml()))[0].Questions()[0];
    EXPECT_THAT(first.toStdString(), testing::MatchesRegex("[0-9A-F]{32}"));
    EXPECT_THAT(stored.ID().toStdString(), testing::MatchesRegex("[0-9A-F]{32}"));
    EXPECT_NE(stored.ID(), first);
    EXPECT_EQ(stored.QuestionText(), "a]]>b\r\nc");
}

TEST(XMLDocuments, AnObjectiveMustBeOneText)
{
    // The three targets are empty, split in two by a comment, and filled with an element. Empty
    // reads as an empty text; the other two are not one single text and throw.
    const auto targets = GetProgramDocument(Parse("<Document><Targets><Target/><Target>a<!-- -->b</Target>"
                                                  "<Target><b/></Target></Targets></Document>"))
                             .Targets();
    EXPECT_EQ(targets[0].Text(), "");
    EXPECT_THROW(targets[1].Text(), Error);
    EXPECT_THROW(targets[2].Text(), Error);
}

TEST(XMLDocuments, AssessmentWeightsReadAbsentAsZeroAndRefuseWhatIsNoNumber)
{
    const xml::Document bare;
    // Called for its effect: on an empty document it creates the root element.
    GetAssessmentWeights(bare);
    EXPECT_EQ(bare.root().toXml(), "<AssessmentWeights/>");

    // IsEffectiveY is present but empty and IsEffectiveN is missing, so both ways of having no
    // value are covered; each reads as 0.
    const auto weights = GetAssessmentWeights(Parse(R"(<AssessmentWeights IsAppropriatelyPlannedY="-10"
        IsAppropriatelyPlannedN="2" IsPersonSuitableY="3" IsPersonSuitableN="4" IsEmbeddedY="5" IsEmbeddedN="6"
        IsPerformedInSeriesY="7" IsPerformedInSeriesN="8" IsEffectiveY=""/>)"));
    EXPECT_EQ(weights.IsAppropriatelyPlannedY(), -10);
    EXPECT_EQ(weights.IsEffectiveY(), 0);
    EXPECT_EQ(weights.IsEffectiveN(), 0);
    weights.IsEffectiveN = -7;
    EXPECT_EQ(weights.Element().attribute("IsEffectiveN"), "-7");

    EXPECT_THROW(GetAssessmentWeights(Parse(R"(<AssessmentWeights IsEmbeddedN="x"/>)")).IsEmbeddedN(), Error);
    // An existing root of another name is refused, not replaced.
    EXPECT_THROW(GetAssessmentWeights(Parse("<Weights/>")), Error);
}

TEST(XMLDocuments, ItemDocumentsKeepTheBaseAndAddTheirOwn)
{
    // Any item document is first written as the base one, then as its own kind, on the same root.
    const xml::Document written;
    GetBaseDocument(written).Name = "Bank confirmation";
    // Opens the root that the base document has just written; Name must survive, and come first in
    // the output.
    const auto file = GetFileDocument(written);
    file.FileName = "Confirmation.docx";
    file.FileType = aftDocument;
    file.FileReadOnly = false;
    file.IsTemplate = true;
    EXPECT_EQ(written.root().toXml(), R"(<Document Name="Bank confirmation" FileName="Confirmation.docx" )"
                                      R"(FileType="aftDocument" FileReadOnly="false" IsTemplate="true"/>)");
    EXPECT_EQ(file.Name(), "Bank confirmation");

    // Any non-zero number counts as true, as "-2" shows. Unknown text is false here, whereas
    // Visible above takes it as true.
    const std::tuple<QString, bool> flags[] = {{"True", true},   {"1", true}, {"-2", true},    {"0", false},
                                               {"FALSE", false}, {"", false}, {"maybe", false}};
    for (const auto& [text, readOnly] : flags)
        EXPECT_EQ(GetFileDocument(Parse(R"(<Document FileReadOnly=")" + text + R"("/>)")).FileReadOnly(), readOnly)
            << qPrintable(text);
    const auto absent = GetFileDocument(Parse(R"(<Document ShowParamsDialog="true"/>)"));
    EXPECT_EQ(absent.FileName(), "");
    EXPECT_FALSE(absent.FileReadOnly() || absent.IsTemplate());

    const auto link = GetLinkDocument(Parse(R"(<Document Code="L1" URL=" https://пример.bg/a b "/>)"));
    // The address comes back exactly as stored, with its outer spaces and Cyrillic letters neither
    // trimmed nor encoded.
    EXPECT_EQ(link.URL(), " https://пример.bg/a b ");
    EXPECT_EQ(link.Code(), "L1");
    EXPECT_EQ(link.Element().attribute("LinkType"), "");

    const auto schedule = GetLeadScheduleDocument(Parse(R"(<Document LSType="wptXLSX"/>)"));
    EXPECT_EQ(schedule.LSType(), wptXLSX);
    EXPECT_EQ(schedule.FSItems().Count(), 0);
    // The codes are deliberately unsorted, so the joined "300100200" below proves that the order
    // of adding is kept.
    for (const char* code : {"300", "100", "200"})
        schedule.FSItems().Add().Code = code;
    // FSItems() is called afresh each time, yet reaches the same elements, so this changes the
    // second one added.
    schedule.FSItems()[1].ID = -4;
    const auto stored = GetLeadScheduleDocument(Parse(schedule.Element().toXml())).FSItems();
    ASSERT_EQ(stored.Count(), 3);
    EXPECT_EQ(stored[0].Code() + stored[1].Code() + stored[2].Code(), "300100200");
    EXPECT_EQ(stored[1].ID(), -4);
    EXPECT_EQ(stored[0].ID(), 0);
    EXPECT_THROW(stored[3], Error);
    // A number followed by other text is an error, not a 4.
    EXPECT_THROW(GetLeadScheduleDocument(Parse(R"(<Document><FSItems><FSItem ID="4a"/></FSItems></Document>)"))
                     .FSItems()[0]
                     .ID(),
                 Error);

    for (const char* root : {"<Item/>", "<manifest/>"}) {
        EXPECT_THROW(GetFileDocument(Parse(root)), Error) << root;
        EXPECT_THROW(GetLinkDocument(Parse(root)), Error) << root;
        EXPECT_THROW(GetLeadScheduleDocument(Parse(root)), Error) << root;
    }
}

TEST(XMLDocuments, TheShippedViewerTemplatesAreListed)
{
    // Reads the file that ships with the program, so changing the number or order of its templates
    // means changing these expectations too.
    const auto templates = GetTemplates(xml::Document::fromFile(resourcePath("archive/templates.xml")));
    ASSERT_EQ(templates.Count(), 2);
    EXPECT_EQ(templates[0].Name(), "ifa");
    EXPECT_EQ(templates[1].Caption(), "Simple");

    const auto unnamed = GetTemplates(Parse(R"(<templates><template name="own"/></templates>)"));
    // A missing caption stays empty; the name does not take its place.
    EXPECT_EQ(unnamed[0].Caption(), "");
    EXPECT_EQ(unnamed[0].Name(), "own");
    EXPECT_EQ(GetTemplates(Parse("<templates/>")).Count(), 0);
    EXPECT_THROW(GetTemplates(Parse("<template/>")), Error);
}

} // namespace
} // namespace quenley

namespace quenley::test {
namespace {

TEST(QuestionnaireAnswers, DamagedStoredAnswersAreKeptUntilTheUserAnswersAnew)
{
    // The text breaks off inside an element, so it cannot be parsed. Construction must still
    // succeed and report the damage.
    const QString damaged = "<Answers><Answer ID='q1'><AnswerText>Yes";
    TStoredQuestionnaireAnswers stored(damaged);
    EXPECT_TRUE(stored.IsDamaged());
    EXPECT_FALSE(stored.Problem().isEmpty());
    EXPECT_EQ(stored.Answers().Count(), 0);
    // Until an edit is marked, the original text is handed back untouched, so saving without
    // answering loses nothing.
    EXPECT_EQ(stored.TextToStore(), damaged);

    const TXMLQuestionnaireAnswer answer = stored.Answers().Add();
    answer.ID = "q2";
    // From here the text to store is built from the answers, and the damaged original is given up.
    stored.MarkEdited();
    EXPECT_EQ(TStoredQuestionnaireAnswers(stored.TextToStore()).Answers().All().at(0).ID(), "q2");

    // Neither a null nor an empty Answers element is damage; both store as the empty element.
    for (const std::optional<QString>& sound : {std::optional<QString>(), std::optional<QString>("<Answers/>")}) {
        const TStoredQuestionnaireAnswers read(sound);
        EXPECT_FALSE(read.IsDamaged());
        EXPECT_EQ(read.TextToStore(), "<Answers/>");
    }
    // Well-formed XML with another root counts as damaged as well.
    EXPECT_TRUE(TStoredQuestionnaireAnswers(QString("<Questions/>")).IsDamaged());
}

} // namespace
} // namespace quenley::test
