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

namespace quenley::test {
namespace {

using enum TReferenceList;

class ListPackages : public ListFixture
{
protected:
    void fill()
    {
        auto& sectors = list<TAuditSectorType>(Sectors);
        sectors.Load();
        sectors.New("F", "Finance", "Banks & insurers <all>", -1);
        sectors.New("M", "Manufacturing", "", -1);
        auto& types = list<TAuditAuditType>(AuditTypes);
        types.Load();
        types.New("S", "Statutory", "By law", -1);
        auto& assertions = list<TRiskAssertions>(RiskAssertions);
        assertions.Load();
        assertions.New("E", "Existence", -1);
        assertions.New("C", "Completeness", -1);
        auto& chart = list<TAuditAccountChart>(AccountChart);
        chart.Load();
        chart.New("501", "Cash", {}, {}, true, false, {}, -1);
        auto& weights = list<TAuditStructControlActionsAssessmentWeights>(ControlActionsAssessmentWeights);
        weights.Load();
        weights.SetWeights({10, 0, 10, 0, 20, 0, 20, 0, 40, 0});
        method->Save();
    }

    /// What the lists of one methodology hold, without their IDs.
    QStringList content(qint64 root) const
    {
        const Params params{{"ROOT", root}};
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

    /// The other eight lists, with a link of each kind that refers across lists or into the tree.
    void fillTheRest()
    {
        method->LoadMethod();
        auto& sfp = list<TAccountItems>(AccountItems);
        sfp.Load();
        const qint64 assets = sfp.NewItem(1, "A", "Assets", -1, 0, 0, 0, 0);
        const qint64 cash = sfp.NewItem(2, "A1", "Cash and equivalents", -1, 0, assets, 2, 0);
        sfp.NewFormula(cash, 1, "50*", false, 4, 1, 2);
        auto& is = list<TIncomeStatementItems>(IncomeStatementItems);
        is.Load();
        const qint64 revenue = is.NewItem(1, "R", "Revenue", -1, 0, 0, 0, 0);
        auto& chart = list<TAuditAccountChart>(AccountChart);
        chart.Load();
        chart.New("502", "Bank", cash, {}, false, false, {}, -1);
        chart.New("701", "Sales", {}, revenue, false, true, {}, -1);
        auto& groups = list<TAuditTBReports>(TBReports);
        groups.Load();
        const RowId group = groups.Data().Add(groups.Data().Root(), "Subsidiaries", 1);
        groups.Data().Add(group, "North", 0);
        auto& materiality = list<TAuditStructMaterialityIndicators>(MaterialityIndicators);
        materiality.Load();
        materiality.New("M1", "Revenue based", "", "PascalScript", "Result := 1;", true, Decimal(2), Decimal(4), -1);
        auto& financial = list<TAuditStructFinancialIndicators>(FinancialIndicators);
        financial.Load();
        financial.New({{"FORMULA_CODE", "F1"}, {"FORMULA_NAME", "Current ratio"}}, -1);
        auto& plan = list<TAuditProjectPlan>(ProjectPlan);
        plan.Load();
        const qint64 planning = plan.New({.Title = "Planning", .CompleteOnWPCompleted = false, .Code = "P"});
        plan.New({.Title = "Cash count", .ParentID = planning, .Duration = 4});
        plan.Data().AddSections({sectionWithCode(*method, "B.1").ID()}, 1);
        plan.Data().AddDocuments({itemWithCode(*method, "B12").ID()});
        auto& risks = list<TAuditStructRisks>(Risks);
        risks.Load();
        const qint64 risk = risks.New({.Name = "Cash misappropriated", .Likelihood = 3, .Impact = 4, .Code = "R1"});
        auto& controls = list<TAuditStructControlActions>(ControlActions);
        controls.Load();
        controls.New({.Name = "Bank reconciliation", .ActionType = 2, .Code = "C1", .Assessment = {true}});
        controls.AddRisk(risk);
        controls.AddTest(itemWithCode(*method, "B11").ID());
        method->Save();
    }

    /// What the other eight hold, and where their links point, within the methodology of that root.
    QStringList links(qint64 root) const
    {
        const Params params{{"ROOT", root}};
        const QString inTree = " join AUDIT_STEP_LINKS K on K.ID_FROM = %1 and K.ID_TO = :ROOT ";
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
            part.sort();
            rows << part;
        }
        return rows;
    }
};

TEST_F(ListPackages, AllThirteenListsTravelWithTheirLinksToLinesSectionsRisksAndTests)
{
    fill();
    fillTheRest();
    const QStringList before = links(methodID);
    EXPECT_EQ(before, (QStringList{"A Assets - 0", "A1 Cash and equivalents A 1", "R Revenue", "501 > - -",
                                   "502 > A1 -", "701 > - R", "North 0 Subsidiaries", "Subsidiaries 1 Trial balance",
                                   "Trial balance 0 -", "M1 Revenue based 2.0 4.0", "F1 Current ratio",
                                   "1 Planning P 0 0 -", "2 Cash count - 1 4 Planning", "Cash count > B.1 1",
                                   "Cash count > B12", "R1 Cash misappropriated 12", "C1 2 10",
                                   "Bank reconciliation > Cash misappropriated", "Bank reconciliation > B11"}));

    const QString path = folder.filePath("method.brm");
    method->ExportMethod(path);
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
    EXPECT_EQ(content(copy).size(), 7);
    EXPECT_EQ(db.scalar("select count(*) from AUDIT_RISK_ASSERTIONS A join AUDIT_RISK_ASSERTIONS B "
                        "on A.ASSERTION_ID = B.ASSERTION_ID and A.STEP_ID <> B.STEP_ID")
                  .toInt(),
              0);
}

TEST_F(ListPackages, EveryListRefusesItsEditorOnACompletedEngagement)
{
    switchToEngagement();
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :ID", {{"ID", auditID}});
    const std::vector<IAuditStructMethodItem*> lists = method->SystemItems();
    EXPECT_EQ(lists.size(), 13u);
    for (IAuditStructMethodItem* item : lists)
        EXPECT_THAT(errorOf([&] { item->Edit(); }), testing::HasSubstr("The audit is completed."))
            << item->GetName().toStdString();
}

TEST_F(ListPackages, AListThatWasNeverOpenedWritesNothing)
{
    method->SystemItem(Sectors)->Save();
    EXPECT_FALSE(list<TAuditSectorType>(Sectors).IsLoaded());
}

} // namespace
} // namespace quenley::test
