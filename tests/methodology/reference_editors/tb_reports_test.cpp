/*
 * Checks the tree of trial balance groups from its editor down to the stored rows. Groups are made
 * either through the editor's commands, through the list's data object followed by a save of the
 * method, or by plain SQL, and stored() then reads them back in a fixed order. The tests cover
 * numbering, names, kinds, deletion of branches, cancelling, export and import, and the
 * subsidiaries that an engagement's client brings. Expected messages and inputs are queued before
 * the command that asks for them, in the order in which they come.
 */
#include "core/types/pick_lists.h"
#include "list_fixture.h"
#include "methodology/reference_editors/trial_balance_groups/tb_reports.h"

namespace quenley::test {
namespace {

using enum TReferenceList;

class TrialBalanceGroups : public ListFixture
{
protected:
    /// Number, name, type and parent's name of each group, parents first.
    QStringList stored(qint64 root) const
    {
        // The left join keeps the root, which has no parent and shows '-' in its place. A root of
        // the accumulative kind reads "0 Trial balance 3 -": number 0, name, kind 3, no parent.
        // Nulls first puts the root before its groups, and the groups of one parent follow each
        // other by number.
        return db.rows("select G.ITEM_NO || ' ' || G.ITEM_NAME || ' ' || G.CHILD_TYPE || ' ' || "
                       "coalesce(P.ITEM_NAME, '-') from AUDIT_TB_REPORTS G left join AUDIT_TB_REPORTS P "
                       "on P.ITEM_ID = G.PARENT_ID where G.STEP_ID = :ROOT order by G.PARENT_ID nulls first, G.ITEM_NO",
                       {{"ROOT", root}});
    }
};

TEST_F(TrialBalanceGroups, ANewTreeHasItsRootAndTheGroupsAddedBelowItAreNumberedInOrder)
{
    edit(TBReports, [&](TReferenceListEditor& editor) {
        GridDriver tree(editor, "tvGroups");
        EXPECT_EQ(tree.rows({"ITEM_NAME"}), QStringList{"Trial balance"});
        EXPECT_FALSE(UiDriver::isEnabled(editor, "acGroupDelete"));
        // An empty name is answered with an error and adds nothing, as the rows stored at the end
        // show.
        ui.expectInput("");
        ui.expectError("No name given.");
        ui.trigger(editor, "acGroupAdd");
        ui.verify();
        for (const QString name : {"Parent company", "Subsidiary", "Branch"}) {
            // A group just added becomes the selected one, which the deletion of "Brief" in the
            // next test relies on. Without selecting the root again, Subsidiary would go below
            // Parent company.
            tree.select("ITEM_NAME", "Trial balance");
            ui.expectInput(name);
            ui.trigger(editor, "acGroupAdd");
        }
        tree.select("ITEM_NAME", "Trial balance");
        ui.trigger(editor, "acGroupSetAccumulative");
        // Each name shows the picture of its group's kind, as the choices of the menu name it.
        const auto pictured = [&](const QString& name, TTBSubitemChildType kind) {
            const QIcon shown = tree.style(tree.rowOf("ITEM_NAME", name), "ITEM_NAME").icon;
            // QIcon has no comparison of its own, so both are drawn at 16 pixels and compared as
            // images. The null check comes first because two missing icons would give equal empty
            // images.
            return !shown.isNull() && shown.pixmap(16).toImage() == IconOf(kind).pixmap(16).toImage();
        };
        EXPECT_TRUE(pictured("Trial balance", sctAccumulative));
        EXPECT_TRUE(pictured("Branch", sctNone));
        // Shows that the pictures of the two kinds differ, without which the two checks above
        // would prove little.
        EXPECT_FALSE(pictured("Branch", sctAccumulative));
        tree.select("ITEM_NAME", "Branch");
        ui.expectMessage("Delete group Branch?", "Yes");
        ui.trigger(editor, "acGroupDelete");
        tree.select("ITEM_NAME", "Subsidiary");
        ui.expectInput(QString("S").repeated(75));
        ui.expectError("Name: the text has 75 characters, and at most 60 fit.");
        ui.trigger(editor, "acGroupRename");
        ui.verify();
        // Sixty characters is the longest name that fits. Subsidiary is still selected after the
        // refused rename, so the second attempt needs no new selection.
        ui.expectInput(QString("S").repeated(60));
        ui.trigger(editor, "acGroupRename");
        ui.screenshot(editor, "tb_groups_editor");
        ui.trigger(editor, "acSave");
    });
    // Siblings are numbered from 0 in the order of adding: Parent company has 0 and the renamed
    // Subsidiary 1. Branch, added third, was deleted before the save and leaves no row.
    EXPECT_EQ(stored(methodID), (QStringList{"0 Trial balance 3 -", "0 Parent company 0 Trial balance",
                                             "1 " + QString("S").repeated(60) + " 0 Trial balance"}));
}

TEST_F(TrialBalanceGroups, ADeletedGroupTakesItsBranchAndAGroupWithoutDependencyKeepsItsOwn)
{
    // Saving an untouched editor is enough to store the root.
    EXPECT_TRUE(edit(TBReports, [&](TReferenceListEditor& editor) { ui.trigger(editor, "acSave"); }));
    EXPECT_EQ(stored(methodID), QStringList{"0 Trial balance 0 -"});

    auto& groups = list<TAuditTBReports>(TBReports);
    groups.Load();
    TAuditStructTBReportsDM& data = groups.Data();
    const RowId kept = data.Add(data.Root(), "Kept", sctSeries);
    data.Add(kept, "Kept member", sctNone);
    const RowId gone = data.Add(data.Root(), "Gone", sctSubset);
    // The inner Add returns the new member's key, which the outer one takes as parent, so the
    // branch of Gone is three levels deep below the root.
    data.Add(data.Add(gone, "Gone member", sctSeries), "Gone grandchild", sctNone);
    method->Save();
    // The root, Kept with one member, and Gone with its member and grandchild: 1 + 2 + 3 rows.
    EXPECT_EQ(stored(methodID).size(), 6);

    EXPECT_TRUE(edit(TBReports, [&](TReferenceListEditor& editor) {
        GridDriver tree(editor, "tvGroups");
        tree.select("ITEM_NAME", "Gone");
        ui.expectMessage("Delete group Gone?", "Yes");
        ui.trigger(editor, "acGroupDelete");
        tree.select("ITEM_NAME", "Kept");
        // Changing the kind from sctSeries to sctNone must not drop the member that Kept already
        // has.
        ui.trigger(editor, "acGroupSetNone");
        ui.expectInput("Brief");
        ui.trigger(editor, "acGroupAdd");
        // Brief is added and deleted within one session of the editor, so the save must leave no
        // trace of it.
        ui.expectMessage("Delete group Brief?", "Yes");
        ui.trigger(editor, "acGroupDelete");
        ui.trigger(editor, "acSave");
    }));
    EXPECT_EQ(stored(methodID), (QStringList{"0 Trial balance 0 -", "0 Kept 0 Trial balance", "0 Kept member 0 Kept"}));
}

// Two who add a group below one parent at once may give both the same number: the editor then shows such groups by
// name, then key, as the trial balance's subsets read them, and not in whatever order the server gives for the number.
TEST_F(TrialBalanceGroups, GroupsAtOneNumberStandByName)
{
    // Gives the methodology a stored root, whose key the query below needs as the parent of the
    // inserted groups.
    EXPECT_TRUE(edit(TBReports, [&](TReferenceListEditor& editor) { ui.trigger(editor, "acSave"); }));
    const Value root =
        db.scalar("select ITEM_ID from AUDIT_TB_REPORTS where STEP_ID = :M and PARENT_ID is null", {{"M", methodID}});
    // All six get number 5 and go in out of alphabetical order, so neither the number nor the
    // order of insertion can produce the expected sequence.
    for (const char* name : {"Branch d", "Branch a", "Branch f", "Branch c", "Branch e", "Branch b"})
        db.execute("insert into AUDIT_TB_REPORTS (ITEM_ID, PARENT_ID, STEP_ID, ITEM_NO, ITEM_NAME, CHILD_TYPE) "
                   "values (gen_id(GEN_AUDIT_TB_REPORTS_ID, 1), :P, :M, 5, :N, 0)",
                   {{"P", root}, {"M", methodID}, {"N", name}});
    // The rows were written by SQL, past the method already in memory, so the editor has to work
    // on a reopened one.
    method = reopened();
    edit(TBReports, [&](TReferenceListEditor& editor) {
        EXPECT_EQ(GridDriver(editor, "tvGroups").rows({"ITEM_NAME"}),
                  QStringList({"Trial balance", "  Branch a", "  Branch b", "  Branch c", "  Branch d", "  Branch e",
                               "  Branch f"}));
        ui.trigger(editor, "acCancel");
    });
}

TEST_F(TrialBalanceGroups, CancelLeavesTheTreeAndAPackageCarriesItUnderNewIDs)
{
    auto& groups = list<TAuditTBReports>(TBReports);
    groups.Load();
    TAuditStructTBReportsDM& data = groups.Data();
    const RowId group = data.Add(data.Root(), "Group", sctSeries);
    data.Add(group, "Member", sctNone);
    method->Save();
    const QStringList before = stored(methodID);

    edit(TBReports, [&](TReferenceListEditor& editor) {
        GridDriver(editor, "tvGroups").select("ITEM_NAME", "Member");
        ui.expectMessage("Delete group Member?", "Yes");
        ui.trigger(editor, "acGroupDelete");
        ui.trigger(editor, "acCancel");
    });
    EXPECT_EQ(stored(methodID), before);

    // The copy is compared by names, numbers and kinds, since its keys must differ from those of
    // the source.
    const QString path = folder.filePath("method.brm");
    method->ExportMethod(path);
    const qint64 copy = TAuditStructMethods::ImportMethodFromFile(path);
    EXPECT_EQ(stored(copy), before);
    EXPECT_EQ(stored(copy), (QStringList{"0 Trial balance 0 -", "0 Group 1 Trial balance", "0 Member 0 Group"}));
    // Three groups in the source and three in the copy: a key used by both would bring the count
    // below six.
    EXPECT_EQ(db.scalar("select count(distinct ITEM_ID) from AUDIT_TB_REPORTS").toInt(), 6);
}

TEST_F(TrialBalanceGroups, AnEngagementsGroupsTakeTheClientsSubsidiariesAndAMethodologysOffersNone)
{
    edit(TBReports, [&](TReferenceListEditor& editor) {
        EXPECT_FALSE(UiDriver::action(editor, "acAddSubsidiaries").isVisible());
        ui.trigger(editor, "acCancel");
    });

    const qint64 client =
        insertRow(db, "CRM_CONTRACTORS", {{"CONTRACTOR_NAME", "Hollin Ltd"}}, "CONTRACTOR_ID").toInt64();
    // Shipping is inserted before Rail, yet the rows expected below have Rail first, so the groups
    // must come in order of name and not of insertion.
    for (const QString name : {"Hollin Shipping", "Hollin Rail"})
        insertRow(db, "CRM_CONTRACTORS", {{"CONTRACTOR_NAME", name}, {"PARENT_ID", client}}, "CONTRACTOR_ID");
    switchToEngagement({{"CONTRACTOR_ID", client}});
    edit(TBReports, [&](TReferenceListEditor& editor) {
        GridDriver tree(editor, "tvGroups");
        tree.select("ITEM_NAME", "Trial balance");
        // Declining leaves the tree as it was, and the same command can be given again.
        ui.expectMessage("Add subsidiaries as subreports?", "No");
        ui.trigger(editor, "acAddSubsidiaries");
        EXPECT_EQ(tree.rows({"ITEM_NAME"}), QStringList{"Trial balance"});
        ui.expectMessage("Add subsidiaries as subreports?", "Yes");
        ui.trigger(editor, "acAddSubsidiaries");
        ui.screenshot(editor, "tb_reports_subsidiaries");
        ui.trigger(editor, "acSave");
    });
    // An engagement's groups lie in the AS_ table. The join compares AUDIT_ID as well as the key,
    // so a parent is sought only within the same engagement.
    EXPECT_EQ(db.rows("select G.ITEM_NAME || ' ' || G.CHILD_TYPE || ' ' || coalesce(P.ITEM_NAME, '-') "
                      "from AS_AUDIT_TB_REPORTS G left join AS_AUDIT_TB_REPORTS P on P.ITEM_ID = G.PARENT_ID "
                      "and P.AUDIT_ID = G.AUDIT_ID where G.AUDIT_ID = :OWNER order by G.PARENT_ID nulls first, "
                      "G.ITEM_NO",
                      owner()),
              (QStringList{"Trial balance 0 -", "Hollin Rail 0 Trial balance", "Hollin Shipping 0 Trial balance"}));
    // The methodology's own tree may have its root, but none of the subsidiaries.
    EXPECT_TRUE(stored(methodID).size() <= 1);

    // A client without subsidiaries gives none.
    switchToEngagement(
        {{"CONTRACTOR_ID", insertRow(db, "CRM_CONTRACTORS", {{"CONTRACTOR_NAME", "Alone"}}, "CONTRACTOR_ID")}});
    edit(TBReports, [&](TReferenceListEditor& editor) {
        GridDriver tree(editor, "tvGroups");
        tree.select("ITEM_NAME", "Trial balance");
        ui.expectMessage("Add subsidiaries as subreports?", "Yes");
        ui.trigger(editor, "acAddSubsidiaries");
        EXPECT_EQ(tree.rows({"ITEM_NAME"}), QStringList{"Trial balance"});
        ui.trigger(editor, "acCancel");
    });
}

} // namespace
} // namespace quenley::test
