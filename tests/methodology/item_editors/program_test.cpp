/*
 * Builds audit programs, trees of procedures linked to objectives, and checks what comes through
 * storing, copying, packages, engagements and the edit window. A program got through program() is
 * changed and saved, and storedTree() renders it on one line as a new method object reads it, so
 * an unsaved change cannot pass for a stored one. Links are held as objective IDs but rendered as
 * objective texts. The window tests register a handler first and then call Edit, which runs it.
 */
#include "methodology/item_editors/checklist/checklist_item.h"
#include "methodology/item_editors/program/program_form.h"
#include "methodology/item_editors/program/program_item.h"
#include "platform/archive/archive.h"
#include "platform/widgets/actions/action.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "support/sample/sample_methodology.h"

#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>

namespace quenley::test {
namespace {

/// "code=name{objective texts}(children)" for a whole tree at once.
QString TreeOf(TAuditStructProgram& program, const TAuditStructProgramItem& line)
{
    QStringList parts;
    for (int index = 0; index < line.Count(); ++index) {
        const TAuditStructProgramItem& child = line[index];
        QString text = child.Shif + '=' + child.Name;
        QStringList served;
        // Texts come in the order of the procedure's links, not of the objectives. An ID that
        // matches none of this program's objectives adds nothing, so a stray link shows as a
        // missing name.
        for (const qint64 id : child.ItemObjectives) {
            for (const auto& objective : program.Objectives().Items()) {
                if (objective.ID == id)
                    served << objective.Text;
            }
        }
        if (!served.isEmpty())
            text += '{' + served.join(',') + '}';
        // A line without children ends the recursion and gets no brackets; a line without a code
        // starts with the equals sign, as in "=Count{Existence}".
        if (child.Count())
            text += '(' + TreeOf(program, child) + ')';
        parts << text;
    }
    return parts.join(' ');
}

class Programs : public testing::Test
{
protected:
    // Finds the paper by code, throws when it is of another kind, and loads it before use. The
    // reference points into the given method, which must outlive it.
    TAuditStructProgram& program(TAuditMethod& method, const QString& code = "B11")
    {
        auto* item = dynamic_cast<TAuditStructProgram*>(&itemWithCode(method, code));
        if (!item)
            throw Error(code + " is no program");
        item->Load();
        return *item;
    }

    // Gives a new method object at each call, owned by the caller, so a check does not see what an
    // earlier object still holds in memory.
    std::unique_ptr<TAuditMethod> reread() const { return TAuditStructMethods::GetMethod(methodID); }

    QString storedTree(const QString& code = "B11")
    {
        const auto method = reread();
        TAuditStructProgram& item = program(*method, code);
        return TreeOf(item, item.Program());
    }

    TestApp app;
    qint64 methodID = addSampleMethodology();
    TestDatabase& db = app.database();
};

TEST_F(Programs, LinkProceduresToObjectivesAndKeepTheOtherLinksWhenOneGoes)
{
    {
        const auto method = reread();
        TAuditStructProgram& item = program(*method);
        // New returns an ID at once, so the procedures below can be linked before anything is
        // stored. Save has to keep those links right when the rows are written.
        const qint64 count = item.Objectives().New("Existence");
        const qint64 cut = item.Objectives().New("Cut-off");
        const qint64 value = item.Objectives().New("Valuation");
        TAuditStructProgramItem& first = item.Program().Add();
        first.Shif = "P1";
        first.Name = "Count the cash";
        first.ItemObjectives = {count, cut};
        TAuditStructProgramItem& second = first.Add();
        second.Name = "Confirm balances";
        second.ItemObjectives = {cut, value};
        item.Save();
    }
    EXPECT_EQ(storedTree(), "P1=Count the cash{Existence,Cut-off}(=Confirm balances{Cut-off,Valuation})");
    {
        const auto method = reread();
        TAuditStructProgram& item = program(*method);
        // Delete takes a position, so 1 is the second objective. The second procedure held Cut-off
        // and Valuation and must come back with Valuation alone, although its own list is not
        // touched here.
        item.Objectives().Delete(1); // Cut-off
        item.Program()[0].ItemObjectives.clear();
        item.Save();
    }
    EXPECT_EQ(storedTree(), "P1=Count the cash(=Confirm balances{Valuation})");
    // Three objectives less one. Existence stays, though no procedure is linked to it any more.
    EXPECT_EQ(db.scalar("select count(*) from IT_PROGRAM_TARGETS"), 2);
}

TEST_F(Programs, CopiesLinkTheirProceduresToTheirOwnObjectives)
{
    const auto method = reread();
    TAuditStructProgram& source = program(*method);
    const qint64 existence = source.Objectives().New("Existence");
    source.Program().Add().ItemObjectives = {existence};
    source.Program()[0].Name = "Count";
    source.Save();

    TAuditStructProgram& copy = program(*method, "B21");
    copy.CopyFrom(source, false);
    // CopyFrom brought B11 over, and storedTree looks the copy up by code, so B21 has to be back
    // before the save.
    copy.SetShif("B21"); // the copy takes the code too
    copy.Save();
    EXPECT_EQ(storedTree("B21"), "=Count{Existence}");
    EXPECT_EQ(storedTree("B11"), "=Count{Existence}");
    // One objective for the source and one for the copy; a link to the source's own would give 1.
    EXPECT_EQ(db.scalar("select count(distinct TARGET_ID) from IT_PROGRAM_ITEM_TARGETS"), 2);
}

TEST_F(Programs, TravelInPackagesAndIntoEngagements)
{
    QTemporaryDir folder;
    const QString package = folder.filePath("program.brmp");
    {
        const auto method = reread();
        TAuditStructProgram& item = program(*method);
        item.Objectives().New("Completeness");
        TAuditStructProgramItem& procedure = item.Program().Add();
        procedure.Name = "Trace receipts";
        procedure.ItemObjectives = {item.Objectives().Items()[0].ID};
        procedure.Add().Name = "Sample ten";
        item.Save();
        method->ExportItem(package, item, false);
    }
    {
        const auto method = reread();
        const auto imported =
            method->ImportItemFromFile(package, sectionWithCode(*method, "C"), [](const auto&) { return true; });
        ASSERT_EQ(imported.size(), 1u);
        auto& copy = dynamic_cast<TAuditStructProgram&>(*imported.front());
        // Dropped and loaded again, so that the comparison sees what the import stored and not
        // what it left in memory.
        copy.Unload();
        copy.Load();
        // The document carries no links between procedures and objectives.
        EXPECT_EQ(TreeOf(copy, copy.Program()), "=Trace receipts(=Sample ten)");
        ASSERT_EQ(copy.Objectives().Count(), 1);
        EXPECT_EQ(copy.Objectives().Items()[0].Text, "Completeness");
    }
    const qint64 auditID = addBareEngagement(db, methodID);
    const auto engagement = TAuditStructMethods::GetEngagementMethod(auditID);
    TAuditStructProgram& own = program(*engagement);
    // Unlike the package, the engagement's copy keeps the link between procedure and objective.
    EXPECT_EQ(TreeOf(own, own.Program()), "=Trace receipts{Completeness}(=Sample ten)");
}

// A package of one program with what it refers to carries the papers that any procedure refers to, at any depth, and
// what those papers refer to in turn.
TEST_F(Programs, TakeIntoAPackageThePapersTheirProceduresReferTo)
{
    QTemporaryDir folder;
    const QString package = folder.filePath("program.brmp");
    const auto method = reread();
    TAuditStructChecklist& completion = dynamic_cast<TAuditStructChecklist&>(itemWithCode(*method, "C1"));
    completion.Load();
    // A2 is referred to by C1 alone, so it gets into the package only if the references of carried
    // papers are followed too.
    completion.Checklist().Add().RefElements.Add(TAuditRefStepItem::To(itemWithCode(*method, "A2")));
    completion.Save();
    TAuditStructProgram& item = program(*method);
    TAuditStructProgramItem& procedure = item.Program().Add();
    procedure.Name = "Count the cash";
    procedure.Add().RefElements.Add(TAuditRefStepItem::To(itemWithCode(*method, "B22")));
    item.Program().Add().RefElements.Add(TAuditRefStepItem::To(completion));
    item.Save();

    method->ExportItem(package, item, true);
    QStringList carried;
    // A paper's file is named by its item ID: dropping the four characters of ".xml" leaves the
    // number by which the item, and so its code, is found. The manifest has no such name and is
    // passed over.
    for (const ArchiveFile& file : ArchiveReader(package).readAll())
        if (file.name.endsWith(".xml") && file.name != "manifest.xml")
            carried << method->GetStepItem(file.name.chopped(4).toLongLong())->Shif();
    carried.sort();
    EXPECT_EQ(carried, (QStringList{"A2", "B11", "B22", "C1"}));
}

TEST_F(Programs, AreEditedInTheirWindow)
{
    {
        const auto method = reread();
        TAuditStructProgram& item = program(*method);
        app.ui.expectDialog<TAuditStructProgramsForm>([this](TAuditStructProgramsForm& form) {
            // One pasted line makes one objective; acTAdd then adds a third, which is stored as
            // "Objective#3".
            QApplication::clipboard()->setText("Existence\nAccuracy\n");
            app.ui.trigger(form, "acTPaste");
            app.ui.trigger(form, "acTAdd");
            QApplication::clipboard()->setText("P1\tCount the cash\nP2\tReconcile the bank\n");
            app.ui.trigger(form, "acEPaste");
            // The objectives grid serves the current line, so P2 is selected before Accuracy is
            // ticked.
            ASSERT_TRUE(form.Lines.select(&form.Lines.current()->Step().Program()[1]));
            GridDriver served(form, "vstEObjectives");
            served.select("Objective", "Accuracy");
            served.type("Served", "1");
            served.post();
            app.ui.screenshot(form, "program_editor");
            app.ui.trigger(form, "acSave");
        });
        EXPECT_TRUE(item.Edit());
    }
    EXPECT_EQ(storedTree(), "P1=Count the cash P2=Reconcile the bank{Accuracy}");
    EXPECT_EQ(db.scalar("select count(*) from IT_PROGRAM_TARGETS where TARGET_DESC = 'Objective#3'"), 1);
}

} // namespace
} // namespace quenley::test

namespace quenley::test {
namespace {

TEST_F(Programs, ShowTheBulletAsItIsTypedAndStoreADashForAnEmptyOne)
{
    {
        const auto method = reread();
        TAuditStructProgram& item = program(*method);
        app.ui.expectDialog<TAuditStructProgramsForm>([this](TAuditStructProgramsForm& form) {
            QApplication::clipboard()->setText("P1\tCount the cash\nP2\tReconcile the bank\n");
            app.ui.trigger(form, "acEPaste");
            app.ui.type(form, "rgListVisualisation", "Bullet");
            GridDriver lines(form, "rst");
            // Rows 1 and 2 are the two pasted procedures. The lambda reads the grid anew at each
            // call, so the three checks follow the field's changes.
            const auto bullets = [&] { return QStringList{lines.cell(1, "Numbering"), lines.cell(2, "Numbering")}; };
            app.ui.type(form, "edBullet", "#");
            EXPECT_EQ(bullets(), (QStringList{"#", "#"}));
            app.ui.type(form, "edBullet", "");
            EXPECT_EQ(bullets(), (QStringList{" ", " "}));
            // Leaving the root stores a dash for the empty field.
            ASSERT_TRUE(form.Lines.select(&form.Lines.current()->Step().Program()[0]));
            UiDriver::settle();
            EXPECT_EQ(bullets(), (QStringList{"-", "-"}));
            app.ui.trigger(form, "acSave");
        });
        EXPECT_TRUE(item.Edit());
    }
    // Only the program's root has no parent, so one row is expected, and it holds the numbering
    // kind and the bullet for the procedures below it.
    EXPECT_EQ(db.rows("select P.ITEM_ORDER_TYPE || ' ' || P.ITEM_BULLET from IT_PROGRAM_ITEMS P "
                      "join AUDIT_STEP_ITEMS I on I.ITEM_ID = P.STEPITEM_ID where P.PARENT_ID is null "
                      "and I.ITEM_SHIF = 'B11'"),
              QStringList{"iotBullet -"});
}

// A procedure of an engagement that bears a review mark keeps what was reviewed, as the server does: its editor offers
// neither its deletion nor that of the procedure above it, and its text shows locked.
TEST_F(Programs, AReviewedProcedureOfAnEngagementIsNeitherDeletedNorChangedInItsEditor)
{
    {
        const auto method = reread();
        TAuditStructProgram& item = program(*method);
        TAuditStructProgramItem& heading = item.Program().Add();
        heading.Name = "Heading";
        heading.Add().Name = "Reviewed";
        item.Program().Add().Name = "Open";
        item.Save();
    }
    const qint64 auditID = addBareEngagement(db, methodID);
    // The row that bears the mark may not exist yet for this engagement, so the merge updates or
    // inserts. The name picks the one procedure, and the audit's ID keeps other engagements out.
    db.execute("merge into AD_IT_PROGRAM_ITEMS D using (select ITEM_ID, AUDIT_ID from AS_IT_PROGRAM_ITEMS where "
               "AUDIT_ID = :ID and ITEM_NAME = 'Reviewed') L on D.ITEM_ID = L.ITEM_ID and D.AUDIT_ID = L.AUDIT_ID "
               "when matched then update set CHECKED_BY_MANAGER = 1 when not matched then insert (ITEM_ID, AUDIT_ID, "
               "CHECKED_BY_MANAGER) values (L.ITEM_ID, L.AUDIT_ID, 1)",
               {{"ID", auditID}});
    const auto engagement = TAuditStructMethods::GetEngagementMethod(auditID);
    TAuditStructProgram& item = program(*engagement);
    QStringList offered;
    app.ui.expectDialog<TAuditStructProgramsForm>([&](TAuditStructProgramsForm& form) {
        GridDriver lines(form, "rst");
        for (const char* name : {"Heading", "Reviewed", "Open"}) {
            lines.click(lines.rowOf("Name", name), "Name");
            // Brings the actions up to date for the line just clicked; without it the state read
            // next could be that of the line before.
            Action::updateAll();
            offered << QString("%1 delete:%2 text:%3")
                           .arg(form.Lines.current()->Name)
                           .arg(UiDriver::isEnabled(form, "acEDelete"))
                           .arg(!form.meElementDescription.isLocked());
        }
        app.ui.trigger(form, "acCancel");
    });
    item.Edit();
    app.ui.verify();
    // Heading bears no mark, so its text stays open, but deleting it would take Reviewed along, so
    // its deletion is barred.
    EXPECT_EQ(offered, (QStringList{"Heading delete:0 text:1", "Reviewed delete:0 text:0", "Open delete:1 text:1"}));
}

} // namespace
} // namespace quenley::test
