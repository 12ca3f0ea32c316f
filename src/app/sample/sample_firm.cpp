#include "app/sample/sample_firm.h"

#include "app/sample/sample_methodology.h"

#include <QDateTime>

namespace quenley {
namespace {

qint64 addClient(SampleDatabase& db, const Record& values)
{
    return insertRow(db, "CRM_CONTRACTORS", values, "CONTRACTOR_ID").toInt64();
}

/// Each auditor logs on under their surname.
void addAccounts(SampleDatabase& db, const SampleStaff& staff)
{
    const std::pair<const char*, qint64> accounts[] = {
        {"HARLOW", staff.partner}, {"OKAFOR", staff.manager}, {"NAIR", staff.assistant}};
    for (const auto& [login, employee] : accounts)
        db.execute("insert into EMPLOYEE_ACCOUNTS (EMPLOYEE_ACCOUNT, EMPLOYEE_ID) values (:LOGIN, :EMPLOYEE_ID)",
                   {{"LOGIN", login}, {"EMPLOYEE_ID", employee}});
}

/// Planning is done and reviewed, fieldwork has begun, and completion has not.
void addWorkDone(SampleDatabase& db, const SampleFirm& firm)
{
    const auto paper = [&](const char* code) {
        return db
            .scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :AUDIT_ID and ITEM_SHIF = :CODE",
                    {{"AUDIT_ID", firm.engagement}, {"CODE", code}})
            .toInt64();
    };
    const auto sign = [&](qint64 item, const QString& mark, qint64 by, const QDateTime& on) {
        db.execute(QString("update or insert into VIEW_USER_AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, %1, %1_ON, %1_BY) "
                           "values (:ITEM_ID, :AUDIT_ID, 1, :MARKED_ON, :MARKED_BY) matching (ITEM_ID, AUDIT_ID)")
                       .arg(mark),
                   {{"ITEM_ID", item}, {"AUDIT_ID", firm.engagement}, {"MARKED_ON", on}, {"MARKED_BY", by}});
    };
    const SampleStaff& staff = firm.staff;
    const qint64 acceptance = paper("A1");
    sign(acceptance, "COMPLETED", staff.assistant, QDateTime(QDate(2026, 1, 14), QTime(10, 30)));
    sign(acceptance, "CHECKED", staff.manager, QDateTime(QDate(2026, 1, 15), QTime(9, 10)));
    sign(acceptance, "CHECKED_BY_PARTNER", staff.partner, QDateTime(QDate(2026, 1, 16), QTime(16, 45)));
    db.execute("update VIEW_USER_AD_AUDIT_STEP_ITEMS set COMMENT = :COMMENT where ITEM_ID = :ITEM_ID and "
               "AUDIT_ID = :AUDIT_ID",
               {{"ITEM_ID", acceptance},
                {"AUDIT_ID", firm.engagement},
                {"COMMENT", "No threats to independence; the fee is below 5% of the firm's income."}});

    const qint64 letter = paper("A2");
    sign(letter, "COMPLETED", staff.manager, QDateTime(QDate(2026, 1, 19), QTime(11, 0)));
    const Value folder = db.scalar("select FOLDER_ID from GET_FOLDER_ID_STEP_ITEM(:ITEM_ID, :AUDIT_ID)",
                                   {{"ITEM_ID", letter}, {"AUDIT_ID", firm.engagement}});
    db.execute("insert into VIEW_AD_ATTACHMENT_FILES (FILE_ID, FOLDER_ID, FILE_NAME, FILE_DESCRIPTION, FILE_DATA) "
               "values (gen_id(GEN_AD_ATTACHMENT_FILES_ID, 1), :FOLDER_ID, :NAME, :DESCRIPTION, :DATA)",
               {{"FOLDER_ID", folder},
                {"NAME", "Signed engagement letter.txt"},
                {"DESCRIPTION", "Returned by the client on 21 January"},
                {"DATA", QByteArray("Calder Mills Ltd accepts the terms of the audit of its accounts for the year "
                                    "ended 31 December 2025.\nSigned for the company: Helen Royd, director.\n")}});

    sign(paper("B11"), "COMPLETED", staff.assistant, QDateTime(QDate(2026, 2, 3), QTime(15, 20)));
}

} // namespace

SampleFirm writeSampleFirm(Connection& connection)
{
    SampleDatabase db(connection);
    SampleFirm firm{};
    firm.organisation = addSampleOrganisation(db);
    firm.staff = addSampleStaff(db, firm.organisation);
    firm.client = addClient(db, {{"CONTRACTOR_CODE", "CALDER"},
                                 {"CONTRACTOR_NAME", "Calder Mills Ltd"},
                                 {"CONTRACTOR_SHORTNAME", "Calder Mills"},
                                 {"CONTRACTOR_VATID", "GB193847562"},
                                 {"CONTRACTOR_TEL", "01422 555 0134"},
                                 {"CONTRACTOR_EMAIL", "accounts@caldermills.example"},
                                 {"CONTRACTOR_REPRESENTATIVE", "Helen Royd"},
                                 {"OFFICE_ID", firm.organisation.headOffice},
                                 {"DEPARTMENT_ID", firm.organisation.assurance},
                                 {"ACCOUNT_MANAGER_ID", firm.staff.manager}});
    firm.otherClient = addClient(db, {{"CONTRACTOR_CODE", "BRIGHT"},
                                      {"CONTRACTOR_NAME", "Brightwater Foods Ltd"},
                                      {"CONTRACTOR_SHORTNAME", "Brightwater Foods"},
                                      {"CONTRACTOR_EMAIL", "finance@brightwater.example"},
                                      {"OFFICE_ID", firm.organisation.headOffice},
                                      {"ACCOUNT_MANAGER_ID", firm.staff.partner}});
    firm.method = addSampleMethodology();
    firm.engagement = addSampleEngagement(db, firm.method,
                                          {{"CONTRACTOR_ID", firm.client},
                                           {"ORGANISATION_ID", firm.organisation.id},
                                           {"AUDIT_SHIF", "CM-2025"},
                                           {"AUDIT_NAME", "Calder Mills Ltd, year ended 31 December 2025"},
                                           {"AUDIT_PERIOD", 2025},
                                           {"AUDIT_PERIOD_FROM", QDate(2025, 1, 1)},
                                           {"AUDIT_PERIOD_TO", QDate(2025, 12, 31)},
                                           {"AUDIT_START_DATE", QDate(2026, 1, 12)},
                                           {"AUDIT_PLANNED_END_DATE", QDate(2026, 3, 27)},
                                           {"AUDIT_TEAM_LEADER", firm.staff.manager},
                                           {"AUDIT_MANAGER", firm.staff.manager},
                                           {"AUDIT_PARTNER", firm.staff.partner},
                                           {"DEPARTMENT_ID", firm.organisation.assurance}});
    addTeamMember(db, firm.engagement, firm.staff.partner);
    addTeamMember(db, firm.engagement, firm.staff.assistant);
    // Whoever opens the file as its administrator works in the engagement too.
    addTeamMember(db, firm.engagement, db.scalar("select EMPLOYEE_ID from EMPLOYEE_CHECK_ADMIN_ACCOUNT").toInt64(),
                  true);
    addAccounts(db, firm.staff);
    addWorkDone(db, firm);
    return firm;
}

} // namespace quenley
