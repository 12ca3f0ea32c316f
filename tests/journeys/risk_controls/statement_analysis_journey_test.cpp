#include "app/sample/sample_firm.h"
#include "core/database/vel_dm.h"
#include "core/modules/engagement_manager.h"
#include "core/modules/risks.h"
#include "core/scripts/script_objects.h"
#include "engagement/model/archive_settings.h"
#include "platform/data/transaction.h"
#include "platform/grid/view/grid_view.h"
#include "risk/assessments/statement_assessment.h"
#include "risk/assessments/statement_assessment_form.h"
#include "risk/register/risk_edit_form.h"
#include "services/reports/report_template.h"
#include "services/reports/report_template_item.h"
#include "support/app/engagement_window.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "ui/dialogs/edit_text_dialog.h"
#include "ui/settings/vel_properties.h"

#include <QBuffer>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::IsEmpty;

/// Calder Mills of the sample firm with an overall materiality of 1,200 thousands and 85 % of it, 1,020, as
/// performance materiality.
class StatementAnalysisJourney : public testing::Test
{
protected:
    StatementAnalysisJourney()
    {
        // The lines hold only the values entered below, not what the formulas that the engagement took from the
        // methodology compute from its trial balance.
        for (const char* formulas : {"AS_AUDIT_ACCOUNT_ITEMS_FORMULAS", "AS_AUDIT_ACCOUNT_ISITEMS_FORML"})
            db.execute(QString("delete from %1 where AUDIT_ID = :A").arg(formulas), {{"A", firm.engagement}});
        // The lines' values as entered, in thousands: the first above both materialities, the second between them.
        const QStringList lines =
            db.rows("select ITEM_ID from AS_AUDIT_ACCOUNT_ITEMS where AUDIT_ID = :A order by ITEM_NO, ITEM_ID",
                    {{"A", firm.engagement}});
        for (int i = 0; i < lines.size(); ++i)
            db.execute("execute procedure UPDATE_RD_SFP_ROW(:L, :A, 1, :C, :P, null)",
                       {{"L", lines[i].toLongLong()},
                        {"A", firm.engagement},
                        {"C", std::array{-5000, 1100, 300}[i % 3]},
                        {"P", 1000}});
        db.execute("execute procedure ADD_AD_AUDIT_MATERIALITY(:A, 1200, 'Stable', null, null, 85, 1.5, 'Turnover', "
                   "null, 2)",
                   {{"A", firm.engagement}});
        OpenEngagement(app, "Calder Mills Ltd");
    }

    /// The codes of the lines of the statement of financial position whose current value is above `threshold`.
    QStringList above(qint64 threshold)
    {
        return db.rows("select L.ITEM_SHIF from GET_RD_SFP(:A, 1) R join AS_AUDIT_ACCOUNT_ITEMS L on L.AUDIT_ID = :A "
                       "and L.ITEM_ID = R.ITEM_ID where abs(R.CURRENT_VALUE) > :T order by 1",
                       {{"A", firm.engagement}, {"T", threshold}});
    }

    /// "code|work" of each line stored as material.
    QStringList material()
    {
        return db.rows("select L.ITEM_SHIF || '|' || M.DO_ANALYTICAL_PROCEDURE || M.DO_CONTROL_TESTING from "
                       "AD_ACCOUNTITEMS_MATERIALITY M join AS_AUDIT_ACCOUNT_ITEMS L on L.AUDIT_ID = M.AUDIT_ID and "
                       "L.ITEM_ID = M.ACCOUNTITEM_ID where M.AUDIT_ID = :A and M.IS_MATERIAL = 1 order by 1",
                       {{"A", firm.engagement}});
    }

    /// Stores the line at that position of its statement as material, with tests of controls and that comment.
    void save(const char* procedure, int position, const QString& note)
    {
        const QString lines =
            QString(procedure).contains("INCOME") ? "AS_AUDIT_ACCOUNT_ISITEMS" : "AS_AUDIT_ACCOUNT_ITEMS";
        const QStringList ids =
            db.rows("select ITEM_ID from " + lines + " where AUDIT_ID = :A order by ITEM_ID", {{"A", firm.engagement}});
        db.execute(QString("execute procedure %1(:L, :A, 1, 1, 900, 'Reason', :N, 2)").arg(procedure),
                   {{"L", ids.value(position).toLongLong()}, {"A", firm.engagement}, {"N", note}});
    }

    /// Every stored row of both statements.
    QStringList everything()
    {
        return db.rows("select 'SFP' || ACCOUNTITEM_ID || '|' || IS_MATERIAL || IN_DISTRIBUTION || '|' || "
                       "USED_MATERIALITY || '|' || CHANGING_REASON || '|' || NOTE || '|' || DO_ANALYTICAL_PROCEDURE || "
                       "DO_CONTROL_TESTING from AD_ACCOUNTITEMS_MATERIALITY where AUDIT_ID = :A union all "
                       "select 'IS' || ACCOUNTISITEM_ID || '|' || IS_MATERIAL || IN_DISTRIBUTION || '|' || "
                       "USED_MATERIALITY || '|' || CHANGING_REASON || '|' || NOTE || '|' || DO_ANALYTICAL_PROCEDURE || "
                       "DO_CONTROL_TESTING from AD_INCOMESTATEMENT_MATERIALITY where AUDIT_ID = :A",
                       {{"A", firm.engagement}});
    }

    TestApp app;
    UiDriver& ui = app.ui;
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel);
};

TEST_F(StatementAnalysisJourney, SetMaterialItemsMarksTheLinesAbovePerformanceMaterialityWithBothKindsOfWork)
{
    const QStringList expected = above(1020);
    ASSERT_FALSE(expected.isEmpty());
    ASSERT_NE(expected, above(0)) << "Some lines stay at or below the threshold";
    auto& window = app.open<TAuditDataAssessmentsStatementForm>("acAuditRiskSAStatementFP");
    EXPECT_EQ(window.windowTitle(), "Statement of financial position analysis");
    EXPECT_THAT(material(), IsEmpty());

    ui.expectMessage("Set as material all items greater than implementation materiality?", "Yes");
    ui.trigger(window, "acSetMaterialPerformance");
    QStringList marked;
    for (const QString& line : expected)
        marked << line + "|11";
    QStringList stored = material();
    stored.sort();
    marked.sort();
    EXPECT_EQ(stored, marked);
    UiDriver::screenshot(window, "statement_fp_analysis");

    // A line's work is one of the four codes; clearing the mark keeps it.
    DataSet& lines = window.DM.mtStatement;
    ASSERT_TRUE(lines.locate("ITEM_SHIF", expected.front()));
    for (const auto& [field, value] : {std::pair{"CONTROL_ACTION", 2}, {"IS_MATERIAL", 0}}) {
        lines.edit();
        lines.set(field, value);
        lines.post();
    }
    EXPECT_EQ(db.scalar("select IS_MATERIAL || DO_ANALYTICAL_PROCEDURE || DO_CONTROL_TESTING from "
                        "AD_ACCOUNTITEMS_MATERIALITY M join AS_AUDIT_ACCOUNT_ITEMS L on L.AUDIT_ID = M.AUDIT_ID and "
                        "L.ITEM_ID = M.ACCOUNTITEM_ID where M.AUDIT_ID = :A and L.ITEM_SHIF = :C",
                        {{"A", firm.engagement}, {"C", expected.front()}})
                  .toString(),
              "001");
}

TEST_F(StatementAnalysisJourney, RefreshShowsAndUsesTheMaterialityThatAnotherMemberDecidedMeanwhile)
{
    auto& window = app.open<TAuditDataAssessmentsStatementForm>("acAuditRiskSAStatementFP");
    const auto shown = [&] {
        for (const QLabel* label : window.findChildren<QLabel*>())
            if (label->text().startsWith("Performance materiality:"))
                return label->text();
        return QString();
    };
    EXPECT_EQ(shown(), "Performance materiality: 1020");
    db.execute("execute procedure UPDATE_AD_AUDIT_MATERIALITY(:A, 2000, 'Stable', null, null, 85, 2.5, 'Turnover', "
               "null, 2)",
               {{"A", firm.engagement}});
    ui.trigger(window, "acRefresh");
    // It showed, and marked the lines by, the figure read when the window opened.
    EXPECT_EQ(shown(), "Performance materiality: 1700");
    ui.expectMessage("Set as material all items greater than implementation materiality?", "Yes");
    ui.trigger(window, "acSetMaterialPerformance");
    QStringList marked;
    for (const QString& line : above(1700))
        marked << line + "|11";
    ASSERT_NE(above(1700), above(1020));
    QStringList stored = material();
    stored.sort();
    marked.sort();
    EXPECT_EQ(stored, marked);
}

// A line that a colleague deleted while the window stood open is told as gone when "Set material items" reaches it;
// the pass ends there, and the lines marked before it stay marked. It was told as an incorrect operation.
TEST_F(StatementAnalysisJourney, SetMaterialItemsTellsOfALineAColleagueDeletedAsGone)
{
    auto& window = app.open<TAuditDataAssessmentsStatementForm>("acAuditRiskSAStatementFP");
    DataSet& lines = window.DM.mtStatement;
    QStringList reached;
    QList<qint64> ids;
    for (const RowId id : std::vector<RowId>(lines.rowIds())) {
        lines.moveTo(id);
        if (!lines["CURRENT_VALUE"].isNull() && std::llabs(lines["CURRENT_VALUE"].toInt64()) > 1020) {
            reached << lines["ITEM_SHIF"].toString() + "|11";
            ids << lines["ITEM_ID"].toInt64();
        }
    }
    ASSERT_GE(ids.size(), 2);
    db.execute("delete from AS_AUDIT_ACCOUNT_ITEMS where AUDIT_ID = :A and ITEM_ID = :L",
               {{"A", firm.engagement}, {"L", ids.back()}});
    reached.removeLast();

    ui.expectMessage("Set as material all items greater than implementation materiality?", "Yes");
    ui.expectError("RowGone");
    ui.trigger(window, "acSetMaterialPerformance");
    ui.verify();
    // The refused line stays in edit, as any refused save leaves it, until the user cancels it.
    EXPECT_EQ(lines.state(), DataSet::State::Edit);
    lines.cancel();
    QStringList stored = material();
    stored.sort();
    reached.sort();
    EXPECT_EQ(stored, reached);
}

// Without a decision on materiality its figures read 0, and every line with a value would be marked: neither command
// asks, and no line is marked.
TEST_F(StatementAnalysisJourney, SetMaterialItemsMarksNothingWhileTheEngagementHasNoMateriality)
{
    db.execute("delete from AD_AUDIT_MATERIALITY where AUDIT_ID = :A", {{"A", firm.engagement}});
    auto& window = app.open<TAuditDataAssessmentsStatementForm>("acAuditRiskSAStatementFP");
    ui.trigger(window, "acRefresh");
    ASSERT_FALSE(above(0).isEmpty());
    for (const auto& [command, refusal] :
         {std::pair{"acSetMaterialOverall", "The overall materiality of the engagement has not been determined."},
          {"acSetMaterialPerformance", "The performance materiality of the engagement has not been determined."}}) {
        ui.expectMessage(refusal);
        ui.trigger(window, command);
        ui.verify();
        EXPECT_THAT(material(), IsEmpty()) << command;
    }
}

/// A line's mark, work and comment are each written only when this window changed them: what a colleague stored in the
/// others while the window stood open stays. `colleague` is what he stored meanwhile, (mark, work, comment); `field`
/// and `value` what the window then changed; `stored` the line's row after the window's post.
TEST_F(StatementAnalysisJourney, ALinesSaveKeepsWhatAColleagueStoredMeanwhileInTheColumnsTheWindowLeft)
{
    struct Case
    {
        const char* colleague;
        const char* field;
        Value value;
        const char* stored;
    };
    const Case cases[] = {
        // He wrote the comment; the window marks the line, which then takes both kinds of work.
        {"0,0,Confirmed with the bank", "IS_MATERIAL", 1, "1|11|Confirmed with the bank"},
        // He marked it with tests of controls; the window writes a comment.
        {"1,2,", "NOTE", "Seasonal stock", "1|01|Seasonal stock"},
        // He wrote a comment on a material line; the window changes its work.
        {"1,3,Checked twice", "CONTROL_ACTION", 1, "1|10|Checked twice"},
    };
    auto& window = app.open<TAuditDataAssessmentsStatementForm>("acAuditRiskSAStatementFP");
    DataSet& lines = window.DM.mtStatement;
    const QStringList codes = above(-1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const QString code = codes.value(int(i));
        SCOPED_TRACE((code + " " + c.field).toStdString());
        ASSERT_TRUE(lines.locate("ITEM_SHIF", code));
        const QStringList colleague = QString(c.colleague).split(',');
        db.execute("execute procedure UPDATE_AD_ACCOUNTITEMS_MAT(:L, :A, :M, null, null, null, :N, :W)",
                   {{"L", lines["ITEM_ID"]},
                    {"A", firm.engagement},
                    {"M", colleague[0].toInt()},
                    {"N", colleague[2].isEmpty() ? Value() : Value(colleague[2])},
                    {"W", colleague[1].toInt()}});
        lines.edit();
        lines.set(c.field, c.value);
        lines.post();
        EXPECT_EQ(
            db.scalar("select M.IS_MATERIAL || '|' || M.DO_ANALYTICAL_PROCEDURE || M.DO_CONTROL_TESTING || '|' || "
                      "coalesce(M.NOTE, '') from AD_ACCOUNTITEMS_MATERIALITY M where M.AUDIT_ID = :A and "
                      "M.ACCOUNTITEM_ID = :L",
                      {{"A", firm.engagement}, {"L", lines["ITEM_ID"]}})
                .toString(),
            QString(c.stored));
    }
    // What the window neither shows nor changes, the line's distribution, the materiality used and the reason, stays
    // as a return or a copy stored it since the window read the line.
    const QString code = codes.value(int(std::size(cases)));
    ASSERT_TRUE(lines.locate("ITEM_SHIF", code));
    db.execute("execute procedure UPDATE_AD_ACCOUNTITEMS_MAT(:L, :A, 0, 0, 900, 'Planned', null, 0)",
               {{"L", lines["ITEM_ID"]}, {"A", firm.engagement}});
    ui.trigger(window, "acRefresh");
    ASSERT_TRUE(lines.locate("ITEM_SHIF", code));
    db.execute("update AD_ACCOUNTITEMS_MATERIALITY set IN_DISTRIBUTION = 1, USED_MATERIALITY = 950, CHANGING_REASON "
               "= 'Revised' where AUDIT_ID = :A and ACCOUNTITEM_ID = :L",
               {{"L", lines["ITEM_ID"]}, {"A", firm.engagement}});
    lines.edit();
    lines.set("NOTE", "Seen");
    lines.post();
    EXPECT_EQ(db.scalar("select IN_DISTRIBUTION || '|' || USED_MATERIALITY || '|' || CHANGING_REASON || '|' || NOTE "
                        "from AD_ACCOUNTITEMS_MATERIALITY where AUDIT_ID = :A and ACCOUNTITEM_ID = :L",
                        {{"A", firm.engagement}, {"L", lines["ITEM_ID"]}})
                  .toString(),
              "1|950|Revised|Seen");
}

/// On the smallest screen every line of the sample's statement is in sight above the comment.
TEST_F(StatementAnalysisJourney, TheLinesHaveTheRoomOnTheSmallestScreen)
{
    auto& window = app.open<TAuditDataAssessmentsStatementForm>("acAuditRiskSAStatementFP");
    window.window()->resize(1366, 768);
    UiDriver::settle();
    const int lines = window.DM.mtStatement.rowCount();
    ASSERT_GE(lines, 8);
    const GridGeometry& places = window.dgStatement.view().places();
    EXPECT_TRUE(places.bodyArea().contains(places.rowRect(lines - 1)))
        << "the last line ends at " << places.rowRect(lines - 1).bottom() << " of " << places.bodyArea().bottom();
}

// "Add risk" on a line opens the risk editor with that line ticked, and the risk it stores bears on the line; the
// line's risks are then edited and shown through the register.
TEST_F(StatementAnalysisJourney, AddRiskOpensWithTheLineTickedAndTheLinesRisksAreEditedThroughTheRegister)
{
    auto& window = app.open<TAuditDataAssessmentsStatementForm>("acAuditRiskSAStatementFP");
    ui.expectMessage("Set as material all items greater than implementation materiality?", "Yes");
    ui.trigger(window, "acSetMaterialPerformance");
    const QString code = above(1020).front();
    GridDriver lines(window.dgStatement);
    lines.select("ITEM_SHIF", code);
    const qint64 line = window.DM.mtStatement["ITEM_ID"].toInt64();
    EXPECT_FALSE(ui.isEnabled(window, "acEditRisk")) << "the line has no risk yet";

    ui.expectDialog<TAuditDataRiskEditForm>([&](TAuditDataRiskEditForm& editor) {
        EXPECT_EQ(editor.windowTitle(), "Add risk");
        QStringList ticked;
        for (const Row& row : editor.mtSFPItems.rows())
            if (row["ITEM_SELECTED"].toInt() == 1)
                ticked << row["ITEM_ID"].toString();
        EXPECT_EQ(ticked, QStringList{QString::number(line)});
        EXPECT_TRUE(editor.mtISItems.rows().empty() || editor.mtISItems["ITEM_SELECTED"].toInt() == 0);
        editor.mtRisk.set("RISK_NAME", "Receivables overstated");
        editor.mtRisk.set("RISK_LIKELIHOOD", 3);
        editor.mtRisk.set("RISK_IMPACT", 4);
        ui.trigger(editor, "acSave");
    });
    ui.trigger(window, "acAddRisk");
    ui.verify();
    EXPECT_EQ(db.rows("select R.RISK_NAME, L.ACCOUNTITEM_ID from AUDIT_RISK_REGISTER R join AD_RISK_SFPITEMS L on "
                      "L.RISK_ID = R.RISK_ID where R.AUDIT_ID = :A",
                      {{"A", firm.engagement}}),
              QStringList{"Receivables overstated|" + QString::number(line)});
    GridDriver risks(window, "dgRisks");
    // The ratings read by their names, as in every other list of risks, where this one showed "3" and "4".
    EXPECT_THAT(risks.rows({"RISK_NAME", "RISK_LIKELIHOOD", "RISK_IMPACT"}),
                testing::ElementsAre("Receivables overstated|Possible|Major"));

    ui.expectDialog<TAuditDataRiskEditForm>([&](TAuditDataRiskEditForm& editor) {
        EXPECT_EQ(editor.windowTitle(), "Edit risk");
        editor.mtRisk.set("RISK_NAME", "Receivables overstated at year end");
        ui.trigger(editor, "acSave");
    });
    ui.trigger(window, "acEditRisk");
    ui.verify();
    EXPECT_THAT(risks.rows({"RISK_NAME"}), testing::ElementsAre("Receivables overstated at year end"));

    ui.expectDialog<TAuditDataRiskEditForm>([&](TAuditDataRiskEditForm& editor) {
        EXPECT_EQ(editor.windowTitle(), "Risk details");
        EXPECT_FALSE(ui.action(editor, "acSave").isVisible());
        UiDriver::screenshot(editor, "statement_fp_risk_details");
        editor.close();
    });
    ui.trigger(window, "acRiskDetails");
    ui.verify();

    // On a completed engagement Add risk is not offered, and the register refuses a new risk before any window opens.
    const auto count = [&] {
        return db.scalar("select count(*) from AUDIT_RISK_REGISTER where AUDIT_ID = :A", {{"A", firm.engagement}})
            .toInt();
    };
    const int stored = count();
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", firm.engagement}});
    app.trigger("acAuditCloseCurrent");
    OpenEngagement(app, "Calder Mills Ltd");
    auto& completed = app.open<TAuditDataAssessmentsStatementForm>("acAuditRiskSAStatementFP");
    EXPECT_FALSE(ui.isEnabled(completed, "acAddRisk"));
    QString refusal;
    try {
        AuditApp->Audits().CurrentAudit()->Part<IAuditDataRisks>().GetRiskRegister().NewRiskFrom({});
    } catch (const Error& error) {
        refusal = error.message();
    }
    EXPECT_TRUE(refusal.startsWith("The audit is completed")) << refusal.toStdString();
    EXPECT_EQ(count(), stored);
}

// The lines travel as raw-file sections and come back through the server's views, which skip an engagement that is
// completed meanwhile.
TEST_F(StatementAnalysisJourney, TheLinesTravelAsRawFilesAndAreAppliedOnlyWhileTheEngagementIsOpen)
{
    save("UPDATE_AD_ACCOUNTITEMS_MAT", 1, "Checked with the bank");
    save("UPDATE_AD_INCOMESTATEMENT_MAT", 0, "Seasonal");
    const QStringList before = everything();
    ASSERT_EQ(before.size(), 2);
    IAuditDataAssessments& analyses = AuditApp->Audits().CurrentAudit()->Part<IAuditDataAssessments>();
    QTemporaryDir folder;
    const QString base = folder.filePath("assessments");
    {
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        analyses.ExportToRawFile(read, base);
        read.commit();
    }
    EXPECT_TRUE(QFile::exists(base + "SFP"));
    EXPECT_TRUE(QFile::exists(base + "IS"));
    const auto apply = [&] {
        Transaction write(VelDM->cnVel);
        SaveScope scope(write);
        analyses.ImportFromRawFile(write, base);
    };
    for (const char* table : {"AD_ACCOUNTITEMS_MATERIALITY", "AD_INCOMESTATEMENT_MATERIALITY"})
        db.execute(QString("delete from %1 where AUDIT_ID = :A").arg(table), {{"A", firm.engagement}});
    apply();
    EXPECT_EQ(everything(), before);

    for (const char* table : {"AD_ACCOUNTITEMS_MATERIALITY", "AD_INCOMESTATEMENT_MATERIALITY"})
        db.execute(QString("delete from %1 where AUDIT_ID = :A").arg(table), {{"A", firm.engagement}});
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :A",
               {{"A", firm.engagement}});
    apply();
    EXPECT_THAT(everything(), IsEmpty());
}

// Report templates reach the analyses, the control activities and their assessment of the engagement by name.
TEST_F(StatementAnalysisJourney, ReportScriptsFindTheEngagementsRiskObjectsWithTheirData)
{
    auto* engagement = dynamic_cast<IScriptObject*>(AuditApp->Audits().CurrentAudit());
    ASSERT_NE(engagement, nullptr);
    for (const auto& [name, dataset] : {std::pair{"Audit.Risks.StatementFPAnalysis", "StatementFPReport"},
                                        {"Audit.Risks.IncomeStatementAnalysis", "Statement"},
                                        {"Audit.Risks.ControlActions", "ControlActivities"},
                                        {"Audit.Risks.ControlActionsAssessment", "ControlActivities"}}) {
        const TScriptObjectPtr object = ScriptObjects().GetObject(engagement, name);
        auto* owner = dynamic_cast<IVelReportTemplateOwner*>(object.get());
        ASSERT_NE(owner, nullptr) << name;
        const std::unique_ptr<TReportTemplate> report = owner->GetReportTemplate();
        const auto found =
            std::ranges::find_if(report->DatasetList, [&](const auto& entry) { return entry.second.ID() == dataset; });
        ASSERT_NE(found, report->DatasetList.end()) << name;
        EXPECT_GT(found->second.RecordCount(), 0) << name;
    }
    // A working paper is no engagement.
    EXPECT_EQ(ScriptObjects().GetObject(nullptr, "Audit.Risks.ControlActions"), nullptr);
}

// A template sizes the levels of either analysis's lines by their deepest, which their report gives as MAX_LEVEL.
TEST_F(StatementAnalysisJourney, EachAnalysisGivesItsTemplatesTheDeepestLevelOfItsLines)
{
    auto* engagement = dynamic_cast<IScriptObject*>(AuditApp->Audits().CurrentAudit());
    ASSERT_NE(engagement, nullptr);
    for (const auto& [name, dataset] : {std::pair{"Audit.Risks.StatementFPAnalysis", "StatementFPReport"},
                                        {"Audit.Risks.IncomeStatementAnalysis", "Statement"}}) {
        SCOPED_TRACE(name);
        const TScriptObjectPtr object = ScriptObjects().GetObject(engagement, name);
        auto* owner = dynamic_cast<IVelReportTemplateOwner*>(object.get());
        ASSERT_NE(owner, nullptr);
        const std::unique_ptr<TReportTemplate> report = owner->GetReportTemplate();
        const auto found =
            std::ranges::find_if(report->DatasetList, [&](const auto& entry) { return entry.second.ID() == dataset; });
        ASSERT_NE(found, report->DatasetList.end());
        DataSet& lines = found->second.GetDataSet();
        ASSERT_GT(lines.rowCount(), 0);
        int deepest = -1;
        for (const Row& row : lines.rows())
            deepest = std::max(deepest, row["ITEM_LEVEL"].toInt());
        lines.first();
        EXPECT_EQ(lines["MAX_LEVEL"].toInt(), deepest);
        lines.last();
        EXPECT_EQ(lines["MAX_LEVEL"].toInt(), deepest);
    }
}

TEST_F(StatementAnalysisJourney, TheEngagementFileGetsThePagesOfTheControlActivitiesTheirAssessmentAndBothAnalyses)
{
    db.execute("execute procedure ADD_AUDIT_CONTROL_ACTION(null, :A, 'Quarterly stock count')",
               {{"A", firm.engagement}});
    save("UPDATE_AD_ACCOUNTITEMS_MAT", 1, "Confirmed with the debtors");
    QTemporaryDir folder;
    TAuditDataArchiveSettings settings;
    settings.SetDestFolder(folder.path() + "/");
    IAuditDataMethod& engagement = *AuditApp->Audits().CurrentAudit();
    engagement.Part<IAuditDataRisks>().SaveToAuditArchive(settings);
    engagement.Part<IAuditDataAssessments>().SaveToAuditArchive(settings);

    const auto text = [&](const char* file) {
        const QString pdf = folder.filePath(QString("items/audit/") + file);
        EXPECT_TRUE(QFile::exists(pdf)) << file;
        QProcess reader;
        reader.start("pdftotext", {"-layout", pdf, "-"});
        EXPECT_TRUE(reader.waitForFinished(60'000));
        return QString::fromUtf8(reader.readAllStandardOutput()).simplified().toStdString();
    };
    EXPECT_THAT(text("ControlActivities.pdf"), testing::HasSubstr("Quarterly stock count"));
    EXPECT_THAT(text("AssessmentCAs.pdf"), testing::HasSubstr("Quarterly stock count"));
    EXPECT_THAT(text("StatementFPAnalysis.pdf"), testing::HasSubstr("Confirmed with the debtors"));
    EXPECT_THAT(text("IncomeStatementAnalysis.pdf"), testing::HasSubstr("Income statement analysis"));
}

TEST_F(StatementAnalysisJourney, TheIncomeStatementShowsItsLinesWithTheirVariances)
{
    auto& window = app.open<TAuditDataAssessmentsStatementForm>("acAuditRiskSAIncomeStatement");
    EXPECT_EQ(window.windowTitle(), "Income statement analysis");
    EXPECT_FALSE(window.DM.mtStatement.isEmpty());
    UiDriver::screenshot(window, "income_statement_analysis");

    // "Add risk" ticks the current line among the lines of the income statement, and none of the other statement.
    window.DM.mtStatement.last();
    const Value line = window.DM.mtStatement["ITEM_ID"];
    ui.expectDialog<TAuditDataRiskEditForm>([&](TAuditDataRiskEditForm& editor) {
        const auto ticked = [](const DataSet& lines) {
            QStringList ids;
            for (const Row& row : lines.rows())
                if (row["ITEM_SELECTED"].toInt() == 1)
                    ids << row["ITEM_ID"].toString();
            return ids;
        };
        EXPECT_EQ(ticked(editor.mtISItems), QStringList{line.toString()});
        EXPECT_TRUE(ticked(editor.mtSFPItems).isEmpty());
        ui.trigger(editor, "acCancel");
    });
    ui.trigger(window, "acAddRisk");
    ui.verify();
}

/// The text of a PDF, as an independent reader sees it, on one line.
std::string PdfText(const QByteArray& pdf)
{
    QProcess reader;
    reader.start("pdftotext", {"-layout", "-", "-"});
    reader.write(pdf);
    reader.closeWriteChannel();
    EXPECT_TRUE(reader.waitForFinished(60'000));
    return QString::fromUtf8(reader.readAllStandardOutput()).simplified().toStdString();
}

// Each shipped template of both analyses prints from their data: the material items only the material lines, with
// their work and risks and the engagement's materiality; the variances every line.
TEST_F(StatementAnalysisJourney, EachTemplateOfBothAnalysesPrintsItsLines)
{
    save("UPDATE_AD_ACCOUNTITEMS_MAT", 1, "Confirmed with the debtors");
    save("UPDATE_AD_INCOMESTATEMENT_MAT", 0, "Seasonal");
    const Value risk =
        db.scalar("select NEW_RISK_ID from ADD_AUDIT_RISK_REGISTER(null, :A, 'R9', 'Debtors overstated', "
                  "null, 3, 4, null, null, null, null, null, null, null, null, null, null)",
                  {{"A", firm.engagement}});
    db.execute("execute procedure UPDATE_AD_RISK_SFPITEM(:R, :A, (select ITEM_ID from AS_AUDIT_ACCOUNT_ITEMS where "
               "AUDIT_ID = :A and ITEM_SHIF = 'A1'), 1)",
               {{"R", risk}, {"A", firm.engagement}});
    IAuditDataMethod& engagement = *AuditApp->Audits().CurrentAudit();
    auto& analyses = static_cast<TAuditDataAssessments&>(engagement.Part<IAuditDataAssessments>());

    using testing::AllOf;
    using testing::HasSubstr;
    using testing::Not;
    struct Case
    {
        TAuditDataAssessmentsStatement& analysis;
        QString report;
        testing::Matcher<std::string> text;
    };
    const auto materialSFP =
        AllOf(HasSubstr("Trade receivables"), HasSubstr("Confirmed with the debtors"), HasSubstr("Debtors overstated"),
              HasSubstr("CT"), HasSubstr("1,020"), Not(HasSubstr("Cash at bank")));
    const auto varianceSFP = AllOf(HasSubstr("Cash at bank and in hand"), HasSubstr("-700"), HasSubstr("-233"));
    const auto materialIS = AllOf(HasSubstr("Turnover"), HasSubstr("Seasonal"), Not(HasSubstr("Cost of sales")));
    const auto varianceIS = AllOf(HasSubstr("Turnover"), HasSubstr("Cost of sales"));
    const Case cases[] = {
        {analyses.GetStatementFP(), "Material items", materialSFP},
        {analyses.GetStatementFP(), "Material items (embed)", materialSFP},
        {analyses.GetStatementFP(), "Variance", AllOf(varianceSFP, HasSubstr("Statement of financial position"))},
        {analyses.GetStatementFP(), "Variance (embed)", varianceSFP},
        {analyses.GetIncomeStatement(), "Material items", AllOf(materialIS, HasSubstr("Income statement"))},
        {analyses.GetIncomeStatement(), "Material items (embed)", materialIS},
        {analyses.GetIncomeStatement(), "Variance", varianceIS},
        {analyses.GetIncomeStatement(), "Variance (embed)", varianceIS},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<TReportTemplate> report = c.analysis.GetReportTemplate();
        const QList<TReportTemplateItem*> items = report->LoadItems();
        const auto item = std::ranges::find(items, c.report, &TReportTemplateItem::Name);
        ASSERT_NE(item, items.end()) << c.report.toStdString();
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        (*item)->SaveToStream(pdf, "pdf");
        EXPECT_THAT(PdfText(pdf.data()), c.text) << c.analysis.Twin().ReportName << ": " << c.report.toStdString();
    }
}

/// The statement of financial position one level deeper: under "Trade receivables" (1,100) a line of 2,000 and a line
/// with no values at all that is stored as material.
class StatementAnalysisViewJourney : public StatementAnalysisJourney
{
protected:
    StatementAnalysisViewJourney()
    {
        const Value receivables =
            db.scalar("select ITEM_ID from AS_AUDIT_ACCOUNT_ITEMS where AUDIT_ID = :A and ITEM_SHIF = 'A1'",
                      {{"A", firm.engagement}});
        for (const auto& [number, code, name] :
             {std::tuple{10, "A11", "Due within a year"}, {11, "A12", "Due after more than a year"}}) {
            const Value line = db.scalar("select gen_id(GEN_AUDIT_ACCOUNT_FSITEMS_ID, 1) from RDB$DATABASE");
            db.execute(
                "insert into AS_AUDIT_ACCOUNT_ITEMS (ITEM_ID, AUDIT_ID, PARENT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME) "
                "values (:L, :A, :P, :N, :C, :T)",
                {{"L", line}, {"A", firm.engagement}, {"P", receivables}, {"N", number}, {"C", code}, {"T", name}});
            if (QString(code) == "A11")
                db.execute("execute procedure UPDATE_RD_SFP_ROW(:L, :A, 1, 2000, 0, null)",
                           {{"L", line}, {"A", firm.engagement}});
            else
                db.execute("execute procedure UPDATE_AD_ACCOUNTITEMS_MAT(:L, :A, 1, 0, null, null, null, 1)",
                           {{"L", line}, {"A", firm.engagement}});
        }
    }

    static QStringList shown(TAuditDataAssessmentsStatementForm& window)
    {
        QStringList codes;
        for (const Row& row : window.DM.mtStatement.rows())
            codes << row["ITEM_SHIF"].toString();
        return codes;
    }
};

TEST_F(StatementAnalysisViewJourney, TheLinesShowDownToTheChosenLevelWithoutZeroLinesInTheirLevelsFontsAndKeepTheView)
{
    auto& window = app.open<TAuditDataAssessmentsStatementForm>("acAuditRiskSAStatementFP");
    const QStringList claims{"L", "L1", "L2", "L3", "L4"};
    EXPECT_EQ(shown(window), (QStringList{"A", "A1", "A11", "A12", "A2"} + claims));
    EXPECT_FALSE(window.DM.mtStatement.treeKeyField().isEmpty());
    EXPECT_FALSE(window.tbLevels.isEnabled());
    EXPECT_EQ(window.tbLevels.maximum(), 2);

    // Two levels above the grid's font, two points each; the top one bold and underlined. The values keep the size.
    GridDriver lines(window.dgStatement);
    const auto look = [&](const char* code, const char* column) {
        const CellStyle style = lines.style(lines.rowOf("ITEM_SHIF", code), column);
        return QString::number(style.sizeDelta) + (style.bold ? "b" : "") + (style.underline ? "u" : "");
    };
    EXPECT_EQ(look("A", "ITEM_NAME"), "4bu");
    EXPECT_EQ(look("A1", "ITEM_NAME"), "2");
    EXPECT_EQ(look("A11", "ITEM_NAME"), "0");
    EXPECT_EQ(look("A", "CURRENT_VALUE"), "0bu");
    UiDriver::screenshot(window, "statement_fp_analysis_levels");
    ui.trigger(window, "acChangeFonts");
    EXPECT_EQ(look("A", "ITEM_NAME"), "0");

    // A line with no values goes, though it is material.
    ui.trigger(window, "acNonZeroValues");
    EXPECT_EQ(shown(window), (QStringList{"A", "A1", "A11", "A2"} + claims));
    // Down to the first level below the top; "Set material items" visits only the lines shown.
    ui.trigger(window, "acAllLevels");
    EXPECT_TRUE(window.tbLevels.isEnabled());
    window.tbLevels.setValue(1);
    EXPECT_EQ(shown(window), (QStringList{"A", "A1", "A2"} + claims));
    ui.expectMessage("Set as material all items greater than implementation materiality?", "Yes");
    ui.trigger(window, "acSetMaterialPerformance");
    EXPECT_THAT(material(),
                testing::UnorderedElementsAre("A|11", "A1|11", "A12|10", "L|11", "L1|11", "L3|11", "L4|11"));

    ui.trigger(window, "acTreeView");
    EXPECT_TRUE(window.DM.mtStatement.treeKeyField().isEmpty());
    EXPECT_EQ(shown(window), (QStringList{"A", "A1", "A2"} + claims));
    window.close();
    UiDriver::settle();

    // Both statements' windows open as the last one was left.
    auto& income = app.open<TAuditDataAssessmentsStatementForm>("acAuditRiskSAIncomeStatement");
    for (const char* toggle : {"acTreeView", "acAllLevels", "acChangeFonts"})
        EXPECT_FALSE(income.findChild<QAction*>(toggle)->isChecked()) << toggle;
    EXPECT_TRUE(income.acNonZeroValues.isChecked());
    EXPECT_TRUE(income.DM.mtStatement.treeKeyField().isEmpty());
    EXPECT_EQ(income.DM.DisplayLevel(), 0) << "a flat statement lowers the chosen level to its own depth";
    EXPECT_TRUE(income.DM.mtStatement.isEmpty()) << "the income statement has no values";
    income.close();
    UiDriver::settle();
    auto& again = app.open<TAuditDataAssessmentsStatementForm>("acAuditRiskSAStatementFP");
    EXPECT_EQ(shown(again), (QStringList{"A", "L"})) << "the level lowered in the flat statement";
}

TEST_F(StatementAnalysisViewJourney, TheCommentIsWrittenInItsDialogAndAMaterialLineWithoutWorkIsFlagged)
{
    auto& window = app.open<TAuditDataAssessmentsStatementForm>("acAuditRiskSAStatementFP");
    window.dgStatement.column("NOTE").hidden(false);
    GridDriver lines(window.dgStatement);
    lines.click(lines.rowOf("ITEM_SHIF", "A12"), "NOTE");
    ui.expectDialog<TVelDialogEditText>([&](TVelDialogEditText& dialog) {
        ui.type(dialog, "meContent", "Recoverable under the guarantee");
        ui.trigger(dialog, "acSave");
    });
    ui.press(window.dgStatement, "Ctrl+Return");
    ui.verify();
    EXPECT_EQ(db.scalar("select M.NOTE || '|' || M.IS_MATERIAL from AD_ACCOUNTITEMS_MATERIALITY M join "
                        "AS_AUDIT_ACCOUNT_ITEMS L on L.AUDIT_ID = M.AUDIT_ID and L.ITEM_ID = M.ACCOUNTITEM_ID where "
                        "M.AUDIT_ID = :A and L.ITEM_SHIF = 'A12'",
                        {{"A", firm.engagement}})
                  .toString(),
              "Recoverable under the guarantee|1");

    // Its work may be chosen only on a material line, and a material line must have some.
    const int material = lines.rowOf("ITEM_SHIF", "A12");
    EXPECT_EQ(lines.hint(lines.rowOf("ITEM_SHIF", "A1"), "CONTROL_ACTION"), "");
    EXPECT_EQ(lines.style(lines.rowOf("ITEM_SHIF", "A1"), "CONTROL_ACTION").background, TCommonColors::DarkWindow());
    lines.edit({{"CONTROL_ACTION", "-"}});
    EXPECT_EQ(lines.hint(material, "CONTROL_ACTION"), "A control activity must be specified.");
    EXPECT_EQ(lines.style(material, "CONTROL_ACTION").background, AppProperties().ColorsProperties.CommonColors.Error);
}

} // namespace
} // namespace quenley::test
