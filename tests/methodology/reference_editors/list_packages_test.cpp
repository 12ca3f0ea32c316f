/*
 * Tests that fill the reference lists of a sample methodology through their editor windows, export
 * it to a package file, import the file and compare what the database then holds. The filling
 * helpers write rows through the editors, and the reading helpers turn the rows of one methodology
 * into text without IDs, so that an original and its copy can be compared as string lists. Between
 * export and import some tests rewrite single list files inside the package, to see what is
 * accepted, repaired or refused. Another installs the package as an engagement's copy, where the
 * IDs have to stay the same. The last two need no package: they check when a list refuses its
 * editor and when saving leaves it alone.
 */
#include "list_fixture.h"
#include "methodology/reference_editors/account_chart/account_chart.h"
#include "methodology/reference_editors/assertions/risk_assertions.h"
#include "methodology/reference_editors/assessment_weights/assessment_weights.h"
#include "methodology/reference_editors/classifiers/classifier_lists.h"
#include "methodology/reference_editors/control_actions/control_actions.h"
#include "methodology/reference_editors/indicators/financial_indicators.h"
#include "methodology/reference_editors/indicators/materiality_indicators.h"
#include "methodology/reference_editors/project_plan/project_plan.h"
#include "methodology/reference_editors/risks/risks.h"
#include "methodology/reference_editors/statement_lines/statement_lines.h"
#include "methodology/reference_editors/trial_balance_groups/tb_reports.h"
#include "platform/archive/archive.h"
#include "platform/system/files.h"

namespace quenley::test {
namespace {

using enum TReferenceList;

// `fill` goes with `content` and `fillTheRest` with `links`. `fillTheRest` runs after `fill`,
// because the rows expected of `links` include account 501, which only `fill` adds. Both readers
// query the tables by the root's ID and not through `method`, so they serve an imported copy as
// well as the original.
class ListPackages : public ListFixture
{
protected:
    /// Five lists, each typed into its own editor.
    void fill()
    {
        // `edit` answers what the list's Edit answered, so a list that was not saved fails here,
        // at its own window, and not only later as a difference between two methodologies.
        EXPECT_TRUE(edit(Sectors, [&](TReferenceListEditor& editor) {
            GridDriver grid(editor, "dgRows");
            grid.append({{"SECTOR_CODE", "F"}, {"SECTOR_NAME", "Finance"}});
            // Typed between the two appends, so that the description belongs to Finance and
            // Manufacturing is left without one: the package has to carry both cases. The text
            // holds &, < and >, which XML must escape.
            ui.type(editor, "SECTOR_DESCRIPTION", "Banks & insurers <all>");
            grid.append({{"SECTOR_CODE", "M"}, {"SECTOR_NAME", "Manufacturing"}});
            ui.trigger(editor, "acSave");
        }));
        EXPECT_TRUE(edit(AuditTypes, [&](TReferenceListEditor& editor) {
            GridDriver(editor, "dgRows").append({{"TYPE_CODE", "S"}, {"TYPE_NAME", "Statutory"}});
            ui.type(editor, "TYPE_DESCRIPTION", "By law");
            ui.trigger(editor, "acSave");
        }));
        EXPECT_TRUE(edit(RiskAssertions, [&](TReferenceListEditor& editor) {
            GridDriver grid(editor, "dgRows");
            grid.append({{"ASSERTION_CODE", "E"}, {"ASSERTION_NAME", "Existence"}});
            grid.append({{"ASSERTION_CODE", "C"}, {"ASSERTION_NAME", "Completeness"}});
            ui.trigger(editor, "acSave");
        }));
        EXPECT_TRUE(edit(AccountChart, [&](TReferenceListEditor& editor) {
            GridDriver grid(editor, "dgAccounts");
            grid.append({{"ACCOUNT_SHIF", "501"}, {"ACCOUNT_NAME", "Cash"}});
            // Sets one of the account's two sign flags and leaves the other, so that `content`,
            // which reads both side by side, would show them swapped or lost.
            grid.clickCheckBox(grid.rowOf("ACCOUNT_SHIF", "501"), "ACCOUNTITEM_SIGN_CHANGE");
            ui.trigger(editor, "acSave");
        }));
        EXPECT_TRUE(edit(ControlActionsAssessmentWeights, [&](TReferenceListEditor& editor) {
            // The window's fields have a W before the column names that `content` reads. The
            // weights typed here are 10, 10, 20, 20 and 40, 100 in all; `content` reads the first,
            // the third and the last.
            ui.type(editor, "WIS_APPROPRIATELY_PLANNED_Y", "10");
            ui.type(editor, "WIS_PERSON_SUITABLE_Y", "10");
            ui.type(editor, "WIS_EMBEDDED_Y", "20");
            ui.type(editor, "WIS_PERFORMED_IN_SERIES_Y", "20");
            ui.type(editor, "WIS_EFFECTIVE_Y", "40");
            ui.trigger(editor, "acSave");
        }));
    }

    /// What the lists of one methodology hold, without their IDs.
    QStringList content(qint64 root) const
    {
        const Params params{{"ROOT", root}};
        // Joining text with null gives null in SQL, so without coalesce a sector that has no
        // description would lose its code and name too. Ordering by the text and not by the key
        // keeps the result independent of the IDs, which differ between original and copy.
        return db.rows("select SECTOR_CODE || SECTOR_NAME || coalesce(SECTOR_DESCRIPTION, '') from "
                       "AUDIT_METHOD_SECTOR_TYPE where STEP_ID = :ROOT order by 1",
                       params) +
               db.rows("select TYPE_CODE || TYPE_NAME || coalesce(TYPE_DESCRIPTION, '') from AUDIT_METHOD_AUDIT_TYPE "
                       "where STEP_ID = :ROOT order by 1",
                       params) +
               db.rows("select ASSERTION_CODE || ASSERTION_NAME from AUDIT_RISK_ASSERTIONS where STEP_ID = :ROOT "
                       "order by 1",
                       params) +
               db.rows("select ACCOUNT_SHIF || ACCOUNT_NAME || ACCOUNTITEM_SIGN_CHANGE || ACCOUNTISITEM_SIGN_CHANGE "
                       "from AUDIT_ACCOUNTCHART where STEP_ID = :ROOT order by 1",
                       params) +
               db.rows("select IS_APPROPRIATELY_PLANNED_Y || IS_EMBEDDED_Y || IS_EFFECTIVE_Y from "
                       "METHOD_CONTROL_ACTIONS_AS_WEI where STEP_ID = :ROOT",
                       params);
    }

    /// The other eight lists through their editors, with a link of each kind that refers across lists or into the
    /// tree; the chart maps accounts to the new lines in its editor once more.
    void fillTheRest()
    {
        // The lists are filled in the order of their links: statement lines before the accounts
        // that map to them, and risks before the control actions that name them. A link typed
        // before its target is stored would have nothing to find.
        method = reopened();
        method->LoadMethod();
        EXPECT_TRUE(edit(AccountItems, [&](TReferenceListEditor& editor) {
            GridDriver items(editor, "dgItems");
            items.append({{"ITEM_NAME", "Assets"}, {"ITEM_SHIF", "A"}});
            items.append({{"ITEM_NAME", "Cash and equivalents"}, {"ITEM_SHIF", "A1"}, {"ITEM_CALC_TYPE", "Formula"}});
            // The formula is added while A1, the line appended last, is the current one, so it
            // becomes A1's: `links` later counts 1 formula for A1 and 0 for A.
            GridDriver(editor, "dgFormulas")
                .append({{"FILTER_TYPE", "Account code"}, {"ACCOUNT_FILTER", "50*"}, {"OPERAND_VALUE", "Is Like"}});
            // Dropping a row on another makes it that row's child, which gives A1 the parent A.
            // Both rows are looked up by code, so the step does not depend on their positions in
            // the grid.
            items.dragRow(items.rowOf("ITEM_SHIF", "A1"), items, items.rowOf("ITEM_SHIF", "A"), DropPosition::On);
            ui.trigger(editor, "acSave");
        }));
        EXPECT_TRUE(edit(IncomeStatementItems, [&](TReferenceListEditor& editor) {
            GridDriver(editor, "dgItems").append({{"ITEM_NAME", "Revenue"}, {"ITEM_SHIF", "R"}});
            ui.trigger(editor, "acSave");
        }));
        // Opened again after both lists of lines were saved, so that the chart's editor below can
        // find A1 and R among them.
        method = reopened();
        method->LoadMethod();
        EXPECT_TRUE(edit(AccountChart, [&](TReferenceListEditor& editor) {
            GridDriver grid(editor, "dgAccounts");
            // The user types a line's code, while the column stores the line's ID. 502 gets a line
            // of the first kind only and 701 one of the second only, and 501 from `fill` stays
            // without either, so `links` gives "502 > A1 -", "701 > - R" and "501 > - -".
            grid.append({{"ACCOUNT_SHIF", "502"}, {"ACCOUNT_NAME", "Bank"}, {"ACCOUNTITEM_ID", "A1"}});
            grid.append({{"ACCOUNT_SHIF", "701"}, {"ACCOUNT_NAME", "Sales"}, {"ACCOUNTISITEM_ID", "R"}});
            grid.clickCheckBox(grid.rowOf("ACCOUNT_SHIF", "701"), "ACCOUNTISITEM_SIGN_CHANGE");
            ui.trigger(editor, "acSave");
        }));
        EXPECT_TRUE(edit(TBReports, [&](TReferenceListEditor& editor) {
            GridDriver tree(editor, "tvGroups");
            tree.select("ITEM_NAME", "Trial balance");
            // The answer to the name prompt has to be prepared before the action that opens the
            // prompt. Subsidiaries is added below the selected Trial balance and is then the
            // current group itself, so the series setting applies to it and North goes below it:
            // "Subsidiaries 1 Trial balance" and "North 0 Subsidiaries".
            ui.expectInput("Subsidiaries");
            ui.trigger(editor, "acGroupAdd");
            ui.trigger(editor, "acGroupSetSeries");
            ui.expectInput("North");
            ui.trigger(editor, "acGroupAdd");
            ui.trigger(editor, "acSave");
        }));
        EXPECT_TRUE(edit(MaterialityIndicators, [&](TReferenceListEditor& editor) {
            GridDriver(editor, "dgIndicators")
                .append({{"FORMULA_CODE", "M1"},
                         {"FORMULA_NAME", "Revenue based"},
                         {"FORMULA_RANGE_MINP", "2"},
                         {"FORMULA_RANGE_MAXP", "4"}});
            ui.type(editor, "FORMULA_SOURCE", "Result := 1;");
            ui.trigger(editor, "acSave");
        }));
        EXPECT_TRUE(edit(FinancialIndicators, [&](TReferenceListEditor& editor) {
            GridDriver(editor, "dgIndicators").append({{"FORMULA_CODE", "F1"}, {"FORMULA_NAME", "Current ratio"}});
            ui.trigger(editor, "acSave");
        }));
        EXPECT_TRUE(edit(ProjectPlan, [&](TReferenceListEditor& editor) {
            GridDriver grid(editor, "dgPlan");
            grid.append({{"TASK_TITLE", "Planning"}, {"TASK_CODE", "P"}});
            // Cleared while Planning is the current row, before the next append. Planning
            // therefore stores 0 and Cash count keeps the 1 that a new task starts with, and the
            // package has to carry both.
            ui.check(editor, "COMPLETE_ON_WP_COMPLETED", false);
            grid.append({{"TASK_TITLE", "Cash count"}});
            grid.dragRow(grid.rowOf("TASK_TITLE", "Cash count"), grid, grid.rowOf("TASK_TITLE", "Planning"),
                         DropPosition::On);
            // Selected again after the drag, so that the duration and the two links below go to
            // Cash count and not to its new parent.
            grid.select("TASK_TITLE", "Cash count");
            ui.type(editor, "TASK_DURATION", "4");
            // `choose` only prepares the answer for the browser that the next action opens, so it
            // has to come first. The filter B12 matches the document, and the section B.1 above it
            // has to stay visible to be picked.
            choose("B12", {"B.1.Cash and bank"});
            ui.trigger(editor, "acSectionAdd");
            choose("B12", {"B12.Cash lead schedule"});
            ui.trigger(editor, "acDocumentAdd");
            ui.trigger(editor, "acSave");
        }));
        // The score is not typed: likelihood 3 times impact 4 gives the 12 that `links` expects
        // for R1.
        EXPECT_TRUE(edit(Risks, [&](TReferenceListEditor& editor) {
            GridDriver(editor, "dgRisks")
                .append({{"RISK_CODE", "R1"},
                         {"RISK_NAME", "Cash misappropriated"},
                         {"RISK_LIKELIHOOD", "3 - Possible"},
                         {"RISK_IMPACT", "4 - Major"}});
            ui.trigger(editor, "acSave");
        }));
        EXPECT_TRUE(edit(ControlActions, [&](TReferenceListEditor& editor) {
            GridDriver(editor, "dgControlActions")
                .append({{"ACTION_CODE", "C1"},
                         {"ACTION_NAME", "Bank reconciliation"},
                         {"ACTION_TYPE", "2 - Detect and Correct"}});
            ui.check(editor, "IS_APPROPRIATELY_PLANNED");
            // The grid takes the risk by its name, and the test below by its document's title,
            // while the tables store their IDs. `links` follows these IDs back to the risk's name
            // and to the document's code, B11.
            GridDriver(editor, "dgRiskControlActions").append({{"RISK_ID", "Cash misappropriated"}});
            GridDriver(editor, "dgTests").append({{"ITEM_ID", "Cash audit program"}});
            ui.trigger(editor, "acSave");
        }));
    }

    /// What the other eight hold, and where their links point, within the methodology of that root.
    QStringList links(qint64 root) const
    {
        const Params params{{"ROOT", root}};
        // Keeps a linked section only if it lies in the tree of the root asked for; %1 is the
        // column with the section's ID, which for a document is the section that it belongs to. A
        // link left pointing into another methodology drops its row from the result, and the
        // comparison fails.
        const QString inTree = " join AUDIT_STEP_LINKS K on K.ID_FROM = %1 and K.ID_TO = :ROOT ";
        // For accounts, the condition that a line belongs to the same root stands in the left join
        // and not in the where clause. An account mapped to a line of another methodology is
        // therefore still listed, with "-" for the line, and does not vanish from the result.
        const QStringList queries{
            "select L.ITEM_SHIF || ' ' || L.ITEM_NAME || ' ' || coalesce(P.ITEM_SHIF, '-') || ' ' || (select count(*) "
            "from AUDIT_ACCOUNT_ITEMS_FORMULAS F where F.ACCOUNTITEM_ID = L.ITEM_ID) from AUDIT_ACCOUNT_ITEMS L "
            "left join AUDIT_ACCOUNT_ITEMS P on P.ITEM_ID = L.PARENT_ID where L.STEP_ID = :ROOT",
            "select ITEM_SHIF || ' ' || ITEM_NAME from AUDIT_ACCOUNT_ISITEMS where STEP_ID = :ROOT",
            "select A.ACCOUNT_SHIF || ' > ' || coalesce(S.ITEM_SHIF, '-') || ' ' || coalesce(I.ITEM_SHIF, '-') "
            "from AUDIT_ACCOUNTCHART A left join AUDIT_ACCOUNT_ITEMS S on S.ITEM_ID = A.ACCOUNTITEM_ID "
            "and S.STEP_ID = :ROOT left join AUDIT_ACCOUNT_ISITEMS I on I.ITEM_ID = A.ACCOUNTISITEM_ID "
            "and I.STEP_ID = :ROOT where A.STEP_ID = :ROOT",
            "select T.ITEM_NAME || ' ' || T.CHILD_TYPE || ' ' || coalesce(P.ITEM_NAME, '-') from AUDIT_TB_REPORTS T "
            "left join AUDIT_TB_REPORTS P on P.ITEM_ID = T.PARENT_ID where T.STEP_ID = :ROOT",
            "select FORMULA_CODE || ' ' || FORMULA_NAME || ' ' || FORMULA_RANGE_MINP || ' ' || FORMULA_RANGE_MAXP "
            "from AUDIT_MATERIALITY_INDICATORS where STEP_ID = :ROOT",
            "select FORMULA_CODE || ' ' || FORMULA_NAME from AUDIT_FINANCIAL_INDICATORS where STEP_ID = :ROOT",
            "select T.TASK_NO || ' ' || T.TASK_TITLE || ' ' || coalesce(T.TASK_CODE, '-') || ' ' || "
            "T.COMPLETE_ON_WP_COMPLETED || ' ' || coalesce(T.TASK_DURATION, 0) || ' ' || coalesce(P.TASK_TITLE, '-') "
            "from AUDIT_SCHEDULE_TASK T left join AUDIT_SCHEDULE_TASK P on P.TASK_ID = T.PARENT_TASK_ID "
            "where T.STEP_ID = :ROOT",
            "select T.TASK_TITLE || ' > ' || S.STEP_SHIF || ' ' || L.IMPACT_ON_CHILDREN from AUDIT_SCHEDULE_TASK T "
            "join AUDIT_SCHEDULE_TASK_STEP L on L.TASK_ID = T.TASK_ID join AUDIT_STEPS S on S.STEP_ID = L.STEP_ID" +
                inTree.arg("S.STEP_ID") + "where T.STEP_ID = :ROOT",
            "select T.TASK_TITLE || ' > ' || I.ITEM_SHIF from AUDIT_SCHEDULE_TASK T join AUDIT_SCHEDULE_TASK_ITEM L "
            "on L.TASK_ID = T.TASK_ID join AUDIT_STEP_ITEMS I on I.ITEM_ID = L.ITEM_ID" +
                inTree.arg("I.STEP_ID") + "where T.STEP_ID = :ROOT",
            "select RISK_CODE || ' ' || RISK_NAME || ' ' || RISK_SCORE from METHOD_RISK_REGISTER where STEP_ID = :ROOT",
            "select A.ACTION_CODE || ' ' || A.ACTION_TYPE || ' ' || S.IS_APPROPRIATELY_PLANNED || S.IS_EFFECTIVE "
            "from METHOD_CONTROL_ACTIONS A join VIEW_METHOD_CONTROL_ACTION_ASSE S on S.ACTION_ID = A.ACTION_ID "
            "where A.STEP_ID = :ROOT",
            "select A.ACTION_NAME || ' > ' || R.RISK_NAME from METHOD_RISK_CONTROL_ACTIONS L "
            "join METHOD_CONTROL_ACTIONS A on A.ACTION_ID = L.ACTION_ID join METHOD_RISK_REGISTER R "
            "on R.RISK_ID = L.RISK_ID and R.STEP_ID = :ROOT where A.STEP_ID = :ROOT",
            "select A.ACTION_NAME || ' > ' || I.ITEM_SHIF from METHOD_CA_CONTROL_TESTS T join METHOD_CONTROL_ACTIONS A "
            "on A.ACTION_ID = T.ACTION_ID join AUDIT_STEP_ITEMS I on I.ITEM_ID = T.ITEM_ID" +
                inTree.arg("I.STEP_ID") + "where A.STEP_ID = :ROOT"};
        QStringList rows;
        for (const QString& query : queries) {
            QStringList part = db.rows(query, params);
            // The queries have no order of their own, so each result is sorted before it is
            // compared. Sorting every part alone keeps the lists in the sequence of the queries,
            // so a difference can be traced to its list.
            part.sort();
            rows << part;
        }
        return rows;
    }
};

// Covers all thirteen lists, the five of `fill` and the eight of `fillTheRest`, in one package,
// since their links cross from list to list and into the tree.
TEST_F(ListPackages, AllThirteenListsTravelWithTheirLinksToLinesSectionsRisksAndTests)
{
    fill();
    fillTheRest();
    const QStringList before = links(methodID);
    // Checked against fixed text before the export, since two methodologies that both lack their
    // links would also compare equal. "A1 Cash and equivalents A 1" is code, name, parent and
    // number of formulas; "C1 2 10" is code, type 2, then planned 1 and effective 0; "2 Cash count
    // - 1 4 Planning" is number, title, no code, the completion flag, duration and parent.
    EXPECT_EQ(before, (QStringList{"A Assets - 0", "A1 Cash and equivalents A 1", "R Revenue", "501 > - -",
                                   "502 > A1 -", "701 > - R", "North 0 Subsidiaries", "Subsidiaries 1 Trial balance",
                                   "Trial balance 0 -", "M1 Revenue based 2.0 4.0", "F1 Current ratio",
                                   "1 Planning P 0 0 -", "2 Cash count - 1 4 Planning", "Cash count > B.1 2",
                                   "Cash count > B12", "R1 Cash misappropriated 12", "C1 2 10",
                                   "Bank reconciliation > Cash misappropriated", "Bank reconciliation > B11"}));

    const QString path = folder.filePath("method.brm");
    method->ExportMethod(path);
    // Without an engagement's ID the import creates a new methodology and answers its ID, by which
    // everything below is read.
    const qint64 copy = TAuditStructMethods::ImportMethodFromFile(path);
    ASSERT_GT(copy, 0);
    EXPECT_EQ(content(copy), content(methodID));
    EXPECT_EQ(links(copy), before);
    // Nothing of the copy points back into the original.
    EXPECT_EQ(db.scalar("select count(*) from AUDIT_SCHEDULE_TASK_STEP L join AUDIT_SCHEDULE_TASK T "
                        "on T.TASK_ID = L.TASK_ID join AUDIT_STEP_LINKS K on K.ID_FROM = L.STEP_ID "
                        "and K.ID_TO = :ORIGINAL where T.STEP_ID = :COPY",
                        {{"ORIGINAL", methodID}, {"COPY", copy}})
                  .toInt(),
              0);
}

TEST_F(ListPackages, AnImportedMethodologyHasTheSameListsUnderNewIDs)
{
    fill();
    const QString path = folder.filePath("method.brm");
    method->ExportMethod(path);
    const qint64 copy = TAuditStructMethods::ImportMethodFromFile(path);
    ASSERT_GT(copy, 0);
    EXPECT_EQ(content(copy), content(methodID));
    // Two sectors, one audit type, two assertions, one account and one row of weights make 7.
    // Without this count, two empty results would pass the comparison above.
    EXPECT_EQ(content(copy).size(), 7);
    // Joins the table to itself to find one assertion ID under two methodologies: the copy must
    // have received keys of its own.
    EXPECT_EQ(db.scalar("select count(*) from AUDIT_RISK_ASSERTIONS A join AUDIT_RISK_ASSERTIONS B "
                        "on A.ASSERTION_ID = B.ASSERTION_ID and A.STEP_ID <> B.STEP_ID")
                  .toInt(),
              0);
}

/// List files as another program writes them: what they hold is read as it stands, other elements and comments are
/// passed over, and a file that the import cannot read refuses the whole methodology, whose sections were read before.
TEST_F(ListPackages, AListFileIsReadAsWrittenOrRefusesTheWholeMethodology)
{
    fill();
    const QString path = folder.filePath("method.brm");
    method->ExportMethod(path);
    const QList<ArchiveFile> exported = ArchiveReader(path).readAll();
    // Only `fill` has run, so there are no control actions. Their file is in the package all the
    // same, with a bare root element, and the check ensures that the search found it before it is
    // read.
    const auto empty = std::ranges::find(exported, "ControlActions.xml", &ArchiveFile::name);
    ASSERT_NE(empty, exported.end());
    EXPECT_EQ(xml::Document::fromBytes(empty->content).root().toXml(), "<ControlActions/>");
    // Each call starts from the files as exported and not from the package that the call before
    // wrote, so just the lists named in it differ and a refusal can have no other cause.
    const auto withLists = [&](const std::map<QString, QByteArray>& lists) {
        QList<ArchiveFile> files;
        for (const ArchiveFile& file : exported)
            files << ArchiveFile{file.name, lists.contains(file.name) ? lists.at(file.name) : file.content};
        replaceFile(path, packArchive(files, ArchiveFormat::SevenZip));
    };
    // "union all" matters: a plain union would merge tables that happen to have the same number of
    // rows. Sections are counted beside the lists because they are already read when a list is
    // refused.
    const auto counts = [&] {
        return db.rows("select count(*) from AUDIT_STRUCTURES union all select count(*) from AUDIT_STEPS "
                       "union all select count(*) from AUDIT_METHOD_SECTOR_TYPE union all select count(*) from "
                       "AUDIT_METHOD_AUDIT_TYPE union all select count(*) from METHOD_CONTROL_ACTIONS");
    };
    const QStringList before = counts();
    // Each entry gives a file, its new content and a part of the expected message. A missing ID
    // reads as 0, so two sectors without one collide as "ID 0 twice". The root element has to be
    // the one that the list expects: AuditTypes.xml is refused with the root AuditTypes, and is
    // read further down with the root Audits. Parents may not form a circle, whether a task names
    // itself or two lines name each other.
    const std::tuple<QString, QByteArray, std::string> refused[] = {
        {"Sectors.xml", R"(<Sectors><Sector ID="1" Name="A"/><Sector ID="1" Name="B"/></Sectors>)", "ID 1 twice"},
        {"Sectors.xml", R"(<Sectors><Sector Name="A"/><Sector Name="B"/></Sectors>)", "ID 0 twice"},
        {"Sectors.xml", R"(<Sectors><Sector ID="x" Name="A"/></Sectors>)", "\"x\""},
        {"Sectors.xml", R"(<Sectors><Sector ID="1" Code="C"/></Sectors>)", "Name"},
        {"AuditTypes.xml", R"(<AuditTypes><AuditType ID="1" Name="A"/></AuditTypes>)", "instead of"},
        {"ControlActions.xml", R"(<ControlActions><Action ID="1" Name="A" ActionType="x"/></ControlActions>)", "\"x\""},
        {"ControlActions.xml", R"(<ControlActions><Action ID="1" Name="A" ControlComponent="1.5"/></ControlActions>)",
         "\"1.5\""},
        {"ControlActions.xml", "<Risks/>", "instead of"},
        {"ManagementAssertions.xml",
         R"(<Assertions><Assertion ID="1" Code="E" Name="A"/><Assertion ID="1" Code="C" Name="B"/>)"
         "</Assertions>",
         "ID 1 twice"},
        {"ProjectPlan.xml",
         R"(<ProjectPlan><Task ID="1" Title="T"><Sections><Section ID="987654"/></Sections></Task></ProjectPlan>)",
         "the section 987654, which the package does not hold"},
        {"ProjectPlan.xml", R"(<ProjectPlan><Task ID="1" Title="T" ParentID="1"/></ProjectPlan>)", "below itself"},
        {"AccountItems.xml",
         R"(<Items><Item ID="1" Name="A" ParentID="2"/><Item ID="2" Name="B" ParentID="1"/></Items>)", "below itself"},
    };
    for (const auto& [list, text, message] : refused) {
        withLists({{list, text}});
        const std::string refusal = errorOf([&] { TAuditStructMethods::ImportMethodFromFile(path); });
        EXPECT_THAT(refusal, testing::HasSubstr(message)) << text.toStdString();
        EXPECT_THAT(refusal, testing::HasSubstr(list.toStdString())) << "the refusal names the package's file";
        // The same `before` serves every pass: a refused import has to take back all that it
        // wrote, or the next pass would start from other counts.
        EXPECT_EQ(counts(), before) << text.toStdString();
    }

    // These files are odd but readable. The element Other with ID 9 and the comments are passed
    // over, and so is the attribute Component, whose "z" would be refused as a number in
    // ControlComponent. Escaped text and CDATA both come out as plain characters with their line
    // breaks kept. AffectsImpact="-1" is stored as 1, which gives "Second|00100" at the end.
    withLists({{"Sectors.xml", "<Sectors><Sector ID=\"1\" Code=\"B\" Name=\"Banks\"><Description>a &lt; b &amp; c\n"
                               "second line</Description></Sector><!-- note --><Other ID=\"9\" Name=\"Not one\"/>"
                               "<Sector ID=\"2\" Name=\"Retail\"/><Sector ID=\"3\" Name=\"Other\"><Description/>"
                               "</Sector></Sectors>"},
               {"AuditTypes.xml", "<Audits><Audit ID=\"4\" Name=\"Review\"><Description><![CDATA[x < y & z\n"
                                  "last]]></Description></Audit></Audits>"},
               {"ControlActions.xml", "<ControlActions><Action ID=\"5\" Name=\"First\"/><!-- between -->"
                                      "<Action ID=\"6\" Name=\"Second\" AffectsImpact=\"-1\" Component=\"z\"/>"
                                      "</ControlActions>"}});
    const Params root{{"ROOT", TAuditStructMethods::ImportMethodFromFile(path)}};
    // There is no coalesce here on purpose of the result: "|Retail|" can only come out if the
    // missing code and description were stored as empty text, since a null would make the whole
    // row null. Ordering by the new IDs gives the order of the file, so the keys were given out in
    // that order.
    EXPECT_EQ(db.rows("select SECTOR_CODE || '|' || SECTOR_NAME || '|' || SECTOR_DESCRIPTION "
                      "from AUDIT_METHOD_SECTOR_TYPE where STEP_ID = :ROOT order by SECTOR_ID",
                      root),
              (QStringList{"B|Banks|a < b & c\nsecond line", "|Retail|", "|Other|"}));
    EXPECT_EQ(
        db.rows("select TYPE_NAME || '|' || TYPE_DESCRIPTION from AUDIT_METHOD_AUDIT_TYPE where STEP_ID = :ROOT", root),
        QStringList{"Review|x < y & z\nlast"});
    // Component, type, impact, and two of the answers, which an activity without an assessment gives as no.
    EXPECT_EQ(db.rows("select A.ACTION_NAME || '|' || A.ACTION_CONTROL_COMPONENT || A.ACTION_TYPE || A.AFFECTS_IMPACT "
                      "|| S.IS_APPROPRIATELY_PLANNED || S.IS_EFFECTIVE from METHOD_CONTROL_ACTIONS A "
                      "join VIEW_METHOD_CONTROL_ACTION_ASSE S on S.ACTION_ID = A.ACTION_ID where A.STEP_ID = :ROOT "
                      "order by A.ACTION_ID",
                      root),
              (QStringList{"First|00000", "Second|00100"}));
}

/// An account's lines travel by the package's line IDs: a line the package does not hold maps the account to none,
/// and an account without its financial-statement line takes it from the statement line it maps to.
TEST_F(ListPackages, AnAccountKeepsOnlyTheLinesThatThePackageHolds)
{
    // Adds a statement line whose code is also its name, and answers its ID for the accounts to
    // map to.
    const auto line = [&](const QString& table, const QString& code) {
        return insertRow(db, table, {{"STEP_ID", methodID}, {"ITEM_SHIF", code}, {"ITEM_NAME", code}, {"ITEM_NO", 1}},
                         "ITEM_ID");
    };
    const Value cash = line("AUDIT_ACCOUNT_ITEMS", "CA1");
    const Value sales = line("AUDIT_ACCOUNT_ISITEMS", "R1");
    // 501 maps to a line of the one table, 701 and 702 to a line of the other; an empty Value
    // leaves the column null.
    for (const auto& [code, sfp, is] :
         {std::tuple{"501", cash, Value()}, std::tuple{"701", Value(), sales}, std::tuple{"702", Value(), sales}})
        insertRow(db, "AUDIT_ACCOUNTCHART",
                  {{"STEP_ID", methodID},
                   {"ACCOUNT_SHIF", QString(code)},
                   {"ACCOUNT_NAME", QString(code)},
                   {"ACCOUNTITEM_ID", sfp},
                   {"ACCOUNTISITEM_ID", is}},
                  "ACCOUNT_ID");
    const QString path = folder.filePath("method.brm");
    method->ExportMethod(path);
    QList<ArchiveFile> files = ArchiveReader(path).readAll();
    const auto chart = std::ranges::find(files, "AccountChart.xml", &ArchiveFile::name);
    ASSERT_NE(chart, files.end());
    QString text = QString::fromUtf8(chart->content);
    // 501 loses its financial-statement line, 701 loses it too, 702 names a line that is in no list of the package.
    text.replace(QRegularExpression(R"((Code="501"[^>]*?) AccountFSItemID="\d+")"), "\\1");
    // The pattern cannot leave the account's element, because [^>] stops at its end. "\\1" puts
    // back what stood before the attribute, so the attribute goes together with the space in front
    // of it.
    text.replace(QRegularExpression(R"((Code="701"[^>]*?) AccountFSItemID="\d+")"), "\\1");
    // 702 must have no valid line left: with its old line still in place, the financial-statement
    // line could be taken from that one, as happens for 701. So this attribute becomes 0 and the
    // other two name an ID that the package does not hold.
    text.replace(QRegularExpression(R"((Code="702"[^>]*?)AccountISItemID="\d+")"), "\\1AccountISItemID=\"0\"");
    text.replace(QRegularExpression(R"((Code="702"[^>]*?)AccountItemID="\d+")"), "\\1AccountItemID=\"987654321\"");
    text.replace(QRegularExpression(R"((Code="702"[^>]*?)AccountFSItemID="\d+")"), "\\1AccountFSItemID=\"987654321\"");
    // A replacement that matches nothing changes nothing and reports nothing. Without this check a
    // change in how the attributes are written would leave 501 with its line, and the test would
    // no longer try the repair.
    ASSERT_FALSE(text.contains(QRegularExpression(R"(Code="501"[^>]*AccountFSItemID)"))) << text.toStdString();
    chart->content = text.toUtf8();
    replaceFile(path, packArchive(files, ArchiveFormat::SevenZip));
    const Params root{{"ROOT", TAuditStructMethods::ImportMethodFromFile(path)}};
    // The last column is the financial-statement line. 501 gets CA1 and 701 gets R1 from the lines
    // they map to, although the file no longer names one. 702 is imported with no line at all and
    // is not refused.
    EXPECT_EQ(db.rows("select A.ACCOUNT_SHIF || ' ' || coalesce(S.ITEM_SHIF, '-') || ' ' || coalesce(I.ITEM_SHIF, '-') "
                      "|| ' ' || coalesce(F.ITEM_CODE, '-') from AUDIT_ACCOUNTCHART A "
                      "left join AUDIT_ACCOUNT_ITEMS S on S.ITEM_ID = A.ACCOUNTITEM_ID "
                      "left join AUDIT_ACCOUNT_ISITEMS I on I.ITEM_ID = A.ACCOUNTISITEM_ID "
                      "left join AUDIT_ACCOUNT_FSITEMS F on F.ITEM_ID = A.ACCOUNTFSITEM_ID "
                      "where A.STEP_ID = :ROOT order by A.ACCOUNT_SHIF",
                      root),
              (QStringList{"501 CA1 - CA1", "701 - R1 R1", "702 - - -"}));
}

// Unlike a new methodology, an engagement's copy keeps the IDs that the package gives, and the
// import answers the package's own methodology ID.
TEST_F(ListPackages, AnEngagementsCopyIsInstalledUnderTheIDsOfItsPackage)
{
    fill();
    fillTheRest();
    const QString path = folder.filePath("method.brm");
    method->ExportMethod(path);
    auditID = addBareEngagement(db, -1);
    ASSERT_EQ(TAuditStructMethods::ImportMethodFromFile(path, {}, auditID), methodID);

    // The rows of the copy refer to one another, and the engagement's own rows to them, by these IDs.
    const auto ids = [&](const QString& table, const QString& key, const QString& owner, qint64 id) {
        // `key` may be a whole SQL expression and not just a column. With the parent's ID beside
        // the row's own, one comparison covers both the keys and the links between the rows.
        return db.rows(QString("select %1 from %2 where %3 = :ID order by 1").arg(key, table, owner), {{"ID", id}});
    };
    // No account here maps to lines of both kinds, so for the chart the first ID that is not null
    // shows its whole mapping: 502 gives its line of the first kind, 701 that of the second and
    // 501 gives 0.
    for (const auto& [table, key] : std::initializer_list<std::pair<QString, QString>>{
             {"AUDIT_TB_REPORTS", "ITEM_ID || ' ' || coalesce(PARENT_ID, 0)"},
             {"AUDIT_ACCOUNT_ITEMS", "ITEM_ID || ' ' || coalesce(PARENT_ID, 0)"},
             {"AUDIT_ACCOUNT_ISITEMS", "ITEM_ID"},
             {"AUDIT_ACCOUNTCHART", "ACCOUNT_ID || ' ' || coalesce(ACCOUNTITEM_ID, ACCOUNTISITEM_ID, 0)"},
             {"AUDIT_RISK_ASSERTIONS", "ASSERTION_ID"},
             {"AUDIT_METHOD_SECTOR_TYPE", "SECTOR_ID"},
             {"AUDIT_METHOD_AUDIT_TYPE", "TYPE_ID"},
             {"AUDIT_MATERIALITY_INDICATORS", "FORMULA_ID"},
             {"AUDIT_FINANCIAL_INDICATORS", "FORMULA_ID"},
             {"AUDIT_SCHEDULE_TASK", "TASK_ID || ' ' || coalesce(PARENT_TASK_ID, 0)"}}) {
        const QStringList original = ids(table, key, "STEP_ID", methodID);
        // An empty original would equal an empty copy, so each table has to hold rows for the
        // comparison to prove anything.
        EXPECT_FALSE(original.isEmpty()) << table.toStdString();
        EXPECT_EQ(ids("AS_" + table, key, "AUDIT_ID", auditID), original) << table.toStdString();
    }
}

TEST_F(ListPackages, EveryListRefusesItsEditorOnACompletedEngagement)
{
    switchToEngagement();
    // The engagement is completed after its method was opened, so the refusal cannot rest on what
    // was known at opening. `auditID` is set by the switch above, which therefore comes first.
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :ID", {{"ID", auditID}});
    const std::vector<IAuditStructMethodItem*> lists = method->SystemItems();
    EXPECT_EQ(lists.size(), 13u);
    // No window is prepared here, as `edit` would do: Edit has to fail before it opens one. The
    // count above makes sure that the loop does not pass over a missing list.
    for (IAuditStructMethodItem* item : lists)
        EXPECT_THAT(errorOf([&] { item->Edit(); }), testing::HasSubstr("The audit is completed."))
            << item->GetName().toStdString();
}

TEST_F(ListPackages, AListThatWasNeverOpenedWritesNothing)
{
    // Save is called on a list that nothing has loaded. It must stay unloaded afterwards, which
    // shows that saving did not read it in just to write it back.
    method->SystemItem(Sectors)->Save();
    EXPECT_FALSE(list<TAuditSectorType>(Sectors).IsLoaded());
}

} // namespace
} // namespace quenley::test
