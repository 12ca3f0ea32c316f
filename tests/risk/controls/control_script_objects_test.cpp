/*
 * Asks for script objects by dotted name, as a report script does, and compares the activities in
 * the report each object supplies. The fixture writes two activities straight into the database
 * and then restarts the services as ANNA. The test asks from the engagement, from a paper for its
 * own section and from a paper for a section given by identifier, and checks that the paper
 * returns the same object when asked again.
 */
#include "engagement/files/files_fixture.h"
#include "risk/container/risks.h"
#include "risk/controls/control_actions.h"
#include "risk/controls/control_assessment.h"
#include "services/reports/report_template.h"

namespace quenley::test {
namespace {

/// Anna on the server, with an activity found in B11 and B12 of section B.1, and one found in B21 of B.2.
class ControlScriptObjects : public FilesFixture
{
protected:
    ControlScriptObjects()
    {
        RegisterRisks();
        RegisterControlActions();
        // Only this key is kept, since the local list is compared by key and the wider ones by
        // their size of 2.
        inB1 = find("Found in B.1 twice", {"B11", "B12"});
        find("Found in B.2", {"B21"});
        services.restart("ANNA");
    }

    qint64 find(const QString& name, const QStringList& papers)
    {
        const qint64 id =
            db.scalar("execute procedure ADD_AUDIT_CONTROL_ACTION(null, :A, :N)", {{"A", auditID}, {"N", name}})
                .toInt64();
        for (const QString& paper : papers)
            db.execute("insert into AD_DOCUMENT_CA_IDENTIFIED (ACTION_ID, ITEM_ID, AUDIT_ID) values (:C, :I, :A)",
                       {{"C", id}, {"I", itemID(paper)}, {"A", auditID}});
        return id;
    }

    /// The activities of the object's report, by key.
    static std::vector<qint64> listed(const TScriptObjectPtr& object)
    {
        // The cast also gives null for a null object, so a name that resolves to nothing yields an
        // empty list and a failed comparison instead of a crash.
        auto* owner = dynamic_cast<IVelReportTemplateOwner*>(object.get());
        if (!owner)
            return {};
        const std::unique_ptr<TReportTemplate> report = owner->GetReportTemplate();
        std::vector<qint64> ids;
        for (const Row& row : report->DatasetList.at("Control activities").GetDataSet().rows())
            ids.push_back(row["ACTION_ID"].toInt64());
        return ids;
    }

    qint64 inB1 = -1;
};

// Report scripts reach the activities and their assessment of the engagement, of the asking paper's section and of a
// section named by its identifier; each paper keeps the section objects it was given.
TEST_F(ControlScriptObjects, ScriptsGetTheEngagementsActivitiesAndThoseOfASectionKeptByThePaper)
{
    IScriptObject* audit = dynamic_cast<IScriptObject*>(&engagement());
    IScriptObject* paper = dynamic_cast<IScriptObject*>(&b11());
    // Sections are named by STEP_UID, so B gets a known one here for the lookups with 4242.
    db.execute("update AS_AUDIT_STEPS set STEP_UID = 4242 where STEP_SHIF = 'B' and AUDIT_ID = :A", {{"A", auditID}});
    for (const QString name : {"Audit.Risks.ControlActions", "Audit.Risks.ControlActionsAssessment"}) {
        EXPECT_EQ(listed(ScriptObjects().GetObject(audit, name)).size(), 2u) << name.toStdString();
        EXPECT_EQ(ScriptObjects().GetObject(audit, name + ".Local"), nullptr) << "only a paper has one";

        const TScriptObjectPtr local = ScriptObjects().GetObject(paper, name + ".Local");
        ASSERT_NE(local, nullptr) << name.toStdString();
        EXPECT_EQ(ScriptObjects().GetObject(paper, name + ".Local"), local);
        EXPECT_EQ(listed(local), std::vector<qint64>{inB1})
            << "an activity found twice in the section is listed once, one found elsewhere not";

        const TScriptObjectPtr section = ScriptObjects().GetObject(paper, name + ".Section", "4242");
        EXPECT_EQ(listed(section).size(), 2u) << "section B holds B.1 and B.2";
        EXPECT_EQ(ScriptObjects().GetObject(paper, name + ".Section", "4242"), section);
        // The section's code B is not an identifier, and neither 0, an unused number nor a missing
        // value falls back to another section: each gives no object.
        for (const QVariant& nothing : {QVariant("B"), QVariant("0"), QVariant("999999"), QVariant()})
            EXPECT_EQ(ScriptObjects().GetObject(paper, name + ".Section", nothing), nullptr)
                << nothing.toString().toStdString();
    }
    // The pointer returned by GetObject is a temporary, and the raw pointer taken from it stays
    // usable because the paper keeps the object.
    auto* activities = dynamic_cast<TAuditDataControlActions*>(
        ScriptObjects().GetObject(paper, "Audit.Risks.ControlActions.Local").get());
    ASSERT_NE(activities, nullptr);
    EXPECT_EQ(activities->StepID(), sectionID("B.1"));
}

} // namespace
} // namespace quenley::test
