#include "list_fixture.h"

namespace quenley::test {
namespace {

using enum TReferenceList;

class ListsOnServer : public ListFixture
{
protected:
    ListsOnServer() : ListFixture(TestServices::Server) { method.reset(); }

    const std::map<QString, TACLType> rights{{"Audits", aclWrite}, {"AuditMethods", aclWrite}};
    const qint64 anna = services.addUser("ANNA", rights);
    const qint64 boris = services.addUser("BORIS", rights);
};

TEST_F(ListsOnServer, AnOrdinaryLoginEditsItsTeamsCopyAndAnotherIsRefused)
{
    auditID = addBareEngagement(db, methodID, {{"AUDIT_TEAM_LEADER", anna}});
    services.restart("ANNA");
    method = reopened();
    edit(Sectors, [&](TReferenceListEditor& editor) {
        GridDriver(editor, "dgRows").append({{"SECTOR_CODE", "F"}, {"SECTOR_NAME", "Finance"}});
        ui.trigger(editor, "acSave");
    });
    EXPECT_EQ(db.rows("select SECTOR_NAME from AS_AUDIT_METHOD_SECTOR_TYPE where AUDIT_ID = :OWNER", owner()),
              QStringList{"Finance"});
    EXPECT_TRUE(db.rows("select SECTOR_NAME from AUDIT_METHOD_SECTOR_TYPE").isEmpty());

    method.reset();
    services.restart("BORIS");
    EXPECT_EQ(TAuditStructMethods::GetEngagementMethod(auditID), nullptr);
}

} // namespace
} // namespace quenley::test
