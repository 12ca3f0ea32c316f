#pragma once

#include "app/sample/sample_firm.h"
#include "app/sample/sample_methodology.h"
#include "app/sample/sample_rows.h"
#include "core/database/db_connection.h"
#include "core/database/raw_sections.h"
#include "core/database/vel_dm.h"
#include "core/modules/offline_data.h"
#include "core/services/vel_services.h"
#include "engagement/offline/package/offline_package.h"
#include "methodology/xml/offline_engagements.h"
#include "platform/data/sql.h"
#include "platform/data/transaction.h"
#include "support/app/test_app.h"

#include <gtest/gtest.h>

namespace quenley::test {

/// Carries an engagement's own row and its team, so that the package can be installed where the full raw files of the
/// areas are not registered.
class EngagementRowsOnly : public IAuditDataOfflineRawFiles
{
public:
    void ExportEngagement(Transaction& read, qint64 auditID, const QString& folder) override
    {
        WriteRawSection(read,
                        SqlText::dynamic("select AUDIT_ID, AUDIT_SHIF, AUDIT_NAME, AUDIT_TYPE, AUDIT_PERIOD, "
                                         "AUDIT_STEP_ID, AUDIT_TEAM_LEADER from AUDIT_AUDITS "
                                         "where AUDIT_ID = :AUDIT_ID"),
                        {{"AUDIT_ID", auditID}}, folder + "Engagement");
        WriteRawSection(read,
                        SqlText::dynamic("select AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD from AUDIT_TEAMS "
                                         "where AUDIT_ID = :AUDIT_ID"),
                        {{"AUDIT_ID", auditID}}, folder + "Engagement-team");
    }
    void ImportEngagementRows(Transaction& write, qint64, const QString& folder) override
    {
        ApplyRawSection(write,
                        SqlText::dynamic("insert into AUDIT_AUDITS (AUDIT_ID, AUDIT_SHIF, AUDIT_NAME, AUDIT_TYPE, "
                                         "AUDIT_PERIOD, AUDIT_TEAM_LEADER) values (:AUDIT_ID, :AUDIT_SHIF, "
                                         ":AUDIT_NAME, :AUDIT_TYPE, :AUDIT_PERIOD, :AUDIT_TEAM_LEADER)"),
                        folder + "Engagement");
        ApplyRawSection(write,
                        SqlText::dynamic("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) "
                                         "values (:AUDIT_ID, :EMPLOYEE_ID, :EDIT_METHOD)"),
                        folder + "Engagement-team");
    }
    void ImportEngagementData(Transaction& write, qint64, const QString& folder) override
    {
        ApplyRawSection(write,
                        SqlText::dynamic("update AUDIT_AUDITS set AUDIT_STEP_ID = :AUDIT_STEP_ID "
                                         "where AUDIT_ID = :AUDIT_ID"),
                        folder + "Engagement");
    }
};

/// The sample firm on its server, whose database has an ID and so a folder of offline copies.
class PackageFixture : public testing::Test
{
protected:
    PackageFixture()
    {
        if (!HasModule<IAuditDataOfflineRawFiles>())
            RegisterModule<IAuditDataOfflineRawFiles, EngagementRowsOnly>();
        app.databaseID = "firm";
        app.start();
        firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
        SampleDatabase sample(VelDM->cnVel);
        interim = addSampleEngagement(sample, firm.method,
                                      {{"AUDIT_NAME", "Interim review"}, {"CONTRACTOR_ID", firm.client}});
        addTeamMember(sample, interim, firm.staff.partner);
    }

    QString base() const { return VelServices->GetDBConnection().BaseOfflineFolder(); }
    QString packageFolder(int id) const { return base() + QString::number(id) + '/'; }

    /// The package number of the last package taken.
    int lastPackage() { return db.scalar("select max(DATA_ID) from CORE_OFFLINE_DATA").toInt(); }

    bool take(const std::vector<qint64>& audits, const QString& name = "Fieldwork", const QString& file = {})
    {
        return TOfflinePackageWriter::GetOfflineData(name, audits, file);
    }

    TestApp app{TestApp::Server, TestApp::NotStarted};
    UiDriver& ui = app.ui;
    TestDatabase& db = app.database();
    SampleFirm firm;
    qint64 interim = -1;
};

} // namespace quenley::test
