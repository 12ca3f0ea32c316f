// After an update the rights document says anew what each object is governed by, and the renewal of the grants makes
// every login hold what that says of his levels and nothing more: what an object no longer gives, what the document no
// longer lists and what a code taken out of it gave, the logins lose, on the server under their own names.

#include "core/updates/rights_renewal.h"
#include "core/updates/vel_updater.h"
#include "platform/data/connection.h"
#include "support/error_text.h"
#include "support/services/test_services.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

/// OTTO reads clients; NINA works on engagements and reads the project managers' timesheet reports.
class RightsRenewalOnServer : public testing::Test
{
protected:
    RightsRenewalOnServer()
    {
        services.addUser("OTTO", {{"Contractors", aclRead}});
        services.addUser("NINA", {{"Audits", aclWrite}, {"TSProjectReps", aclRead}});
    }

    /// "read" when the login counts the view's rows, else the server's refusal. (A select of a constant alone, which
    /// reads none of the view's columns, the server answers without the right.)
    std::string readAs(const QString& login, const char* view)
    {
        const std::string outcome = errorOf([&] {
            Connection connection(db.options(login));
            connection.defaultTransaction().scalar(SqlText::dynamic(QString("select count(*) from %1").arg(view)));
        });
        return outcome == "no error" ? "read" : outcome;
    }

    /// Each "login:view:outcome" for the views that the test changes and one that it keeps.
    std::vector<std::string> reached()
    {
        std::vector<std::string> outcomes;
        for (const char* login : {"OTTO", "NINA"})
            for (const char* view : {"VIEW_CRM_CONTRACTORS", "VIEW_CRM_CONTRACTOR_CALLS", "VIEW_CRM_CONTRACTOR_TAGS",
                                     "VIEW_TIMESHEET_PRJ_MNGD_RECORDS"}) {
                const std::string outcome = readAs(login, view);
                outcomes.push_back(std::string(login) + ":" + view + ":" +
                                   (outcome == "read"                                    ? outcome
                                    : outcome.find("no permission") != std::string::npos ? "refused"
                                                                                         : outcome));
            }
        return outcomes;
    }

    TestServices services{TestServices::Server};
    TestDatabase& db = services.database();
};

TEST_F(RightsRenewalOnServer, EveryLoginLosesWhatTheNewDocumentNoLongerGivesIt)
{
    EXPECT_THAT(reached(), testing::ElementsAre(
                               "OTTO:VIEW_CRM_CONTRACTORS:read", "OTTO:VIEW_CRM_CONTRACTOR_CALLS:read",
                               "OTTO:VIEW_CRM_CONTRACTOR_TAGS:read", "OTTO:VIEW_TIMESHEET_PRJ_MNGD_RECORDS:refused",
                               "NINA:VIEW_CRM_CONTRACTORS:refused", "NINA:VIEW_CRM_CONTRACTOR_CALLS:refused",
                               "NINA:VIEW_CRM_CONTRACTOR_TAGS:refused", "NINA:VIEW_TIMESHEET_PRJ_MNGD_RECORDS:read"));

    // The shipped document, but that the calls are nobody's now, the tags are no longer listed and the project
    // managers' reports are gone with their code.
    const TUpdatePackage package = TUpdatePackage::Load(TVelUpdater::ShippedPackage()).value();
    TDatabaseACL document = TDatabaseACL::FromXML(package.Document(package.Index().ACLs.value("Quenley")));
    document.AccessLevels.removeIf([](const TACLAccessLevel& level) { return level.Shif == "TSProjectReps"; });
    document.AccessRelations.removeIf([](const TACLAccessRelation& object) {
        return object.RelName == "VIEW_CRM_CONTRACTOR_TAGS" || object.AclShif == "TSProjectReps";
    });
    for (TACLAccessRelation& object : document.AccessRelations)
        if (object.RelName == "VIEW_CRM_CONTRACTOR_CALLS")
            object = {.RelName = object.RelName, .RelType = object.RelType};

    TRightsRenewal renewal(db.admin());
    renewal.Apply(document);
    renewal.RemoveObsoleteACL();
    renewal.UpdateAllUsersACL();

    EXPECT_THAT(
        reached(),
        testing::ElementsAre("OTTO:VIEW_CRM_CONTRACTORS:read", "OTTO:VIEW_CRM_CONTRACTOR_CALLS:refused",
                             "OTTO:VIEW_CRM_CONTRACTOR_TAGS:refused", "OTTO:VIEW_TIMESHEET_PRJ_MNGD_RECORDS:refused",
                             "NINA:VIEW_CRM_CONTRACTORS:refused", "NINA:VIEW_CRM_CONTRACTOR_CALLS:refused",
                             "NINA:VIEW_CRM_CONTRACTOR_TAGS:refused", "NINA:VIEW_TIMESHEET_PRJ_MNGD_RECORDS:refused"));
    EXPECT_EQ(db.rows("select ACL_SHIF from ACL_USERS where ACL_SHIF = 'TSProjectReps'"), QStringList{});
    // Nor does any login hold a privilege on what the document no longer lists.
    EXPECT_EQ(db.rows("select distinct trim(P.RDB$USER) || ':' || trim(P.RDB$RELATION_NAME) from RDB$USER_PRIVILEGES P "
                      "where P.RDB$USER in ('OTTO', 'NINA') and P.RDB$RELATION_NAME in ('VIEW_CRM_CONTRACTOR_TAGS', "
                      "'VIEW_CRM_CONTRACTOR_CALLS', 'VIEW_TIMESHEET_PRJ_MNGD_RECORDS')"),
              QStringList{});
}

} // namespace
} // namespace quenley::test
