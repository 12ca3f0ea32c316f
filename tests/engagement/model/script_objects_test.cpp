/*
 * Checks how a script's request for an object by name is answered, depending on who asks. The
 * fixture registers a checklist name and gives paper C1 a known identifier; each test then sends
 * requests through one helper to the shared registry and compares the pointers that come back.
 * Papers, a reference to a paper and a whole engagement take turns as the asker, and the last test
 * repeats a request on a server under a restricted login.
 */
#include "core/scripts/script_objects.h"
#include "engagement/model/reference_item.h"
#include "engagement/model/script_objects.h"
#include "engagement_fixture.h"

namespace quenley::test {
namespace {

class ScriptObjectsOfPapers : public EngagementFixture
{
protected:
    // The default place lets the plain tests construct the fixture without arguments, while the
    // server fixture passes its own.
    explicit ScriptObjectsOfPapers(TestServices::Place place = TestServices::Embedded) : EngagementFixture(place)
    {
        auditID = addBareEngagement(db, methodID);
        RegisterItemScriptProc("Audit.Documents.Checklist", "Audit.Checklist", "Checklist");
        db.execute("update AS_AUDIT_STEP_ITEMS set ITEM_UID = :UID where ITEM_SHIF = 'C1' and AUDIT_ID = :A",
                   {{"UID", uid}, {"A", auditID}});
    }

    TScriptObjectPtr get(IScriptObject* invoker, const QString& name, const QVariant& params)
    {
        return ScriptObjects().GetObject(invoker, name, params);
    }

    // Initialised before the constructor's body runs, so the update there can already bind it.
    qint64 uid = 7701;
};

TEST_F(ScriptObjectsOfPapers, APaperFindsAnotherByItsIdentifierOnceAndKeepsIt)
{
    // The identifier goes in first as text and later as a number, and both must reach one cache
    // entry. Clearing ITEM_UID in between means that a fresh query could no longer find C1.
    TAuditDataItem& asking = paper("B.1", "B11");
    const TScriptObjectPtr found = get(&asking, "Audit.Documents.Checklist", QString::number(uid));
    auto* checklist = dynamic_cast<IAuditDataItem*>(found.get());
    ASSERT_NE(checklist, nullptr);
    EXPECT_EQ(checklist->Shif(), "C1");
    db.execute("update AS_AUDIT_STEP_ITEMS set ITEM_UID = null where AUDIT_ID = :A", {{"A", auditID}});
    EXPECT_EQ(get(&asking, "Audit.Documents.Checklist", uid).get(), found.get())
        << "the second request is answered from the paper's cache";
    EXPECT_EQ(get(&paper("B.1", "B12"), "Audit.Documents.Checklist", uid), nullptr)
        << "another paper has a cache of its own, and asks the database again";

    // This paper's cache still holds the checklist found above, so a null here also shows that the
    // name alone does not match an entry.
    for (const QVariant& bad : {QVariant(), QVariant("abc"), QVariant(0), QVariant(-4)})
        EXPECT_EQ(get(&asking, "Audit.Documents.Checklist", bad), nullptr) << bad.toString().toStdString();
    EXPECT_EQ(get(&engagement(), "Audit.Documents.Checklist", uid), nullptr) << "an engagement is no paper";
}

TEST_F(ScriptObjectsOfPapers, AReferenceAsksThroughThePaperItStandsFor)
{
    // The holder is built on A1 but the reference points at B11. The found object must lie in the
    // cache of the reference's item, under the name with the identifier in brackets:
    // "Audit.Documents.Checklist(7701)".
    TAuditDataItem& owner = paper("A", "A1");
    ReferenceHolder holder(engagement(), owner);
    TAuditDataRefItem reference(holder, paper("B.1", "B11").ID(), sitProgram);
    const TScriptObjectPtr found = get(&reference, "Audit.Documents.Checklist", uid);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(reference.Item().GetCachedItems().FindItem("Audit.Documents.Checklist(" + QString::number(uid) + ")"),
              found);
}

TEST_F(ScriptObjectsOfPapers, DocumentIsThePaperThatAsksAndNothingForAnEngagement)
{
    TAuditDataItem& asking = paper("B.1", "B11");
    EXPECT_EQ(get(&asking, "Document", {}).get(), static_cast<IScriptObject*>(&asking));
    EXPECT_EQ(get(&engagement(), "Document", {}), nullptr);
    EXPECT_EQ(get(&asking, "Audit.CommonDatasets", {}), nullptr) << "a paper has no common data of its own";
    // The name is registered, so the null above is not that of an unknown name.
    EXPECT_EQ(ScriptObjects().Items().at("Audit.CommonDatasets").TemplateType, "Audit.Common");
}

class ScriptObjectsOnServer : public ScriptObjectsOfPapers
{
protected:
    ScriptObjectsOnServer() : ScriptObjectsOfPapers(TestServices::Server) {}
};

TEST_F(ScriptObjectsOnServer, APaperDeniedToTheMemberIsNotHandedToHisTemplates)
{
    const qint64 member = services.addUser("MEMBER", {{"Audits", aclWrite}});
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:AUDIT_ID, :E)",
               {{"AUDIT_ID", auditID}, {"E", member}});
    // `of` is a query that yields the key of the section or paper to grant on.
    const auto grant = [&](const QString& procedure, const QString& of, int level) {
        db.execute("execute procedure " + procedure + "(:ID, :AUDIT_ID, :E, :LEVEL, 0, 1)",
                   {{"ID", db.scalar(of, {{"A", auditID}})}, {"AUDIT_ID", auditID}, {"E", member}, {"LEVEL", level}});
    };
    // Reading is granted on the section without a parent, and the denial falls on C1 alone, the
    // paper that carries `uid`.
    grant("SET_ACL_STEP", "select STEP_ID from VIEW_AS_AUDIT_STEPS where PARENT_ID is null and AUDIT_ID = :A", aalRead);
    grant("SET_ACL_STEP_ITEM", "select ITEM_ID from AS_AUDIT_STEP_ITEMS where ITEM_SHIF = 'C1' and AUDIT_ID = :A",
          aalDenied);

    services.restart("MEMBER");
    TAuditDataItem& asking = paper("B.1", "B11");
    // Without this, a null below could merely mean that the asking paper was itself denied.
    ASSERT_GT(asking.AccessLevel(), aalDenied);
    EXPECT_EQ(get(&asking, "Audit.Documents.Checklist", uid), nullptr)
        << "a template of a paper he may read reaches no paper he may not";
}

} // namespace
} // namespace quenley::test
