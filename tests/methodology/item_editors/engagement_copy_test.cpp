#include "content_fixture.h"

#include "methodology/item_editors/file_items/document_forms.h"
#include "methodology/item_editors/file_items/file_form.h"
#include "methodology/item_editors/file_items/file_item.h"
#include "methodology/item_editors/lead_schedule/lead_schedule_form.h"
#include "methodology/item_editors/lead_schedule/lead_schedule_item.h"
#include "methodology/item_editors/link_items/link_item.h"
#include "methodology/model/item_kinds.h"
#include "platform/widgets/actions/action.h"
#include "support/grid/grid_driver.h"

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// The copy of a methodology in an engagement, edited by a member of its team under her own login.
class EngagementItems : public testing::Test
{
protected:
    EngagementItems()
    {
        const auto method = TAuditStructMethods::GetMethod(methodID);
        auto& file = dynamic_cast<TAuditStructFile&>(
            addSampleItem(sectionWithCode(*method, "C"), sitFile, "F1", "Representation letter"));
        file.Load();
        file.LoadFromFile(write("letter.docx", "methodology's letter"));
        file.SetFileName("letter.docx");
        file.Save();
        auto& link =
            dynamic_cast<TAuditStructLink&>(addSampleItem(sectionWithCode(*method, "C"), sitLink, "L1", "Act"));
        link.Load();
        link.SetURL("https://example.com/act");
        link.Save();
        insertRow(db, "AUDIT_ACCOUNT_ITEMS", {{"STEP_ID", methodID}, {"ITEM_SHIF", "10"}, {"ITEM_NAME", "Cash"}},
                  "ITEM_ID");
        auditID = addBareEngagement(db, methodID, {{"AUDIT_TEAM_LEADER", anna}});
        app.restart("ANNA");
    }

    QString write(const QString& name, const QByteArray& content) const
    {
        const QString path = folder.filePath(name);
        replaceFile(path, content);
        return path;
    }

    QString unpacked(const QString& sql) const
    {
        const Value data = db.scalar(sql, {{"AUDIT_ID", auditID}});
        return data.isNull() ? "<null>" : QString::fromUtf8(DecompressStream(data.toBytes()));
    }

    template <class Item>
    Item& paper(TAuditMethod& method, const QString& code) const
    {
        return dynamic_cast<Item&>(itemWithCode(method, code));
    }

    TestApp app{TestServices::Server};
    TestDatabase& db = app.database();
    QTemporaryDir folder;
    qint64 methodID = addSampleMethodology();
    const qint64 anna = app.addUser("ANNA", {{"Audits", aclWrite}, {"AuditMethods", aclWrite}});
    qint64 auditID = -1;
};

TEST_F(EngagementItems, ChangeOnlyTheEngagementsCopyAndNotOnceItIsCompleted)
{
    const QString edited = write("edited.docx", "engagement's letter");
    const auto method = TAuditStructMethods::GetEngagementMethod(auditID);
    auto& file = paper<TAuditStructFile>(*method, "F1");
    app.ui.expectDialog<TAuditStructFilesForm>([&](TAuditStructFilesForm& form) {
        app.ui.expectFile(edited);
        app.ui.trigger(form, "acFileLoad");
        app.ui.trigger(form, "acSave");
    });
    EXPECT_TRUE(file.Edit());
    app.ui.verify();
    auto& link = paper<TAuditStructLink>(*method, "L1");
    link.Load();
    link.SetURL("https://example.com/other");
    link.Save();
    auto& schedule = paper<TAuditStructLeadSchedule>(*method, "B12");
    app.ui.expectDialog<TAuditStructLeadScheduleForm>([&](TAuditStructLeadScheduleForm& form) {
        GridDriver lines(form, "dgFSItems");
        lines.clickCheckBox(lines.rowOf("FSITEM_CODE", "10"), "IS_SELECTED");
        app.ui.trigger(form, "acSave");
    });
    EXPECT_TRUE(schedule.Edit());
    app.ui.verify();

    EXPECT_EQ(unpacked("select FILE_DATA from AS_IT_FILE_DETAILS where AUDIT_ID = :AUDIT_ID"), "engagement's letter");
    EXPECT_EQ(unpacked("select FILE_DATA from IT_FILE_DETAILS"), "methodology's letter");
    EXPECT_EQ(db.rows("select LINK_URL from AS_IT_LINK_DETAILS"), QStringList({"https://example.com/other"}));
    EXPECT_EQ(db.rows("select LINK_URL from IT_LINK_DETAILS"), QStringList({"https://example.com/act"}));
    EXPECT_EQ(db.scalar("select count(*) from AS_IT_LEADSCHEDULE_FSITEMS"), 1);
    EXPECT_EQ(db.scalar("select count(*) from IT_LEADSCHEDULE_FSITEMS"), 0);

    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date");
    app.ui.expectDialog<TAuditStructFilesForm>([&](TAuditStructFilesForm& form) {
        app.ui.expectFile(write("late.docx", "too late"));
        app.ui.trigger(form, "acFileLoad");
        app.ui.expectError("AuditIsCompleted");
        app.ui.trigger(form, "acSave");
        EXPECT_TRUE(form.isVisible()) << "the window stays with its edits";
        app.ui.trigger(form, "acCancel");
    });
    EXPECT_FALSE(file.Edit());
    app.ui.verify();
    EXPECT_THAT(errorOf([&] {
                    link.Load();
                    link.SetURL("https://example.com/late");
                    link.Save();
                }),
                HasSubstr("AuditIsCompleted"));
    EXPECT_EQ(unpacked("select FILE_DATA from AS_IT_FILE_DETAILS where AUDIT_ID = :AUDIT_ID"), "engagement's letter");
    EXPECT_EQ(db.rows("select LINK_URL from AS_IT_LINK_DETAILS"), QStringList({"https://example.com/other"}));
}

// A paper that bears a review mark keeps the approach that was reviewed: its editor only shows it, whether it is opened
// from the engagement's structure or on its own from the engagement's window, while the next paper stays open to her.
TEST_F(EngagementItems, ACheckedPapersEditorOnlyShowsItsApproach)
{
    const Value link =
        db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :AUDIT_ID and ITEM_SHIF = 'L1'",
                  {{"AUDIT_ID", auditID}});
    db.execute("update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, CHECKED, CHECKED_ON, CHECKED_BY) "
               "values (:ITEM_ID, :AUDIT_ID, 1, current_timestamp, :BY) matching (ITEM_ID, AUDIT_ID)",
               {{"ITEM_ID", link}, {"AUDIT_ID", auditID}, {"BY", anna}});
    const auto saveOffered = [this](TBasicStepItem& item) {
        bool offered = false;
        app.ui.expectDialog([&](QWidget& form) {
            Action::updateAll();
            offered = UiDriver::isEnabled(form, "acSave");
            app.ui.trigger(form, "acCancel");
        });
        item.Edit();
        app.ui.verify();
        return offered;
    };
    const auto method = TAuditStructMethods::GetEngagementMethod(auditID);
    EXPECT_FALSE(saveOffered(paper<TAuditStructLink>(*method, "L1")));
    EXPECT_TRUE(saveOffered(paper<TAuditStructFile>(*method, "F1")));
    const std::unique_ptr<TBasicStepItem> alone =
        StepItemsFactory().CreateStructItem({auditID, -1, link.toInt64()}, sitLink);
    alone->Reload();
    EXPECT_FALSE(saveOffered(*alone));
}

// A reader of methodologies sees an item in its window with nothing to load or save; should a save be made all the
// same, the server refuses it.
TEST(MethodItemRights, AReaderOfMethodologiesSeesTheItemsButStoresNothing)
{
    TestApp app{TestServices::Server};
    const qint64 methodID = addSampleMethodology();
    app.addUser("BEN", {{"Methods", aclRead}});
    app.restart("BEN");
    QTemporaryDir folder;
    const QString path = folder.filePath("memo.txt");
    replaceFile(path, "memo");
    const auto method = TAuditStructMethods::GetMethod(methodID);
    auto& ageing = dynamic_cast<TAuditStructSpreadsheet&>(itemWithCode(*method, "B22"));
    app.ui.expectDialog<TAuditStructSpreadsheetForm>([&](TAuditStructSpreadsheetForm& form) {
        EXPECT_FALSE(UiDriver::isEnabled(form, "acFileLoad"));
        EXPECT_FALSE(UiDriver::isEnabled(form, "acSave"));
        app.ui.trigger(form, "acCancel");
    });
    EXPECT_FALSE(ageing.Edit());
    app.ui.verify();
    EXPECT_THAT(errorOf([&] {
                    ageing.Load();
                    ageing.LoadFromFile(path);
                    ageing.Save();
                }),
                HasSubstr("no permission"));
    ageing.Unload();
    EXPECT_EQ(app.database().scalar("select count(*) from IT_SPREADSHEET_DETAILS where SPREADSHEET_DATA is not null"),
              0);
}

} // namespace
} // namespace quenley::test
