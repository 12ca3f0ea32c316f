#include "methodology/item_editors/checklist/checklist_item.h"
#include "methodology/item_editors/program/program_item.h"
#include "methodology/model/root/parameters.h"
#include "support/app/test_app.h"
#include "support/error_text.h"
#include "support/sample/sample_methodology.h"
#include "support/sample/sample_rows.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// A parameter, in the methodology and in an engagement's copy of it, edited under the logins of a methodologist and
/// of the engagement's leader.
class GoneLines : public testing::Test
{
protected:
    GoneLines()
    {
        const auto method = TAuditStructMethods::GetMethod(methodID);
        method->Parameters().New("Rate", 5, ptInteger);
        method->Save();
        engagementID = addBareEngagement(db, methodID, {{"AUDIT_TEAM_LEADER", anna}});
    }

    std::unique_ptr<TAuditMethod> reread() const
    {
        return auditID < 0 ? TAuditStructMethods::GetMethod(methodID)
                           : TAuditStructMethods::GetEngagementMethod(auditID);
    }

    /// The names in `table` (of the methodology, or the engagement's copy) that `column` holds.
    QString stored(const QString& table, const QString& column) const
    {
        const QString where = auditID < 0 ? "" : " where AUDIT_ID = :A";
        return db
            .rows("select " + column + " from " + (auditID < 0 ? "" : "AS_") + table + where + " order by 1",
                  {{"A", auditID}})
            .join(',');
    }

    TestApp app{TestServices::Server};
    TestDatabase& db = app.database();
    qint64 methodID = addSampleMethodology();
    const qint64 anna = app.addUser("ANNA", {{"Audits", aclWrite}, {"AuditMethods", aclWrite}});
    const qint64 ben = app.addUser("BEN", {{"Methods", aclWrite}});
    qint64 engagementID = -1;
    qint64 auditID = -1;
};

// A parameter that a colleague deleted while this editor had it open is not put back by this editor's save: nothing
// is written and the save is refused. What is new is still added.
TEST_F(GoneLines, ASaveOfAParameterAColleagueDeletedWritesNothingAndIsRefused)
{
    for (const auto& [login, audit] : {std::pair{"BEN", qint64{-1}}, std::pair{"ANNA", engagementID}}) {
        SCOPED_TRACE(login);
        auditID = audit;
        app.restart(login);
        const auto mine = reread();
        TAuditParameters& parameters = mine->Parameters();

        const auto theirs = reread();
        theirs->Parameters().Remove(theirs->Parameters().Parameter("Rate"));
        theirs->Save();

        const std::string gone = "deleted by another user";
        parameters.Parameter("Rate").Value = 7;
        EXPECT_THAT(errorOf([&] { mine->Save(); }), HasSubstr(gone));

        EXPECT_EQ(stored("AUDIT_PARAMETERS", "PARAMETER_NAME"), "");

        // A new one is still added.
        theirs->Parameters().New("New", 1, ptInteger);
        theirs->Save();
        EXPECT_EQ(stored("AUDIT_PARAMETERS", "PARAMETER_NAME"), "New");
    }
}

} // namespace
} // namespace quenley::test
