#include "list_fixture.h"
#include "methodology/reference_editors/account_chart/account_chart.h"
#include "methodology/reference_editors/assertions/risk_assertions.h"
#include "methodology/reference_editors/assessment_weights/assessment_weights.h"
#include "methodology/reference_editors/classifiers/classifier_lists.h"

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
};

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

TEST_F(ListPackages, AListThatWasNeverOpenedWritesNothing)
{
    method->SystemItem(Sectors)->Save();
    EXPECT_FALSE(list<TAuditSectorType>(Sectors).IsLoaded());
}

} // namespace
} // namespace quenley::test
