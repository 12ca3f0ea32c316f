#include "methodology/item_editors/checklist/checklist_form.h"
#include "methodology/item_editors/checklist/checklist_item.h"
#include "methodology/structure/editor/steps_form.h"
#include "methodology/structure/library/methods_form.h"
#include "platform/system/files.h"
#include "platform/widgets/actions/action.h"
#include "support/app/test_app.h"
#include "support/error_text.h"
#include "support/grid/grid_driver.h"
#include "support/sample/sample_methodology.h"
#include "ui/dialogs/edit_text_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// The tree under a line as "code=name[weights](children)", for comparing whole trees at once.
QString TreeOf(const TAuditStructChecklistItem& line)
{
    QStringList parts;
    for (int index = 0; index < line.Count(); ++index) {
        const TAuditStructChecklistItem& child = line[index];
        QString text = child.Shif + '=' + child.Name;
        if (child.ItemWeightOnY || child.ItemWeightOnN)
            text += QString("[%1/%2]").arg(child.ItemWeightOnY).arg(child.ItemWeightOnN);
        if (child.Count())
            text += '(' + TreeOf(child) + ')';
        parts << text;
    }
    return parts.join(' ');
}

class Checklists : public testing::Test
{
protected:
    TAuditStructChecklist& checklist(TAuditMethod& method, const QString& code = "A1")
    {
        auto* item = dynamic_cast<TAuditStructChecklist*>(&itemWithCode(method, code));
        if (!item)
            throw Error(code + " is no checklist");
        item->Load();
        return *item;
    }

    /// A fresh reading of the stored methodology.
    std::unique_ptr<TAuditMethod> reread() const { return TAuditStructMethods::GetMethod(methodID); }

    TestApp app;
    qint64 methodID = addSampleMethodology();
    TestDatabase& db = app.database();
};

TEST_F(Checklists, StoreTheirTreeReferencesAndConclusions)
{
    {
        const auto method = reread();
        TAuditStructChecklist& item = checklist(*method);
        TAuditStructChecklistItem& root = item.Checklist();
        root.ItemOrderType = iotNumber;
        TAuditStructChecklistItem& first = root.Add();
        first.Shif = "Q1";
        first.Name = "Is the client known?";
        first.ItemWeightOnY = 3;
        first.ItemWeightOnN = -2;
        first.ItemDefaultValue = itsNone;
        first.RefElements.Add(TAuditRefStepItem::To(itemWithCode(*method, "A2")));
        first.RefElements.SetActiveOn(0, ciaNo);
        root.Add().Name = "Second";
        TAuditStructChecklistItem& third = root.Add();
        third.Name = "Third";
        third.ItemOrderType = iotNumber;
        third.ItemNumbering = inSub;
        third.Add().Name = "a";
        third.Add().Name = "b";
        third[1].ItemDefaultValue = itsYes;
        item.Conclusion().Set(0, "Reject");
        item.Conclusion().Set(5, "Accept");
        item.Save();
    }
    EXPECT_EQ(db.scalar("select ITEM_DEFAULT_VALUE from IT_CHECKLIST_ITEMS where ITEM_SHIF = 'Q1'"), -1);
    // The root is the checklist's caption, answered by nobody.
    EXPECT_EQ(
        db.rows("select distinct ITEM_INFO_CAPTION || ITEM_DEFAULT_VALUE || ITEM_WEIGHT_ON_Y from IT_CHECKLIST_ITEMS "
                "where PARENT_ID is null"),
        QStringList{"1-10"});
    EXPECT_EQ(db.scalar("select count(*) from IT_CHECKLIST_ITEMS I join IT_CHECKLIST_ITEMS P on P.ITEM_ID = I.PARENT_ID"
                        " where P.ITEM_NAME = 'Third'"),
              2);

    const auto method = reread();
    TAuditStructChecklist& item = checklist(*method);
    const TAuditStructChecklistItem& root = item.Checklist();
    EXPECT_EQ(TreeOf(root), "Q1=Is the client known?[3/-2] =Second =Third(=a =b)");
    EXPECT_EQ(root.Name, item.Name());
    EXPECT_EQ(root[2].Numbering(), "3.");
    EXPECT_EQ(root[2][0].Numbering(), "3.1.");
    EXPECT_EQ(root[2][1].Numbering(), "3.2.");
    EXPECT_EQ(root[2][1].ItemDefaultValue, itsYes);
    ASSERT_EQ(root[0].RefElements.Count(), 1);
    EXPECT_EQ(root[0].RefElements[0].Shif, "A2");
    EXPECT_EQ(root[0].RefElements[0].ActiveOn, ciaNo);
    EXPECT_EQ(item.Conclusion().Entries(), (std::map<int, QString>{{0, "Reject"}, {5, "Accept"}}));
}

// The rows come ordered by position alone, so a line can come before its parent, which sits further down its own
// list, while a later sibling of the line comes after the parent.
TEST_F(Checklists, ReadBackInTheirOrderWhereverAParentSitsAndKeepItThroughASave)
{
    {
        const auto method = reread();
        TAuditStructChecklist& item = checklist(*method);
        TAuditStructChecklistItem& root = item.Checklist();
        root.Add().Name = "Independence";
        TAuditStructChecklistItem& integrity = root.Add();
        integrity.Name = "Integrity";
        integrity.Add().Name = "Doubts";
        integrity[0].Add().Name = "Ethics partner";
        integrity.Add().Name = "Clearance";
        integrity.Add().Name = "Experience";
        item.Save();
    }
    const QString expected = "=Independence =Integrity(=Doubts(=Ethics partner) =Clearance =Experience)";
    {
        const auto method = reread();
        TAuditStructChecklist& item = checklist(*method);
        EXPECT_EQ(TreeOf(item.Checklist()), expected);
        item.Checklist().Add().Name = "Going concern";
        item.Save();
    }
    EXPECT_EQ(TreeOf(checklist(*reread()).Checklist()), expected + " =Going concern") << "every line is written back";
}

TEST_F(Checklists, NumberTheirLinesByTheParentsMarking)
{
    const auto method = reread();
    TAuditStructChecklistItem& root = checklist(*method).Checklist();
    for (int index = 0; index < 28; ++index)
        root.Add().Shif = "S" + QString::number(index);
    const struct
    {
        TItemOrderType type;
        TItemNumbering numbering;
        int index;
        QString expected;
    } cases[] = {{iotNone, inArabic, 0, ""},        {iotNumber, inArabic, 1, "2."}, {iotNumber, inRoman, 3, "IV."},
                 {iotNumber, inUCase, 26, "AA."},   {iotNumber, inLCase, 1, "b)"},  {iotShif, inArabic, 4, "S4"},
                 {iotBullet, inArabic, 0, "\u2022"}};
    for (const auto& c : cases) {
        root.ItemOrderType = c.type;
        root.ItemNumbering = c.numbering;
        EXPECT_EQ(root[c.index].Numbering(), c.expected) << int(c.type) << ' ' << int(c.numbering);
    }
    EXPECT_EQ(root.Numbering(), "");
}

TEST_F(Checklists, KeepLinesMovedOutOfADeletedOneAndDropThoseMovedIntoIt)
{
    {
        const auto method = reread();
        TAuditStructChecklist& item = checklist(*method);
        TAuditStructChecklistItem& root = item.Checklist();
        TAuditStructChecklistItem& doomed = root.Add();
        doomed.Name = "Doomed";
        doomed.Add().Name = "Rescued";
        root.Add().Name = "Keeper";
        root.Add().Name = "Lost";
        item.Save();
    }
    {
        const auto method = reread();
        TAuditStructChecklist& item = checklist(*method);
        TAuditStructChecklistItem& root = item.Checklist();
        TAuditStructChecklistItem& doomed = root[0];
        doomed.MoveTo(doomed[0], root[1], -1); // Rescued goes under Keeper
        root.MoveTo(root[2], doomed, -1);      // Lost goes under Doomed
        root.Delete(0);
        item.Save();
    }
    const auto method = reread();
    EXPECT_EQ(TreeOf(checklist(*method).Checklist()), "=Keeper(=Rescued)");
    EXPECT_EQ(db.scalar("select count(*) from IT_CHECKLIST_ITEMS where ITEM_NAME in ('Doomed', 'Lost')"), 0);
}

TEST_F(Checklists, ASaveUndoneAfterTheLinesWereUnloadedLeavesThemAlone)
{
    const auto method = reread();
    TAuditStructChecklist& item = checklist(*method);
    item.Checklist().Add().Name = "Undone";
    EXPECT_THROW(
        {
            SaveScope save(method->Store().Work());
            item.Save();
            // As an import does after each item: the saved lines are freed before the whole save ends.
            item.Unload();
            throw Error("A later item fails");
        },
        Error);
    EXPECT_EQ(db.scalar("select count(*) from IT_CHECKLIST_ITEMS where ITEM_NAME = 'Undone'"), 0);

    item.Load();
    item.Checklist().Add().Name = "Kept";
    item.Save();
    EXPECT_EQ(db.scalar("select count(*) from IT_CHECKLIST_ITEMS where ITEM_NAME = 'Kept'"), 1);
}

TEST_F(Checklists, KeepAConclusionThatWasRemovedAndSetAgain)
{
    {
        const auto method = reread();
        TAuditStructChecklist& item = checklist(*method);
        item.Conclusion().Set(10, "Pass");
        item.Save();
    }
    const auto method = reread();
    TAuditStructChecklist& item = checklist(*method);
    item.Conclusion().Clear();
    item.Conclusion().Set(10, "Pass again");
    item.Save();
    EXPECT_EQ(db.scalar("select CONCLUSION_DESC from IT_CHECKLIST_CONCLUSIONS where CONCLUSION_POINTS = 10"),
              "Pass again");
}

TEST_F(Checklists, ReadStoredEnumerationsOutsideTheirRangeAsTheDefaults)
{
    {
        const auto method = reread();
        TAuditStructChecklist& item = checklist(*method);
        item.Checklist().Add().Name = "Odd";
        item.Save();
    }
    db.execute(
        "update IT_CHECKLIST_ITEMS set ITEM_DEFAULT_VALUE = 7, ITEM_ORDER_TYPE = 'iotSpiral' where ITEM_NAME = 'Odd'");
    const auto method = reread();
    const TAuditStructChecklistItem& odd = checklist(*method).Checklist()[0];
    EXPECT_EQ(odd.ItemDefaultValue, itsNone);
    EXPECT_EQ(odd.ItemOrderType, iotNone);
}

TEST_F(Checklists, TravelInPackagesAndIntoEngagements)
{
    QTemporaryDir folder;
    const QString package = folder.filePath("checklist.brmp");
    {
        const auto method = reread();
        TAuditStructChecklist& item = checklist(*method);
        TAuditStructChecklistItem& q = item.Checklist().Add();
        q.Shif = "Q";
        q.Name = "Question";
        q.ItemWeightOnY = 4;
        q.Add().Name = "Detail";
        // A reference that leaves the package is found again by its UID.
        TBasicStepItem& letter = itemWithCode(*method, "A2");
        letter.SetUID(7702);
        letter.Save();
        q.RefElements.Add(TAuditRefStepItem::To(letter));
        item.Conclusion().Set(4, "Fine");
        item.Save();
        method->ExportItem(package, item, false);
    }
    {
        const auto method = reread();
        const std::vector<TBasicStepItem*> imported =
            method->ImportItemFromFile(package, sectionWithCode(*method, "C"), [](const auto&) { return true; });
        ASSERT_EQ(imported.size(), 1u);
        auto& copy = dynamic_cast<TAuditStructChecklist&>(*imported.front());
        copy.Unload();
        copy.Load();
        EXPECT_EQ(TreeOf(copy.Checklist()), "Q=Question[4/0](=Detail)");
        ASSERT_EQ(copy.Checklist()[0].RefElements.Count(), 1);
        EXPECT_EQ(copy.Checklist()[0].RefElements[0].Shif, "A2");
        EXPECT_EQ(copy.Conclusion().Entries().at(4), "Fine");
    }

    const qint64 auditID = addBareEngagement(db, methodID);
    const auto engagement = TAuditStructMethods::GetEngagementMethod(auditID);
    EXPECT_EQ(TreeOf(checklist(*engagement).Checklist()), "Q=Question[4/0](=Detail)");
    // The original and its imported copy each refer to the letter.
    EXPECT_EQ(db.scalar("select count(*) from AS_IT_CHKLIST_REF_ITEMS where AUDIT_ID = :ID", {{"ID", auditID}}), 2);

    // Changing the engagement's copy leaves the methodology as it was.
    TAuditStructChecklist& own = checklist(*engagement);
    own.Checklist()[0].Name = "Engagement's own";
    own.Save();
    EXPECT_EQ(TreeOf(checklist(*reread()).Checklist()), "Q=Question[4/0](=Detail)");
    EXPECT_EQ(db.scalar("select count(*) from AS_IT_CHECKLIST_ITEMS where ITEM_NAME = 'Engagement''s own'"), 1);

    // A completed engagement keeps its copy as it was.
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :ID", {{"ID", auditID}});
    own.Checklist()[0].Name = "After completion";
    own.Checklist().Add().Name = "Added after completion";
    EXPECT_THAT(errorOf([&] { own.Save(); }), HasSubstr("AuditIsCompleted"));
    EXPECT_EQ(
        db.scalar(
            "select count(*) from AS_IT_CHECKLIST_ITEMS where ITEM_NAME in ('After completion', 'Added after completion')"),
        0);
}

TEST_F(Checklists, GiveAnEngagementEveryQuestionWithItsDefaultAnswer)
{
    {
        const auto method = reread();
        TAuditStructChecklist& item = checklist(*method);
        const struct
        {
            const char* name;
            TItemTriState answer;
        } questions[] = {{"Yes first", itsYes}, {"No first", itsNo}, {"Open", itsNone}};
        for (const auto& question : questions) {
            TAuditStructChecklistItem& line = item.Checklist().Add();
            line.Name = question.name;
            line.ItemDefaultValue = question.answer;
        }
        item.Save();
    }
    const qint64 auditID = addBareEngagement(db, methodID);
    EXPECT_EQ(
        db.rows(
            "select C.ITEM_NAME || '=' || A.ITEM_VALUE from AD_IT_CHECKLIST_ITEMS A"
            " join AS_IT_CHECKLIST_ITEMS C on C.ITEM_ID = A.ITEM_ID and C.AUDIT_ID = A.AUDIT_ID"
            " where A.AUDIT_ID = :ID and C.PARENT_ID is not null and C.ITEM_NAME in ('Yes first', 'No first', 'Open')"
            " order by C.ITEM_NO",
            {{"ID", auditID}}),
        (QStringList{"Yes first=1", "No first=0", "Open=-1"}));
    // Every question of every checklist has its row, the roots included.
    EXPECT_EQ(
        db.scalar("select count(*) from AS_IT_CHECKLIST_ITEMS C where C.AUDIT_ID = :ID and not exists"
                  " (select 1 from AD_IT_CHECKLIST_ITEMS A where A.ITEM_ID = C.ITEM_ID and A.AUDIT_ID = C.AUDIT_ID)",
                  {{"ID", auditID}}),
        0);
}

TEST_F(Checklists, AreEditedInTheirWindowPastedDraggedAndSaved)
{
    {
        const auto method = reread();
        TAuditStructChecklist& item = checklist(*method);
        app.ui.expectDialog<TAuditStructChecklistForm>([this](TAuditStructChecklistForm& form) {
            QApplication::clipboard()->setText("1\tCash counted?\r\n\r\n2\tBank confirmed?\nNotes without code\n");
            app.ui.trigger(form, "acEPaste");
            GridDriver lines(form, "rst");
            ASSERT_EQ(TreeOf(*form.Lines.current()), "1=Cash counted? 2=Bank confirmed? =Notes without code");
            // Shift-drag "Notes" onto "Cash counted?": it becomes its child.
            lines.dragRow(3, lines, 1, DropPosition::On, Qt::ShiftModifier);
            ASSERT_TRUE(form.Lines.select(&form.Lines.current()->Step().Checklist()[0]));
            app.ui.type(form, "seWeightYes", "5");
            app.ui.type(form, "seWeightNo", "1");
            app.ui.trigger(form, "acEDefaultYes");
            lines.select("Code", "2");
            app.ui.trigger(form, "acEDefaultNo");
            // The default answer is marked in the lower right corner of the question: green for Yes, red for No.
            const auto mark = [&](const QString& code) {
                const CellStyle look = lines.style(lines.rowOf("Code", code), "Name");
                return look.cornerMark.isValid() && look.cornerMarkAt == Qt::BottomRightCorner ? look.cornerMark.name()
                                                                                               : QString();
            };
            EXPECT_EQ(mark("1"), QColor(Qt::darkGreen).name());
            EXPECT_EQ(mark("2"), QColor(Qt::red).name());
            EXPECT_EQ(mark(""), "");
            app.ui.screenshot(form, "checklist_editor");
            app.ui.trigger(form, "acSave");
        });
        EXPECT_TRUE(item.Edit());
    }
    const auto method = reread();
    EXPECT_EQ(TreeOf(checklist(*method).Checklist()), "1=Cash counted?[5/1](=Notes without code) 2=Bank confirmed?");
}

TEST_F(Checklists, ADoubleClickEditsAQuestionsTextOrCodeInTheTextDialogButNotTheRoots)
{
    {
        const auto method = reread();
        TAuditStructChecklist& item = checklist(*method);
        app.ui.expectDialog<TAuditStructChecklistForm>([this](TAuditStructChecklistForm& form) {
            QApplication::clipboard()->setText("1\tCash counted?\n");
            app.ui.trigger(form, "acEPaste");
            GridDriver lines(form, "rst");
            // The root is the checklist itself: no dialog.
            lines.doubleClick(0, "Name");
            app.ui.expectDialog<TVelDialogEditText>([this](TVelDialogEditText& dialog) {
                EXPECT_EQ(dialog.windowTitle(), "UID: -1");
                app.ui.type(dialog, "meContent", "Cash counted at year end?");
                app.ui.trigger(dialog, "acSave");
            });
            lines.doubleClick(1, "Name");
            app.ui.verify();
            app.ui.expectDialog<TVelDialogEditText>([this](TVelDialogEditText& dialog) {
                app.ui.type(dialog, "meContent", "C1");
                app.ui.trigger(dialog, "acSave");
            });
            lines.doubleClick(1, "Code");
            app.ui.verify();
            EXPECT_EQ(lines.rows({"Name", "Code"}).mid(1), QStringList{"  Cash counted at year end?|C1"});
            app.ui.trigger(form, "acSave");
        });
        EXPECT_TRUE(item.Edit());
    }
    const auto method = reread();
    EXPECT_EQ(TreeOf(checklist(*method).Checklist()), "C1=Cash counted at year end?");
}

TEST_F(Checklists, CancelledEditsWriteNothing)
{
    const auto method = reread();
    TAuditStructChecklist& item = checklist(*method);
    app.ui.expectDialog<TAuditStructChecklistForm>([this](TAuditStructChecklistForm& form) {
        form.PasteLines(form.Lines.current()->Step().Checklist(), "Never stored");
        app.ui.trigger(form, "acCancel");
    });
    EXPECT_FALSE(item.Edit());
    EXPECT_EQ(db.scalar("select count(*) from IT_CHECKLIST_ITEMS where ITEM_NAME = 'Never stored'"), 0);
}

} // namespace
} // namespace quenley::test

namespace quenley::test {
namespace {

TEST_F(Checklists, ANewChecklistOfTheStructureEditorIsStoredOnlyWhenSaved)
{
    auto& library = app.open<TAuditStructMethodsForm>("acAuditStructures");
    GridDriver(library, "dgMethods").select("STRUCTURE_NAME", "Financial statement audit");
    app.ui.trigger(library, "acEditMethod");
    auto* form = TFormUtils::FindForm<TAuditStructStepsForm>();
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->Steps.select(&sectionWithCode(form->Method(), "C")));

    app.ui.expectDialog<TAuditStructChecklistForm>(
        [this](TAuditStructChecklistForm& editor) { app.ui.trigger(editor, "acCancel"); });
    app.ui.trigger(*form, "acItemNew" + QString(sitChecklist));
    app.ui.expectDialog<TAuditStructChecklistForm>([this](TAuditStructChecklistForm& editor) {
        app.ui.type(*editor.fraGeneral, "edName", "Going concern");
        editor.PasteLines(editor.Lines.current()->Step().Checklist(), "GC1\tIndicators reviewed?");
        app.ui.trigger(editor, "acSave");
    });
    app.ui.trigger(*form, "acItemNew" + QString(sitChecklist));

    EXPECT_EQ(db.rows("select ITEM_NAME from AUDIT_STEP_ITEMS where ITEM_TYPE = 'sitChecklist' order by ITEM_ID"),
              (QStringList{"Client acceptance", "Completion review", "Going concern"}));
    EXPECT_EQ(
        db.rows("select C.ITEM_NAME from IT_CHECKLIST_ITEMS C join AUDIT_STEP_ITEMS I on I.ITEM_ID = C.STEPITEM_ID"
                " where I.ITEM_NAME = 'Going concern' and C.PARENT_ID is not null"),
        QStringList{"Indicators reviewed?"});
}

// A question of an engagement that bears a review mark keeps what was reviewed, as the server does: its editor offers
// neither its deletion nor that of the question above it, and shows its weights and settings locked, while an open
// question stays the member's to change.
TEST_F(Checklists, AReviewedQuestionOfAnEngagementIsNeitherDeletedNorChangedInItsEditor)
{
    {
        const auto method = reread();
        TAuditStructChecklist& item = checklist(*method);
        TAuditStructChecklistItem& heading = item.Checklist().Add();
        heading.Name = "Heading";
        heading.Add().Name = "Reviewed";
        item.Checklist().Add().Name = "Open";
        item.Save();
    }
    const qint64 auditID = addBareEngagement(db, methodID);
    db.execute("update AD_IT_CHECKLIST_ITEMS set CHECKED = 1, CHECKED_ON = current_timestamp where AUDIT_ID = :ID and "
               "ITEM_ID = (select ITEM_ID from AS_IT_CHECKLIST_ITEMS where AUDIT_ID = :ID and ITEM_NAME = 'Reviewed')",
               {{"ID", auditID}});
    const auto engagement = TAuditStructMethods::GetEngagementMethod(auditID);
    TAuditStructChecklist& item = checklist(*engagement);
    QStringList offered;
    app.ui.expectDialog<TAuditStructChecklistForm>([&](TAuditStructChecklistForm& form) {
        GridDriver lines(form, "rst");
        const auto look = [&](const QString& name) {
            lines.click(lines.rowOf("Name", name), "Name");
            Action::updateAll();
            offered << QString("%1 delete:%2 weight:%3 text:%4")
                           .arg(form.Lines.current()->Name)
                           .arg(UiDriver::isEnabled(form, "acEDelete"))
                           .arg(!form.seWeightYes.isLocked())
                           .arg(!form.meElementDescription.isLocked());
        };
        for (const char* name : {"Heading", "Reviewed", "Open"})
            look(name);
        // Nor does a double click open its text in the text dialog, which would fail the test as unexpected.
        lines.doubleClick(lines.rowOf("Name", "Reviewed"), "Name");
        app.ui.trigger(form, "acCancel");
    });
    item.Edit();
    app.ui.verify();
    EXPECT_EQ(offered, (QStringList{"Heading delete:0 weight:1 text:1", "Reviewed delete:0 weight:0 text:0",
                                    "Open delete:1 weight:1 text:1"}));
}

} // namespace
} // namespace quenley::test
