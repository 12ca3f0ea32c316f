/*
 * Starts a server application for each test, fills its database with the sample firm and adds a
 * second engagement, so that tests can take one or both offline. The constructor does this in a
 * fixed order: database ID, start, firm, engagement, since each step uses what the one before it
 * set up. The helpers then take a package and find its number and folder.
 */
#pragma once

#include "app/sample/sample_firm.h"
#include "app/sample/sample_methodology.h"
#include "app/sample/sample_rows.h"
#include "core/database/db_connection.h"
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

/// The sample firm on its server, whose database has an ID and so a folder of offline copies.
class PackageFixture : public testing::Test
{
protected:
    PackageFixture()
    {
        app.databaseID = "firm";
        app.start();
        firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
        SampleDatabase sample(VelDM->cnVel);
        interim = addSampleEngagement(sample, firm.method,
                                      {{"AUDIT_NAME", "Interim review"}, {"CONTRACTOR_ID", firm.client}});
        // With the partner on its team, the interim engagement is listed beside the firm's own
        // when a test opens the copy as that member.
        addTeamMember(sample, interim, firm.staff.partner);
    }

    QString base() const { return VelServices->GetDBConnection().BaseOfflineFolder(); }
    // Package 7 lies in base() followed by "7/"; the closing slash lets tests append file names
    // directly.
    QString packageFolder(int id) const { return base() + QString::number(id) + '/'; }

    /// The package number of the last package taken.
    int lastPackage() { return db.scalar("select max(DATA_ID) from CORE_OFFLINE_DATA").toInt(); }

    bool take(const std::vector<qint64>& audits, const QString& name = "Fieldwork", const QString& file = {})
    {
        return TOfflinePackageWriter::GetOfflineData(name, audits, file);
    }

    // Declared first because ui and db are references initialised from it.
    TestApp app{TestApp::Server, TestApp::NotStarted};
    UiDriver& ui = app.ui;
    TestDatabase& db = app.database();
    SampleFirm firm;
    qint64 interim = -1;
};

} // namespace quenley::test
