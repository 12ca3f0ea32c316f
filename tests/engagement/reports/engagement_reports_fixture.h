/*
 * Builds a complete sample engagement in a test database and gives tests access to it through the
 * running services. SampleEngagement writes the firm, staff, client, audit and team;
 * EngagementReports registers the model, starts the services and then creates that sample, all
 * through the order of its members. Tests may set marks on papers first and then open the
 * engagement and its papers, which are kept for the life of the test. Two free functions read and
 * write an object's properties as text by a dotted path.
 */
#pragma once

#include "core/modules/engagement_manager.h"
#include "engagement/common/audit_data_common_dm.h"
#include "engagement/model/audit_data_methods.h"
#include "engagement/reports/merge_fields/audit_data_template.h"
#include "support/sample/sample_methodology.h"
#include "support/sample/sample_organisation.h"
#include "support/sample/sample_rows.h"
#include "support/sample/sample_staff.h"
#include "support/services/test_services.h"

#include <gmock/gmock.h>

namespace quenley::test {

/// Harlow & Finch audit Hollin Ltd for 2025: the administrator leads, Daniel Okafor manages, Margaret Harlow is the
/// partner and Priya Nair a member of the team.
struct SampleEngagement
{
    // The firm is made first because the staff are added to it. Initialisers run in the order of
    // declaration, so firm must stay declared before staff.
    explicit SampleEngagement(TestDatabase& db, qint64 methodID)
        : firm(addSampleOrganisation(db)), staff(addSampleStaff(db, firm))
    {
        db.execute("update EMPLOYEE_AUDIT set EMPLOYEE_QUALIFICATION = :Q, DIPLOMA_NUMBER = :D where EMPLOYEE_ID = :ID",
                   {{"Q", "Chartered accountant"}, {"D", "ACA-1182"}, {"ID", staff.manager}});
        db.execute("update EMPLOYEE_AUDIT set EMPLOYEE_QUALIFICATION = 'Trainee' where EMPLOYEE_ID = :ID",
                   {{"ID", staff.assistant}});
        clientID = insertRow(db, "VIEW_CRM_CONTRACTORS",
                             {{"CONTRACTOR_NAME", "Hollin Ltd"},
                              {"CONTRACTOR_UIC", "204871123"},
                              {"CONTRACTOR_EMAIL", "office@hollin.example"},
                              {"DATE_ADDED", QDate(2024, 3, 5)}},
                             "CONTRACTOR_ID")
                       .toInt64();
        // The firm, client and staff must exist by now, as the audit row refers to their keys.
        auditID = addBareEngagement(db, methodID,
                                    {{"ORGANISATION_ID", firm.id},
                                     {"CONTRACTOR_ID", clientID},
                                     {"AUDIT_SHIF", "HL-25"},
                                     {"AUDIT_NAME", "Statutory audit 2025"},
                                     {"AUDIT_PERIOD", 2025},
                                     {"AUDIT_PERIOD_FROM", QDate(2025, 1, 1)},
                                     {"AUDIT_PERIOD_TO", QDate(2025, 12, 31)},
                                     {"AUDIT_TYPE", atSubsequent},
                                     {"AUDIT_MANAGER", staff.manager},
                                     {"AUDIT_PARTNER", staff.partner}});
        // Naming the manager and partner on the audit is not enough for this sample: they get team
        // rows too, beside the assistant.
        for (qint64 member : {staff.manager, staff.partner, staff.assistant})
            db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)",
                       {{"A", auditID}, {"E", member}});
    }

    SampleOrganisation firm;
    SampleStaff staff;
    qint64 clientID = -1, auditID = -1;
};

/// The sample engagement with the program's services running.
class EngagementReports : public testing::Test
{
protected:
    // The argument is evaluated before services is constructed, so registration is complete when
    // the services start.
    explicit EngagementReports(TestServices::Place place = TestServices::Embedded) : services(registered(place)) {}

    // It is static because it runs before any member of the fixture exists, and it hands the place
    // back so that it can sit inside the initialiser.
    static TestServices::Place registered(TestServices::Place place)
    {
        RegisterEngagementModel();
        RegisterEngagementCommonData();
        RegisterItemTemplates();
        return place;
    }

    qint64 paperID(const QString& code)
    {
        return db
            .scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = :CODE",
                    {{"A", auditID}, {"CODE", code}})
            .toInt64();
    }

    /// Sets a mark as the member would have, before the engagement is opened.
    void mark(const QString& code, const QString& kind, qint64 by, const QDateTime& on)
    {
        // Column names cannot be bound as parameters, so the kind is put into the text: COMPLETED
        // fills COMPLETED, COMPLETED_ON and COMPLETED_BY. Pass it a fixed column name. An existing
        // row for the paper is updated, not doubled.
        db.execute(QString("update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, %1, %1_ON, %1_BY) "
                           "values (:I, :A, 1, :ON, :BY) matching (ITEM_ID, AUDIT_ID)")
                       .arg(kind),
                   {{"I", paperID(code)}, {"A", auditID}, {"ON", on}, {"BY", by}});
    }

    IAuditDataMethod& engagement() { return AuditApp->Audits().OpenAudit(auditID); }

    IAuditDataItem& paper(const QString& code)
    {
        // The reference is to the slot in the map, which is null on the first request and filled
        // below. Later calls with the same code return the same object.
        std::unique_ptr<IAuditDataItem>& item = papers[code];
        if (!item)
            item = engagement().GetItem(paperID(code));
        return *item;
    }

    // The order of these members is the order of setup: services, database, methodology, sample,
    // then the shortcuts into it. The papers come last and are therefore destroyed first, while
    // the services still run.
    TestServices services;
    TestDatabase& db = services.database();
    qint64 methodID = addSampleMethodology();
    SampleEngagement sample{db, methodID};
    // These are references into sample, so a change through either name is seen by both, whereas
    // the IDs below are copies.
    SampleOrganisation& firm = sample.firm;
    SampleStaff& staff = sample.staff;
    qint64 clientID = sample.clientID, auditID = sample.auditID;
    std::map<QString, std::unique_ptr<IAuditDataItem>> papers;
};

/// The text of the property at a dotted path, such as "Document.Conclusion".
inline QString valueAt(reflect::Object& object, const QString& path)
{
    // For "Document.Conclusion" the loop steps once, into the members of Document, and the last
    // name is read from there. A path without a dot skips the loop and is read from the object
    // itself.
    const QStringList names = path.split('.');
    reflect::Properties properties(object);
    for (qsizetype i = 0; i + 1 < names.size(); ++i)
        properties = properties[names[i]].members().value();
    return properties[names.last()].text();
}

// Follows the path as valueAt() does, but writes the text to the last property.
inline void setValueAt(reflect::Object& object, const QString& path, const QString& text)
{
    const QStringList names = path.split('.');
    reflect::Properties properties(object);
    for (qsizetype i = 0; i + 1 < names.size(); ++i)
        properties = properties[names[i]].members().value();
    properties[names.last()].setText(text);
}

} // namespace quenley::test
