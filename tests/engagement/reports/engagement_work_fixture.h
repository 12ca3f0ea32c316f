#pragma once

#include "engagement_reports_fixture.h"

#include "core/modules/engagement_parts.h"
#include "engagement/reports/data/audit_data.h"
#include "engagement/reports/register/audits_list.h"
#include "engagement/reports/registry/report_items.h"
#include "engagement/reports/tickmarks/tickmarks_report.h"
#include "services/reports/reports_module.h"

namespace quenley::test {

/// The work done on the sample engagement, as its reports read it:
/// - A1 (section A) completed by Nair, B11 (section B) checked by Okafor; Nair's speciality is tax;
/// - findings on A1 ("Cash not counted", with a detail) and on B11 ("Late invoices");
/// - a note on A1 and an empty one on B11; an issue for the team on B11; an informational error on B21;
/// - tickmark "v" (AGREED) made on A1 and on B11, referring to C1, with "invoice.pdf" attached; tickmark "x" (QUERY)
///   made on no paper;
/// - an adjustment on B11 with one line of 250.00 on account 1200 (the engagement's own) in the turnover, and one on C1
/// without lines;
/// - Nair's two records: two hours on B11 on 3 March 2025, one hour on no paper on 4 March.
inline void addEngagementWork(TestDatabase& db, qint64 auditID, const SampleStaff& staff, qint64 clientID)
{
    const auto paper = [&](const char* code) {
        return db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = :C",
                         {{"A", auditID}, {"C", code}});
    };
    const auto mark = [&](const char* code, const char* kind, qint64 by) {
        db.execute(QString("update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, %1, %1_ON, %1_BY) "
                           "values (:I, :A, 1, :ON, :BY) matching (ITEM_ID, AUDIT_ID)")
                       .arg(kind),
                   {{"I", paper(code)}, {"A", auditID}, {"ON", QDateTime({2025, 4, 2}, {10, 0})}, {"BY", by}});
    };
    mark("A1", "COMPLETED", staff.assistant);
    db.execute("update EMPLOYEE_AUDIT set EMPLOYEE_SPECIALITY = 'Tax' where EMPLOYEE_ID = :E",
               {{"E", staff.assistant}});

    const Value finding = db.scalar("insert into AD_DOCUMENT_ASCERTAINMENTS (ITEM_ID, AUDIT_ID, ASCERTAINMENT_CODE, "
                                    "ASCERTAINMENT, RECOMMENDATIONS, ASCERTAINMENT_RISK_LEVEL, DEADLINE_DATE) "
                                    "values (:I, :A, 'F-1', 'Cash not counted', 'Count the cash monthly', 3, "
                                    "'2025-06-30') returning ASCERTAINMENT_ID",
                                    {{"I", paper("A1")}, {"A", auditID}});
    db.execute("insert into AD_DOCUMENT_ASCERTAINMENTS_DATA (ASCERTAINMENT_ID, ASCERT_STATE, ASCERT_CRITERION) "
               "values (:F, 'Till unchecked', 'Cash policy')",
               {{"F", finding}});
    db.execute("insert into AD_DOCUMENT_ASCERTAINMENTS (ITEM_ID, AUDIT_ID, ASCERTAINMENT_CODE, ASCERTAINMENT) "
               "values (:I, :A, 'F-2', 'Late invoices')",
               {{"I", paper("B11")}, {"A", auditID}});

    for (const auto& [table, column, code, text] :
         {std::tuple{"AD_DOCUMENT_NOTES", "DOCUMENT_NOTE", "A1", "Cash count done"},
          std::tuple{"AD_DOCUMENT_NOTES", "DOCUMENT_NOTE", "B11", ""},
          std::tuple{"AD_DOCUMENT_TEAM_QUESTIONS", "QUESTIONS", "B11", "Ask about the invoices"},
          std::tuple{"AD_DOCUMENT_INFOERRORS", "INFOERROR", "B21", "Disclosure missing"}})
        db.execute(QString("insert into %1 (ITEM_ID, AUDIT_ID, %2) values (:I, :A, :T)").arg(table, column),
                   {{"I", paper(code)}, {"A", auditID}, {"T", text}});

    db.execute("insert into NOM_TICKMARKS (TICKMARK_SYMBOLS, TICKMARK_CODE) values ('v', 'AGREED')");
    db.execute("insert into NOM_TICKMARKS (TICKMARK_SYMBOLS, TICKMARK_CODE) values ('x', 'QUERY')");
    const Value agreed = db.scalar("select NEW_TICKMARK_ID from ADD_AD_AUDIT_STEP_ITEMS_TM(null, :I, :A, 'v', "
                                   "'Agreed to invoice')",
                                   {{"I", paper("A1")}, {"A", auditID}});
    db.execute("insert into AD_AUDIT_STEP_ITEMS_TICKMARKS (TICKMARK_ID, AUDIT_ID, ITEM_ID) values (:T, :A, :I)",
               {{"T", agreed}, {"A", auditID}, {"I", paper("B11")}});
    db.execute("insert into AD_TICKMARKS_ITEMS (TICKMARK_ID, AUDIT_ID, ITEM_ID) values (:T, :A, :I)",
               {{"T", agreed}, {"A", auditID}, {"I", paper("C1")}});
    db.execute("insert into AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) select FOLDER_ID, 'invoice.pdf', "
               "'x' from AD_TICKMARKS where TICKMARK_ID = :T and AUDIT_ID = :A",
               {{"T", agreed}, {"A", auditID}});
    db.execute("insert into AD_TICKMARKS (AUDIT_ID, TICKMARK_SYMBOLS, TICKMARK_TEXT) values (:A, 'x', 'Query raised')",
               {{"A", auditID}});

    const Value account = db.scalar("insert into AS_AUDIT_ACCOUNTCHART (AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME) "
                                    "values (:A, '1200', 'Bank current account') returning ACCOUNT_ID",
                                    {{"A", auditID}});
    const Value adjustment = db.scalar("insert into AD_ADJUSTMENTS (AUDIT_ID, ITEM_ID, ADJUSTMENT_NOTE) values "
                                       "(:A, :I, 'Unrecorded receipt') returning ADJUSTMENT_ID",
                                       {{"A", auditID}, {"I", paper("B11")}});
    db.execute("insert into AD_ADJUSTMENT_ENTRIES (AUDIT_ID, ADJUSTMENT_ID, ACCOUNT_ID, ENTRY_NO, ENTRY_TO_DR) "
               "values (:A, :J, :ACC, 1, 250)",
               {{"A", auditID}, {"J", adjustment}, {"ACC", account}});
    db.execute("insert into AD_ADJUSTMENTS (AUDIT_ID, ITEM_ID, ADJUSTMENT_NOTE) values (:A, :I, 'To be agreed')",
               {{"A", auditID}, {"I", paper("C1")}});

    const Value activity = db.scalar("insert into TIMESHEET_ACTIVITIES (ACTIVITY_CODE, ACTIVITY_NAME) "
                                     "values ('AUD', 'Fieldwork') returning ACTIVITY_ID");
    for (const auto& [day, from, to, code] : {std::tuple{QDate(2025, 3, 3), QTime(9, 0), QTime(11, 0), "B11"},
                                              std::tuple{QDate(2025, 3, 4), QTime(9, 0), QTime(10, 0), ""}}) {
        const Value record =
            db.scalar("insert into TIMESHEET_WORKRECORDS (EMPLOYEE_ID, RECORD_DATE, START_TIME, "
                      "END_TIME, CONTRACTOR_ID, ACTIVITY_ID, WORK_DESCRIPTION) values "
                      "(:E, :D, :F, :T, :C, :ACT, 'Testing') returning RECORD_ID",
                      {{"E", staff.assistant}, {"D", day}, {"F", from}, {"T", to}, {"C", clientID}, {"ACT", activity}});
        db.execute("insert into AD_AUDIT_TIMESHEET_RECORDS (RECORD_ID, AUDIT_ID) values (:R, :A)",
                   {{"R", record}, {"A", auditID}});
        if (*code)
            db.execute("insert into AD_ITEM_TIMESHEET_RECORDS (RECORD_ID, AUDIT_ID, ITEM_ID) values (:R, :A, :I)",
                       {{"R", record}, {"A", auditID}, {"I", paper(code)}});
    }
    // The review comes last: a checked paper takes no more work.
    mark("B11", "CHECKED", staff.manager);
}

/// The sample engagement with its work and the reports of its data.
class EngagementWork : public EngagementReports
{
protected:
    explicit EngagementWork(TestServices::Place place = TestServices::Embedded) : EngagementReports(place)
    {
        RegisterReports();
        RegisterAuditReportItems();
        RegisterAuditDataReport();
        RegisterTickmarksReport();
        RegisterAuditsListReport();
        addEngagementWork(db, auditID, staff, clientID);
    }

    IAuditReportItems& reports() { return engagement().Part<IAuditReportItems>(); }

    qint64 sectionID(const QString& code)
    {
        return db
            .scalar("select STEP_ID from AS_AUDIT_STEPS where STEP_SHIF = :C and AUDIT_ID = :A",
                    {{"C", code}, {"A", auditID}})
            .toInt64();
    }

    /// The values of one column of the rows that a data set shows, opened if need be.
    static QString column(DataSet& set, const QString& field)
    {
        set.open();
        QStringList values;
        for (const Row& row : set.rows())
            values << row[field].toString();
        return values.join(' ');
    }
};

} // namespace quenley::test
