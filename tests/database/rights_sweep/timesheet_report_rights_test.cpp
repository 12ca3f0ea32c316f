/*
 * Checks which time records each timesheet report view shows to which login. The constructor
 * stores offices, clients, a fixed-price activity and one record per employee through db, and the
 * test then reads the views under the users' logins and compares record numbers. The expected
 * lists follow from the office of each employee and client, so a changed row in the constructor
 * changes what the test must expect.
 */
#include "rights_sweep_fixture.h"

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// Two offices: MATE and OWNER work in the first, STRANGER in the second; LEAD leads the other engagement. Each has a
/// record, for a client of the first office, of the second, or of none; LEAD's is spent on his engagement.
class TimesheetReportRightsOnServer : public RightsSweepOnServer
{
protected:
    TimesheetReportRightsOnServer()
    {
        // OWNER gets both office scopes but not TSProjectReps, so the same login serves for what
        // he may read and for the refusal of the managed engagements' view.
        owner = services.addUser(
            "OWNER", {{"Timesheet", aclRead}, {"TSOfficeMateReps", aclRead}, {"TSOfficeContrReps", aclRead}});
        mate = services.addUser("MATE", {{"Timesheet", aclRead}});
        stranger = services.addUser("STRANGER", {{"Timesheet", aclRead}});
        lead = services.addUser("LEAD", {{"Timesheet", aclRead}, {"TSProjectReps", aclRead}});
        db.execute("insert into ORGANISATION_OFFICES (OFFICE_ID, OFFICE_NAME) values (9001, 'First')");
        db.execute("insert into ORGANISATION_OFFICES (OFFICE_ID, OFFICE_NAME) values (9002, 'Second')");
        // Only the first entry names std::pair; the element type is deduced from it and the other
        // braces take that type. LEAD is put in no office.
        for (const auto& [employee, office] : {std::pair{owner, 9001}, {mate, 9001}, {stranger, 9002}})
            db.execute("insert into EMPLOYEE_OFFICES (EMPLOYEE_ID, OFFICE_ID) values (:E, :O)",
                       {{"E", employee}, {"O", office}});
        db.execute(
            "insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME, OFFICE_ID) values (9001, 'Near', 9001)");
        db.execute(
            "insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME, OFFICE_ID) values (9002, 'Far', 9002)");
        // OFFICE_ID is left out and stays null, which makes this the client of no office.
        db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME) values (9003, 'Anywhere')");
        db.execute("insert into TIMESHEET_ACTIVITIES (ACTIVITY_ID, ACTIVITY_NAME, ACTIVITY_PRICE, "
                   "ACTIVITY_PRICE_FORMATION) values (9001, 'Fixed fee', 500, 2)");
        // The counter is raised before use, so the keys follow the list: 9001 OWNER, 9002 MATE,
        // 9003 STRANGER, 9004 LEAD. The link to the engagement further down names 9004 outright
        // and relies on this order.
        int record = 9000;
        for (const auto& [employee, client] : {std::pair{owner, 9002}, {mate, 9001}, {stranger, 9003}, {lead, 9002}})
            db.execute("insert into TIMESHEET_WORKRECORDS (RECORD_ID, EMPLOYEE_ID, RECORD_DATE, DURATION_TIME, "
                       "CONTRACTOR_ID, ACTIVITY_ID) values (:R, :E, current_date, 20, :C, 9001)",
                       {{"R", ++record}, {"E", employee}, {"C", client}});
        db.execute("update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :E where AUDIT_ID = :A", {{"E", lead}, {"A", other}});
        db.execute("insert into AD_AUDIT_TIMESHEET_RECORDS (RECORD_ID, AUDIT_ID) values (9004, :A)", {{"A", other}});
    }

    qint64 owner = -1, mate = -1, stranger = -1, lead = -1;
};

TEST_F(TimesheetReportRightsOnServer, EachScopeShowsOnlyItsRecordsAndOnlyToItsPermission)
{
    const QString records = "select RECORD_ID from %1 order by RECORD_ID";
    EXPECT_EQ(rowsAs("OWNER", records.arg("VIEW_TIMESHEET_PRJ_ALLUSERRECS")), QStringList{"9001"});
    EXPECT_EQ(rowsAs("OWNER", records.arg("VIEW_TIMESHEET_OFFICE_EMPL_RECS")), QStringList({"9001", "9002"}))
        << "his own and his office mate's";
    // Record 9001 is OWNER's own but is missing here, because its client Far belongs to the second
    // office: this scope goes by the client, not by who did the work.
    EXPECT_EQ(rowsAs("OWNER", records.arg("VIEW_TIMESHEET_PRJ_ALL_OFCRECS")), QStringList({"9002", "9003"}))
        << "the clients of his office and those of none";
    EXPECT_EQ(rowsAs("LEAD", records.arg("VIEW_TIMESHEET_PRJ_MNGD_RECORDS")), QStringList{"9004"});
    EXPECT_EQ(rowsAs("LEAD", "select AUDIT_ID from VIEW_TIMESHEET_PRJ_MNGD_RECORDS"),
              QStringList{QString::number(other)});
    // Whoever lacks a scope's permission reads none of it.
    for (const auto& [login, view] : {std::pair{"MATE", "VIEW_TIMESHEET_OFFICE_EMPL_RECS"},
                                      {"MATE", "VIEW_TIMESHEET_PRJ_ALL_OFCRECS"},
                                      {"OWNER", "VIEW_TIMESHEET_PRJ_MNGD_RECORDS"},
                                      {"OWNER", "VIEW_TIMESHEET_ALLRECORDS"},
                                      {"NEWCOMER", "VIEW_TIMESHEET_ALLUSERRECORDS"}})
        EXPECT_THAT(runAs(login, records.arg(view)), HasSubstr("no permission")) << login << " " << view;
    // A fixed price is the price, whatever the time; the rounded time is the duration without a minimum or step.
    EXPECT_EQ(
        rowsAs("STRANGER", "select ROUNDED_DURATION_TIME, RECORD_SUM, IS_INVOICED from VIEW_TIMESHEET_ALLUSERRECORDS"),
        QStringList{"20|500.00|false"});
}

} // namespace
} // namespace quenley::test
