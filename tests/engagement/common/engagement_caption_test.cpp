/*
 * Checks the caption of an opened engagement in two cases: without a configured format it is the
 * client's name, the period in parentheses and the code; with one, each {{dataset.column}}
 * placeholder is filled from the engagement's data. The engagement is closed between the cases, so
 * the second is opened under the new format.
 */
#include "core/modules/engagement_manager.h"
#include "engagement/common/audit_data_common_dm.h"
#include "engagement/model/audit_data_methods.h"
#include "support/sample/sample_methodology.h"
#include "support/sample/sample_rows.h"
#include "support/services/test_services.h"
#include "ui/settings/vel_properties.h"

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

TEST(EngagementCaption, FollowsTheUsersFormatOverTheCommonDataOrElseNamesClientPeriodAndCode)
{
    RegisterEngagementModel();
    RegisterEngagementCommonData();
    TestServices services;
    TestDatabase& db = services.database();
    const qint64 client =
        insertRow(db, "CRM_CONTRACTORS", {{"CONTRACTOR_NAME", "Hollin Ltd"}}, "CONTRACTOR_ID").toInt64();
    const qint64 auditID = addBareEngagement(
        db, addSampleMethodology(),
        {{"CONTRACTOR_ID", client}, {"AUDIT_SHIF", "HL-24"}, {"AUDIT_NAME", "Year end"}, {"AUDIT_PERIOD", 2024}});
    IAuditDataMethods& audits = AuditApp->Audits();
    EXPECT_EQ(audits.OpenAudit(auditID).Caption(), "Hollin Ltd (2024) HL-24");

    audits.CloseCurrent();
    AppProperties().MethodProperties.CaptionFormat =
        "{{cdsAudit.AUDIT_SHIF}} {{cdsAudit.AUDIT_NAME}} "
        "({{cdsAudit.AUDIT_PERIOD}}) for {{qryContractor.CONTRACTOR_NAME}}";
    EXPECT_EQ(audits.OpenAudit(auditID).Caption(), "HL-24 Year end (2024) for Hollin Ltd");
    EXPECT_EQ(audits.CurrentAuditCaption(), "HL-24 Year end (2024) for Hollin Ltd");
    // The format sits in application-wide properties, not in anything the test owns, so leaving it
    // set would change captions built afterwards in the same process.
    AppProperties().MethodProperties.CaptionFormat.clear();
}

} // namespace
} // namespace quenley::test
