#include "rights_sweep.h"

#include "support/sample/sample_methodology.h"
#include "support/sample/sample_organisation.h"
#include "support/sample/sample_rows.h"
#include "support/sample/sample_staff.h"
#include "support/services/test_services.h"

#include <QFile>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::IsEmpty;

/// On the server, the sample firm's staff and its engagement of Calder Mills with work done in every section: papers
/// signed, a comment, files attached to a paper, to a tickmark, to a finding and to the engagement itself. Four more
/// logins try it: one that is no employee's, a newcomer with no permission at all, an auditor who is not on the team,
/// and an auditor on it who is denied section A.
class RightsSweepOnServer : public testing::Test
{
protected:
    RightsSweepOnServer()
    {
        addEngagement();
        services.server().addLogin("NOBODY");
        services.addUser("NEWCOMER");
        const std::map<QString, TACLType> auditor{
            {"Audits", aclWrite}, {"AuditEdit", aclWrite}, {"AuditMethods", aclWrite}};
        services.addUser("OUTSIDER", auditor);
        const qint64 member = services.addUser("MEMBER", auditor);
        const Params inEngagement{{"A", engagement}};
        db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)",
                   {{"A", engagement}, {"E", member}});
        const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", inEngagement);
        denied = ids("select STEP_ID from AS_AUDIT_STEPS where AUDIT_ID = :A and STEP_SHIF = 'A'", inEngagement);
        db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 3, 1, 1)",
                   {{"ID", root}, {"A", engagement}, {"E", member}});
        db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 1, 0, 1)",
                   {{"ID", denied.front()}, {"A", engagement}, {"E", member}});
        deniedSections = ids("select L.ID_FROM from AS_AUDIT_STEP_LINKS L where L.AUDIT_ID = :A and L.ID_TO = :S",
                             {{"A", engagement}, {"S", denied.front()}});
        deniedPapers = ids("select I.ITEM_ID from AS_AUDIT_STEP_ITEMS I join AS_AUDIT_STEP_LINKS L "
                           "on L.ID_FROM = I.STEP_ID and L.AUDIT_ID = I.AUDIT_ID where I.AUDIT_ID = :A and L.ID_TO = :S",
                           {{"A", engagement}, {"S", denied.front()}});
        deniedFolders = ids("select FOLDER_ID from VIEW_AD_FOLDER_OWNERS where AUDIT_ID = :A and ITEM_ID in (" +
                                list(deniedPapers) + ")",
                            inEngagement);
        engagementFolders = ids("select FOLDER_ID from VIEW_AD_FOLDER_OWNERS where AUDIT_ID = :A union "
                                "select FOLDER_ID from AUDIT_AUDITS where AUDIT_ID = :A and FOLDER_ID is not null",
                                inEngagement);
        objects = catalogue(db.admin());
    }

    std::vector<qint64> ids(const QString& sql, const Params& params)
    {
        std::vector<qint64> keys;
        for (const QString& key : db.rows(sql, params))
            keys.push_back(key.toLongLong());
        return keys;
    }

    static QString list(const std::vector<qint64>& keys)
    {
        QStringList numbers;
        for (qint64 key : keys)
            numbers << QString::number(key);
        return numbers.join(", ");
    }

    /// The administrator leads the team, so that on the server the work can be written as him.
    void addEngagement()
    {
        const SampleOrganisation organisation = addSampleOrganisation(db);
        const SampleStaff staff = addSampleStaff(db, organisation);
        partner = staff.partner;
        const Value client = insertRow(db, "CRM_CONTRACTORS",
                                       {{"CONTRACTOR_CODE", "CALDER"}, {"CONTRACTOR_NAME", "Calder Mills Ltd"}},
                                       "CONTRACTOR_ID");
        const Value folder = db.scalar("select FOLDER_ID from NEW_ENGAGEMENT_FOLDER");
        engagement = addBareEngagement(db, addSampleMethodology(),
                                       {{"CONTRACTOR_ID", client},
                                        {"AUDIT_SHIF", "CM-2025"},
                                        {"AUDIT_MANAGER", staff.manager},
                                        {"AUDIT_PARTNER", staff.partner},
                                        {"FOLDER_ID", folder}});
        for (qint64 employee : {staff.partner, staff.manager, staff.assistant})
            db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)",
                       {{"A", engagement}, {"E", employee}});

        const auto paper = [&](const char* code) {
            return db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = :CODE",
                             {{"A", engagement}, {"CODE", code}});
        };
        letter = paper("A2").toInt64();
        for (const char* code : {"A1", "A2", "B11", "C1"})
            db.execute("update or insert into VIEW_USER_AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, COMPLETED, COMMENT) "
                       "values (:I, :A, 1, 'Done') matching (ITEM_ID, AUDIT_ID)",
                       {{"I", paper(code)}, {"A", engagement}});
        const Value letterFolder = db.scalar("select FOLDER_ID from GET_FOLDER_ID_STEP_ITEM(:I, :A)",
                                             {{"I", letter}, {"A", engagement}});
        db.execute("insert into NOM_TICKMARKS (TICKMARK_SYMBOLS, TICKMARK_CODE) values ('v', 'AGREED')");
        const Value tickmark = db.scalar("select NEW_TICKMARK_ID from ADD_AD_AUDIT_STEP_ITEMS_TM(null, :I, :A, 'v', 'x')",
                                         {{"I", letter}, {"A", engagement}});
        const Value tickmarkFolder = db.scalar(
            "select FOLDER_ID from AD_TICKMARKS where TICKMARK_ID = :T and AUDIT_ID = :A",
            {{"T", tickmark}, {"A", engagement}});
        const Value findingFolder = db.scalar("insert into AD_DOCUMENT_ASCERTAINMENTS (ITEM_ID, AUDIT_ID, ASCERTAINMENT) "
                                              "values (:I, :A, 'Late') returning FOLDER_ID",
                                              {{"I", letter}, {"A", engagement}});
        for (const Value& owner : {folder, letterFolder, tickmarkFolder, findingFolder})
            db.execute("insert into AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) values (:F, 'evidence.pdf', 'x')",
                       {{"F", owner}});
    }

    SweepTarget arguments() const
    {
        return {.arguments = {{"AUDIT_ID", engagement},
                              {"ITEM_ID", letter},
                              {"STEPITEM_ID", letter},
                              {"STEP_ID", denied.front()},
                              {"EMPLOYEE_ID", partner}}};
    }

    SweepResult sweepAs(const QString& login, SweepTarget target)
    {
        Connection connection(db.options(login));
        SweepResult result = sweep(db.admin(), connection, objects, target);
        if (const QByteArray file = qgetenv("QUENLEY_RIGHTS_SWEEP"); !file.isEmpty()) {
            QFile out(QString::fromLocal8Bit(file) + "." + login);
            if (out.open(QIODevice::WriteOnly)) {
                QStringList keys;
                for (const auto& [key, attempt] : result)
                    keys << key;
                out.write(describe(result, keys).toUtf8());
            }
        }
        return result;
    }

    TestServices services{TestServices::Server};
    TestDatabase& db = services.database();
    qint64 engagement = -1;
    qint64 partner = -1;
    qint64 letter = -1;
    std::vector<qint64> denied, deniedSections, deniedPapers, deniedFolders, engagementFolders;
    std::vector<SweptObject> objects;
};

TEST_F(RightsSweepOnServer, ALoginThatIsNoEmployeesReachesNothing)
{
    const SweepResult result = sweepAs("NOBODY", arguments());
    const QStringList open = unexpected(result, {});
    EXPECT_THAT(open, IsEmpty()) << describe(result, open).toStdString();
}

TEST_F(RightsSweepOnServer, ANewcomerWithoutPermissionsReachesOnlyWhatEveryEmployeeMay)
{
    const SweepResult result = sweepAs("NEWCOMER", arguments());
    const QStringList open = unexpected(result, {});
    EXPECT_THAT(open, IsEmpty()) << describe(result, open).toStdString();
}

TEST_F(RightsSweepOnServer, AnAuditorOffTheTeamReachesNothingOfTheEngagement)
{
    SweepTarget target = arguments();
    target.rows = {{"AUDIT_ID", {engagement}}, {"FOLDER_ID", engagementFolders}};
    target.onlyListed = true;
    const SweepResult result = sweepAs("OUTSIDER", target);
    const QStringList open = unexpected(result, {});
    EXPECT_THAT(open, IsEmpty()) << describe(result, open).toStdString();
}

TEST_F(RightsSweepOnServer, AMemberDeniedASectionReachesNothingInIt)
{
    SweepTarget target = arguments();
    target.rows = {{"STEPITEM_ID", deniedPapers},
                   {"ITEM_ID", deniedPapers},
                   {"STEP_ID", deniedSections},
                   {"FOLDER_ID", deniedFolders}};
    target.alsoEqual = {{"AUDIT_ID", engagement}};
    target.onlyListed = true;
    const SweepResult result = sweepAs("MEMBER", target);
    const QStringList open = unexpected(result, {});
    EXPECT_THAT(open, IsEmpty()) << describe(result, open).toStdString();
}

} // namespace
} // namespace quenley::test
