#include "core/modules/audit_app.h"
#include "core/modules/caption_objects.h"
#include "core/modules/engagement_manager.h"
#include "engagement/common/audit_data_common_dm.h"
#include "engagement/model/audit_data_methods.h"
#include "support/sample/sample_methodology.h"
#include "support/sample/sample_rows.h"
#include "support/services/test_services.h"
#include "util/templates/mustache_objects.h"

#include <QTest>

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

struct Registered
{
    explicit Registered()
    {
        RegisterEngagementModel();
        RegisterEngagementCommonData();
    }
};

/// An engagement of a firm for a client with one subsidiary.
class CommonData : private Registered, public testing::Test
{
protected:
    explicit CommonData(TestServices::Place place = TestServices::Embedded) : services(place) {}

    void addEngagement(Record columns = {})
    {
        organisationID =
            insertRow(db, "ORGANISATIONS", {{"ORGANISATION_NAME", "Morvell Audit"}}, "ORGANISATION_ID").toInt64();
        clientID = insertRow(db, "CRM_CONTRACTORS", {{"CONTRACTOR_NAME", "Hollin Ltd"}}, "CONTRACTOR_ID").toInt64();
        subsidiaryID = insertRow(db, "CRM_CONTRACTORS",
                                 {{"CONTRACTOR_NAME", "Hollin Shipping"}, {"PARENT_ID", clientID}}, "CONTRACTOR_ID")
                           .toInt64();
        columns.merge({{"ORGANISATION_ID", organisationID}, {"CONTRACTOR_ID", clientID}, {"AUDIT_SHIF", "HL-24"}});
        auditID = addBareEngagement(db, methodID, columns);
    }

    TAuditDataCommonDM& common()
    {
        IAuditDataMethod& open = AuditApp->Audits().OpenAudit(auditID);
        return dynamic_cast<TAuditDataCommonDatasets&>(open.Part<IAuditDataCommonDatasets>()).DM();
    }

    /// Counts the openings of a data set from now on.
    static std::shared_ptr<int> openings(DataSet& dataSet)
    {
        auto count = std::make_shared<int>(0);
        dataSet.afterOpen.add([count] { ++*count; });
        return count;
    }

    TestServices services;
    TestDatabase& db = services.database();
    qint64 methodID = addSampleMethodology();
    qint64 organisationID = -1, clientID = -1, subsidiaryID = -1, auditID = -1;
};

TEST_F(CommonData, CaptionsFillFromTheEngagementUnderEitherNameOfAnObject)
{
    addEngagement({{"AUDIT_TYPE", atFollowUp}});
    TAuditDataCommonDM& dm = common();
    EXPECT_EQ(dm.GetCaption("{{qryContractor.CONTRACTOR_NAME}} {{cdsAudit.AUDIT_SHIF}} ({{qryAudit.AuditType}}), "
                            "{{cdsContractor.CONTRACTOR_NAME}} for {{qryOrganisation.ORGANISATION_NAME}}"),
              "Hollin Ltd HL-24 (Follow-up), Hollin Ltd for Morvell Audit");
    EXPECT_EQ(dm.GetCaption("{{qryContractorSubsidiaries.CONTRACTOR_NAME}} {{qryNothing.X}} {{qryAudit.NOTHING}}"),
              "Hollin Shipping {{qryNothing.X}} {{qryAudit.NOTHING}}");
    EXPECT_EQ(dm.qryTeam.rowCount(), 1);
    EXPECT_EQ(dm.qryCurrentUser.rowCount(), 1);
    EXPECT_EQ(dm.GetDataset("qryTeamLeader"), &dm.qryTeamLeader);
    EXPECT_EQ(dm.GetDataset("QRYTEAMLEADER"), nullptr) << "names are matched exactly";
    EXPECT_EQ(dm.EventsID(), -1) << "an embedded database has no events";
}

TEST_F(CommonData, AReopenAskedForDuringAnotherRunsWhenThatOneReturns)
{
    addEngagement();
    TAuditDataCommonDM& dm = common();
    const auto leader = openings(dm.qryTeamLeader);
    const auto team = openings(dm.qryTeam);
    bool nested = false;
    dm.qryTeam.afterOpen.add([&] {
        if (!std::exchange(nested, true)) {
            dm.LoadTeamLeader();
            EXPECT_EQ(*leader, 0) << "not while the team is being read";
        }
    });
    dm.LoadTeam();
    EXPECT_EQ(*team, 1);
    EXPECT_EQ(*leader, 1);
    EXPECT_TRUE(dm.qryTeamLeader.isOpen());

    dm.HandleEvent("team_changed_" + QString::number(auditID));
    EXPECT_EQ(*team, 2) << "letter case does not matter";
    dm.HandleEvent("TEAM_CHANGED_" + QString::number(auditID + 1));
    dm.HandleEvent("CONTRACTOR_CHANGED_" + QString::number(subsidiaryID));
    EXPECT_EQ(*team, 2) << "another engagement's, and a client's that is not ours, are ignored";
}

TEST_F(CommonData, WithoutAnEngagementTheFieldsAreOfferedAndNothingIsRead)
{
    ASSERT_TRUE(HasModule<IAuditCaptionObjects>());
    const std::shared_ptr<TMustacheObjectList> objects = AuditApp->Get<IAuditCaptionObjects>().EmptyObjects();
    TMustacheObject* audit = objects->GetItemByName("qryAudit");
    ASSERT_NE(audit, nullptr);
    EXPECT_EQ(audit->Caption(), "Audit");
    const auto properties = audit->Properties();
    EXPECT_TRUE(
        std::ranges::any_of(properties, [](const auto& p) { return p.Name == "AUDIT_NAME" && p.Caption == "Name"; }));
    EXPECT_NE(objects->GetItemByName("cdsContractor"), nullptr);
    EXPECT_FALSE(dynamic_cast<TMustacheDataSetItem&>(*audit).GetDataSet().isOpen());
}

/// The same on the server, where each member has an ordinary login.
class CommonDataOnServer : public CommonData
{
protected:
    CommonDataOnServer() : CommonData(TestServices::Server)
    {
        const std::map<QString, TACLType> auditor{{"Audits", aclWrite}, {"AuditEdit", aclWrite}};
        leader = services.addUser("LEADER", auditor);
        member = services.addUser("MEMBER", auditor);
        newcomer = services.addUser("NEWCOMER", auditor);
        addEngagement({{"AUDIT_TEAM_LEADER", leader}});
        db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:AUDIT_ID, :EMPLOYEE_ID)",
                   {{"AUDIT_ID", auditID}, {"EMPLOYEE_ID", member}});
    }

    void runAs(const QString& login, const QString& sql, Params params = {})
    {
        Connection connection(db.options(login));
        connection.defaultTransaction().execute(SqlText::dynamic(sql), params.set("AUDIT_ID", auditID));
    }

    qint64 leader = -1, member = -1, newcomer = -1;
};

TEST_F(CommonDataOnServer, AnotherUsersChangesReachTheOpenEngagementsData)
{
    services.restart("MEMBER");
    TAuditDataCommonDM& dm = common();
    EXPECT_GE(dm.EventsID(), 0);
    EXPECT_EQ(dm.qryTeam.rowCount(), 2) << "the leader and the member";
    EXPECT_EQ(dm.qryCurrentUser["EMPLOYEE_ID"].toInt64(), member);
    EXPECT_EQ(dm.qryTeamLeader["EMPLOYEE_ID"].toInt64(), leader);

    runAs("LEADER", "insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:AUDIT_ID, :E)", {{"E", newcomer}});
    EXPECT_TRUE(QTest::qWaitFor([&] { return dm.qryTeam.rowCount() == 3; }, 10'000));

    runAs("LEADER", "update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :E, AUDIT_NAME = 'Renamed' where AUDIT_ID = :AUDIT_ID",
          {{"E", member}});
    EXPECT_TRUE(QTest::qWaitFor([&] { return dm.qryTeamLeader["EMPLOYEE_ID"].toInt64() == member; }, 10'000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dm.qryAudit["AUDIT_NAME"].toString() == "Renamed"; }, 10'000));

    db.execute("update CRM_CONTRACTORS set CONTRACTOR_NAME = 'Hollin Sea' where CONTRACTOR_ID = :ID",
               {{"ID", subsidiaryID}});
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return dm.GetCaption("{{cdsContractorSubsidiaries.CONTRACTOR_NAME}}") == "Hollin Sea"; }, 10'000))
        << "a subsidiary's change reaches its parent's engagement";
    db.execute("update ORGANISATIONS set ORGANISATION_NAME = 'Morvell & Co' where ORGANISATION_ID = :ID",
               {{"ID", organisationID}});
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return dm.qryOrganisation["ORGANISATION_NAME"].toString() == "Morvell & Co"; }, 10'000));
}

TEST_F(CommonDataOnServer, AnOrdinaryLoginSeesOnlyTheDataOfItsOwnEngagements)
{
    services.restart("NEWCOMER");
    Connection connection(db.options("NEWCOMER"));
    for (const char* view : {"VIEW_USER_AUDIT_DETAILS", "VIEW_USER_AUDIT_TEAM", "VIEW_USER_AUDIT_ORGANISATION",
                             "VIEW_USER_AUDIT_CONTRACTORS"})
        EXPECT_EQ(
            connection.defaultTransaction().scalar(SqlText::dynamic(QString("select count(*) from ") + view)).toInt(),
            0)
            << view;
    EXPECT_ANY_THROW(AuditApp->Audits().OpenAudit(auditID));
}

} // namespace
} // namespace quenley::test
