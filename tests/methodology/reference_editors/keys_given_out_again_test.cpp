// A server restarted without its last generator steps on disk gives out again keys that stored rows have. The lists
// of an engagement's copy that its windows add rows to pass over such a key: the new row is added beside the stored
// one, which stays as it was.

#include "list_fixture.h"

namespace quenley::test {
namespace {

using enum TReferenceList;

class KeysGivenOutAgain : public ListFixture
{
protected:
    KeysGivenOutAgain() : ListFixture(TestServices::Server) { method.reset(); }

    const qint64 anna = services.addUser("ANNA", {{"Audits", aclWrite}, {"AuditMethods", aclWrite}});

    /// Sets `generator` back so that the key it gives out next is `key`, as the administrator may.
    void giveOutAgain(const char* generator, const Value& key)
    {
        db.execute(QString("alter sequence %1 restart with %2").arg(generator).arg(key.toInt64() - 1));
    }
};

// A row stored in the copy of ANNA's engagement, whose key the generator then gives out again; ANNA, its team's leader,
// adds a row in the list's own window and saves.
TEST_F(KeysGivenOutAgain, ARowAddedInAnEngagementsListLeavesTheStoredRowOfThatKeyAsItWas)
{
    auditID = addBareEngagement(db, methodID, {{"AUDIT_TEAM_LEADER", anna}});
    const Value root = insertRow(
        db, "AS_AUDIT_TB_REPORTS",
        {{"AUDIT_ID", auditID}, {"ITEM_NO", 0}, {"ITEM_NAME", "Trial balance"}, {"CHILD_TYPE", 0}}, "ITEM_ID");
    const struct
    {
        TReferenceList list;
        const char* generator;
        QString stored;
        Value key;
        std::function<void(TReferenceListEditor&)> add;
        QString rows;
    } lists[] = {
        {Sectors, "GEN_AUDIT_METHOD_SECTOR_TYPE_ID", "F Finance",
         insertRow(db, "AS_AUDIT_METHOD_SECTOR_TYPE",
                   {{"AUDIT_ID", auditID}, {"SECTOR_CODE", "F"}, {"SECTOR_NAME", "Finance"}}, "SECTOR_ID"),
         [](TReferenceListEditor& editor) {
             GridDriver(editor, "dgRows").append({{"SECTOR_CODE", "G"}, {"SECTOR_NAME", "Growth"}});
         },
         "select SECTOR_CODE || ' ' || SECTOR_NAME from AS_AUDIT_METHOD_SECTOR_TYPE where AUDIT_ID = :OWNER "
         "order by 1"},
        {AuditTypes, "GEN_AUDIT_METHOD_AUDIT_TYPE_ID", "S Statutory",
         insertRow(db, "AS_AUDIT_METHOD_AUDIT_TYPE",
                   {{"AUDIT_ID", auditID}, {"TYPE_CODE", "S"}, {"TYPE_NAME", "Statutory"}}, "TYPE_ID"),
         [](TReferenceListEditor& editor) {
             GridDriver(editor, "dgRows").append({{"TYPE_CODE", "V"}, {"TYPE_NAME", "Voluntary"}});
         },
         "select TYPE_CODE || ' ' || TYPE_NAME from AS_AUDIT_METHOD_AUDIT_TYPE where AUDIT_ID = :OWNER order by 1"},
        {ProjectPlan, "GEN_AUDIT_SCHEDULER_TASKS_ID", "Planning",
         insertRow(db, "AS_AUDIT_SCHEDULE_TASK", {{"AUDIT_ID", auditID}, {"TASK_NO", 1}, {"TASK_TITLE", "Planning"}},
                   "TASK_ID"),
         [](TReferenceListEditor& editor) {
             GridDriver(editor, "dgPlan").append({{"TASK_TITLE", "Fieldwork"}});
         },
         "select TASK_TITLE from AS_AUDIT_SCHEDULE_TASK where AUDIT_ID = :OWNER order by 1"},
        {TBReports, "GEN_AUDIT_TB_REPORTS_ID", "Parent company",
         insertRow(db, "AS_AUDIT_TB_REPORTS",
                   {{"AUDIT_ID", auditID},
                    {"PARENT_ID", root},
                    {"ITEM_NO", 0},
                    {"ITEM_NAME", "Parent company"},
                    {"CHILD_TYPE", 0}},
                   "ITEM_ID"),
         [this](TReferenceListEditor& editor) {
             GridDriver(editor, "tvGroups").select("ITEM_NAME", "Trial balance");
             ui.expectInput("Branch");
             ui.trigger(editor, "acGroupAdd");
         },
         "select ITEM_NAME from AS_AUDIT_TB_REPORTS where AUDIT_ID = :OWNER and PARENT_ID is not null order by 1"},
    };
    services.restart("ANNA");
    method = reopened();
    for (const auto& list : lists) {
        SCOPED_TRACE(list.generator);
        const QStringList before = db.rows(list.rows, owner());
        giveOutAgain(list.generator, list.key);
        EXPECT_TRUE(edit(list.list, [&](TReferenceListEditor& editor) {
            list.add(editor);
            ui.trigger(editor, "acSave");
        }));
        const QStringList after = db.rows(list.rows, owner());
        EXPECT_TRUE(after.contains(list.stored)) << after.join(", ").toStdString();
        EXPECT_EQ(after.size(), before.size() + 1) << after.join(", ").toStdString();
        EXPECT_GT(db.scalar(QString("select gen_id(%1, 0) from RDB$DATABASE").arg(list.generator)).toInt64(),
                  list.key.toInt64())
            << "the generator moved past the stored key";
    }
}

} // namespace
} // namespace quenley::test
