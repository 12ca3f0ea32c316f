/*
 * Edits the sectors and audit types in the list editor's grid and compares what reached the
 * tables. A test usually puts its rows straight into the database, acts on the open editor in the
 * lambda given to edit(), and reads the tables once the editor has closed. edit() is expected to
 * return true after a save that went through and false when the editor was left by cancelling. The
 * later tests turn to an engagement, which has its own copy of the sectors and refuses the editor
 * once it is completed.
 */
#include "list_fixture.h"
#include "methodology/reference_editors/classifiers/classifier_lists.h"

#include <QLabel>

namespace quenley::test {
namespace {

using testing::HasSubstr;
using enum TReferenceList;

class Classifiers : public ListFixture
{
protected:
    // The description may be null, which would turn the whole joined text into null, so a dash
    // takes its place. The table must belong to the current owner, the methodology or the
    // engagement.
    QStringList sectors(const QString& table = "AUDIT_METHOD_SECTOR_TYPE") const
    {
        return db.rows("select SECTOR_CODE || ' ' || SECTOR_NAME || ' ' || coalesce(SECTOR_DESCRIPTION, '-') from " +
                           table + " where " + ownerColumn() + " = :OWNER order by SECTOR_CODE",
                       owner());
    }

    // Writes past the editor and into the methodology's table only, so call it before
    // switchToEngagement if the engagement's copy is to hold the sector. It sets no description,
    // which sectors() shows as a dash. The returned key lets a rule refer to the sector.
    qint64 addSector(const QString& code, const QString& name)
    {
        return insertRow(db, "AUDIT_METHOD_SECTOR_TYPE",
                         {{"STEP_ID", methodID}, {"SECTOR_CODE", code}, {"SECTOR_NAME", name}}, "SECTOR_ID")
            .toInt64();
    }
};

TEST_F(Classifiers, RowsTypedInTheEditorAreStoredWithGeneratorIDsAndComeBackInCodeOrder)
{
    EXPECT_TRUE(edit(Sectors, [&](TReferenceListEditor& editor) {
        GridDriver grid(editor, "dgRows");
        grid.append({{"SECTOR_CODE", "M"}, {"SECTOR_NAME", "Manufacturing"}});
        // Goes to the row appended last, so it must stand between the two appends: M gets the
        // description and B stays without one.
        ui.type(editor, "SECTOR_DESCRIPTION", "Plants and factories");
        grid.append({{"SECTOR_CODE", "B"}, {"SECTOR_NAME", "Banking"}});
        ui.screenshot(editor, "sectors_editor");
        ui.trigger(editor, "acSave");
    }));
    // M was typed first, so B in front shows the order by code and not that of typing.
    EXPECT_EQ(sectors(), (QStringList{"B Banking -", "M Manufacturing Plants and factories"}));
    EXPECT_EQ(db.scalar("select count(*) from AUDIT_METHOD_SECTOR_TYPE where SECTOR_ID <= 0").toInt(), 0);

    method = reopened();
    edit(Sectors, [&](TReferenceListEditor& editor) {
        EXPECT_EQ(GridDriver(editor, "dgRows").rows({"SECTOR_CODE"}), (QStringList{"B", "M"}));
        ui.trigger(editor, "acCancel");
    });
}

// Beside the description the list keeps room for its record counter, as the lists without a description do; its
// half of the window hid the counter.
TEST_F(Classifiers, TheListShowsItsRecordCounterBesideTheDescription)
{
    addSector("C", "Manufacturing");
    addSector("G", "Wholesale and retail");
    // Only sectors were added, so the audit types cover the case of an empty list, which must show
    // its counter as well.
    for (const TReferenceList kind : {Sectors, AuditTypes}) {
        edit(kind, [&](TReferenceListEditor& editor) {
            QStringList counters;
            for (const QLabel* label : editor.findChildren<QLabel*>())
                if (label->isVisible() && label->text().startsWith("Record"))
                    counters << label->text();
            // Exactly one visible counter is wanted. The message gives the editor's width because
            // the room left for the label depends on it.
            EXPECT_EQ(counters.size(), 1) << "in " << editor.width() << ": " << counters.join('|').toStdString();
            ui.trigger(editor, "acCancel");
        });
    }
}

TEST_F(Classifiers, CancelDiscardsTheEditsAndTheNextOpeningShowsTheDatabase)
{
    addSector("T", "Trade");
    EXPECT_FALSE(edit(AuditTypes, [&](TReferenceListEditor& editor) {
        GridDriver(editor, "dgRows").append({{"TYPE_CODE", "S"}, {"TYPE_NAME", "Statutory"}});
        ui.trigger(editor, "acCancel");
    }));
    // The methodology is not reopened here, so a discarded row still held in memory would show in
    // the grid.
    edit(AuditTypes, [&](TReferenceListEditor& editor) {
        EXPECT_TRUE(GridDriver(editor, "dgRows").rows().isEmpty());
        ui.trigger(editor, "acCancel");
    });
    EXPECT_EQ(db.scalar("select count(*) from AUDIT_METHOD_AUDIT_TYPE").toInt(), 0);
}

TEST_F(Classifiers, DeletingASectorThatARuleUsesIsRefusedAndTheEditorKeepsItsEdits)
{
    const qint64 used = addSector("F", "Finance");
    // Makes a rule of item A1 refer to the sector, which is what causes the database to refuse the
    // deletion.
    insertRow(db, "AUDIT_ACTIVATOR_OBJ_SECTORS",
              {{"OBJECT_ID", itemWithCode(*method, "A1").ID()},
               {"OBJECT_TYPE", 1},
               {"SECTOR_ID", used},
               {"STEP_ID", methodID},
               {"SET_ACTIVE", 1}},
              "OBJECT_ID");
    EXPECT_FALSE(edit(Sectors, [&](TReferenceListEditor& editor) {
        GridDriver grid(editor, "dgRows");
        grid.append({{"SECTOR_CODE", "A"}, {"SECTOR_NAME", "Agriculture"}});
        grid.select("SECTOR_CODE", "F");
        ui.expectMessage("Delete record?", "Yes");
        ui.trigger(editor, "acGridDelete");
        // The expected text stops where the database's own reason begins.
        ui.expectError(
            QString("Error while deleting economy sector:\n  ID: %1\n  Code: \n  Name: \n\nException: ").arg(used));
        ui.trigger(editor, "acSave");
        ui.verify();
        EXPECT_TRUE(editor.isVisible());
        // The failed save leaves the editor as the user had it: F is still gone from the grid and
        // the new A is still there.
        EXPECT_EQ(grid.rows({"SECTOR_CODE"}), QStringList{"A"});
        ui.trigger(editor, "acCancel");
    }));
    // Sector A was valid by itself, yet it is not stored either: one refused deletion undoes the
    // whole save.
    EXPECT_EQ(sectors(), QStringList{"F Finance -"});
}

// A save writes of a row what the editor changed in it: a colleague's description stored meanwhile stays. A row that a
// colleague deleted meanwhile is refused, not said to be saved.
TEST_F(Classifiers, ASaveKeepsAColleaguesChangeOfAnotherColumnAndRefusesARowHeDeleted)
{
    // Both lists name their columns alike apart from the prefix, so one body serves them: "SECTOR"
    // gives SECTOR_CODE, "TYPE" gives TYPE_CODE.
    for (const auto& [kind, prefix, message] :
         {std::tuple{Sectors, QString("SECTOR"), "Error while updating economy sector:"},
          std::tuple{AuditTypes, QString("TYPE"), "Error while updating type of audit:"}}) {
        SCOPED_TRACE(prefix.toStdString());
        const QString table = prefix == "SECTOR" ? "AUDIT_METHOD_SECTOR_TYPE" : "AUDIT_METHOD_AUDIT_TYPE";
        // The code doubles as the name, so the rows start as "F F -" and "G G -".
        for (const char* code : {"F", "G"})
            insertRow(db, table, {{"STEP_ID", methodID}, {prefix + "_CODE", code}, {prefix + "_NAME", code}},
                      prefix + "_ID");
        const auto rows = [&] {
            return db.rows(QString("select %1_CODE || ' ' || %1_NAME || ' ' || coalesce(%1_DESCRIPTION, '-') from %2 "
                                   "order by 1")
                               .arg(prefix, table));
        };
        method = reopened();
        EXPECT_TRUE(edit(kind, [&](TReferenceListEditor& editor) {
            GridDriver grid(editor, "dgRows");
            // Has to run inside the lambda: by then the editor has its rows, and the new
            // description is unknown to it.
            db.execute(QString("update %1 set %2_DESCRIPTION = 'Theirs' where %2_CODE = 'F'").arg(table, prefix));
            grid.select(prefix + "_CODE", "F");
            grid.type(prefix + "_NAME", "Mine");
            ui.trigger(editor, "acSave");
        }));
        // "Mine" comes from the editor and "Theirs" from the colleague. Writing the full row back
        // would have cleared the description.
        EXPECT_EQ(rows(), (QStringList{"F Mine Theirs", "G G -"}));

        method = reopened();
        EXPECT_FALSE(edit(kind, [&](TReferenceListEditor& editor) {
            GridDriver grid(editor, "dgRows");
            db.execute(QString("delete from %1 where %2_CODE = 'G'").arg(table, prefix));
            grid.select(prefix + "_CODE", "G");
            // Without a change to G the save would have nothing to write for it, and the missing
            // row would not come to light.
            grid.type(prefix + "_NAME", "Gone");
            ui.expectError(message);
            ui.trigger(editor, "acSave");
            ui.verify();
            // The refused save leaves the editor open, so it has to be closed by cancelling.
            ui.trigger(editor, "acCancel");
        }));
        EXPECT_EQ(rows(), QStringList{"F Mine Theirs"});
    }
}

// A save of the engagement's copy evaluates the activation of its items again; one of the methodology's does not.
TEST_F(Classifiers, AnEngagementEditsItsOwnCopyAndItsItemsFollow)
{
    addSector("F", "Finance");
    // Sector and rule are both stored before the switch to the engagement, so that its copy
    // contains them. The rule's default makes the item active.
    db.execute("insert into AUDIT_ACTIVATOR_OBJECTS (OBJECT_ID, OBJECT_TYPE, STEP_ID, ACTIVATED_ON_SECTOR_TYPE, "
               "ON_SECTOR_TYPE_DEFAULT_ACTIVE, ON_SECTOR_TYPE_DEFAULT_VISIBLE) values (:I, 1, :S, 1, 1, 1)",
               {{"I", itemWithCode(*method, "A1").ID()}, {"S", methodID}});
    switchToEngagement();
    const auto active = [&] {
        return db.rows("select IS_ACTIVE from AS_AUDIT_ACTIVATOR_OBJECTS where AUDIT_ID = :OWNER", owner());
    };
    // Clears the engagement's flag before the save, so that a 1 found afterwards must come from
    // evaluating the rules again. Reopening comes after that update, so the methodology is not
    // working from the earlier state.
    const auto renameFinance = [&](const QString& name) {
        // As it was before a rule changed, say.
        db.execute("update AS_AUDIT_ACTIVATOR_OBJECTS set IS_ACTIVE = 0 where AUDIT_ID = :OWNER", owner());
        method = reopened();
        edit(Sectors, [&](TReferenceListEditor& editor) {
            GridDriver grid(editor, "dgRows");
            grid.select("SECTOR_CODE", "F");
            grid.type("SECTOR_NAME", name);
            ui.trigger(editor, "acSave");
        });
    };
    renameFinance("Financial services");
    EXPECT_EQ(sectors("AS_AUDIT_METHOD_SECTOR_TYPE"), QStringList{"F Financial services -"});
    EXPECT_EQ(db.rows("select SECTOR_NAME from AUDIT_METHOD_SECTOR_TYPE"), QStringList{"Finance"});
    EXPECT_EQ(active(), QStringList{"1"});

    // The second rename is for the methodology, so auditID is set aside meanwhile. It must be back
    // before active() is called, since that query finds its rows through owner().
    const qint64 engagement = std::exchange(auditID, -1);
    renameFinance("Banking");
    auditID = engagement;
    EXPECT_EQ(active(), QStringList{"0"});
}

TEST_F(Classifiers, ACompletedEngagementRefusesTheEditor)
{
    switchToEngagement();
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :ID", {{"ID", auditID}});
    // Calls Edit() directly and not through the fixture's edit(), because the refusal has to come
    // before there is an editor to act on.
    EXPECT_THAT(errorOf([&] { method->SystemItem(AuditTypes)->Edit(); }), HasSubstr("The audit is completed."));
}

} // namespace
} // namespace quenley::test
