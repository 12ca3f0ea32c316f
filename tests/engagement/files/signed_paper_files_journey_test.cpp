#include "engagement/files/attachments_form.h"
#include "files_fixture.h"
#include "ui/editors/text/text_forms.h"
#include "ui/settings/vel_properties.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QUrl>

namespace quenley::test {

namespace {

/// Anna attaches a file to B11 and completes the paper; Ben, with full access but no controller, and Carol, who may
/// only read, then come to its files through the attachments window, each from a login of their own.
class SignedPaperFilesJourney : public FilesFixture
{
protected:
    SignedPaperFilesJourney()
    {
        carol = services.addUser("CAROL", {{"Audits", aclWrite}});
        const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", auditID}});
        db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)", {{"A", auditID}, {"E", carol}});
        db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 2, 0, 1)",
                   {{"ID", root}, {"A", auditID}, {"E", carol}});
        VelProperties->ViewerSettings.UseInternalViewers = true;
    }

    /// Anna's file, attached through the window.
    void annaAttachesTheMinutes()
    {
        const QString minutes = writeFile("minutes.txt", "The board met");
        services.restart("ANNA");
        ui.expectDialog<TAuditDataAttachmentsForm>([&](TAuditDataAttachmentsForm& form) {
            ui.expectFiles({minutes});
            ui.trigger(form.Frame(), "acFAddFile");
            ui.trigger(form, "acClose");
        });
        filesOfB11().Edit();
    }

    /// Completes B11 as Anna from a computer of her own: the server stamps her.
    void annaCompletesB11()
    {
        Connection asAnna(db.options("ANNA"));
        asAnna.defaultTransaction().execute(
            Sql{"update VIEW_USER_AD_AUDIT_STEP_ITEMS set COMPLETED = 1 where ITEM_ID = :I and AUDIT_ID = :A"},
            {{"I", paperID}, {"A", auditID}});
        asAnna.defaultTransaction().commit();
    }

    static void focusFirst(TAuditDataFrameFiles& frame)
    {
        ASSERT_GT(frame.Tree().topLevelItemCount(), 0);
        frame.Tree().setCurrentItem(frame.Tree().topLevelItem(0));
    }

    /// "view, delete" as the window offers them on its first file.
    static std::string offered(TAuditDataFrameFiles& frame)
    {
        focusFirst(frame);
        Action::updateAll();
        return std::string(frame.acFView.isEnabled() ? "view" : "-") + ", " +
               (frame.acFRemove.isEnabled() ? "delete" : "-");
    }

    qint64 carol = -1;
};

TEST_F(SignedPaperFilesJourney, AnotherMemberIsRefusedDeletingAFileOfAPaperThatWasCompletedAndAReaderOnlyViewsIt)
{
    annaAttachesTheMinutes();

    // Ben has the window open when Anna completes the paper: his deletion reaches the server, which refuses it.
    services.restart("BEN");
    ui.expectDialog<TAuditDataAttachmentsForm>([&](TAuditDataAttachmentsForm& form) {
        TAuditDataFrameFiles& frame = form.Frame();
        EXPECT_EQ(offered(frame), "view, delete");
        annaCompletesB11();
        ui.expectMessage("Remove minutes.txt  from attached files' list?", "Yes");
        ui.expectError("NoPermissions");
        ui.trigger(frame, "acFRemove");
        EXPECT_EQ(frame.Tree().topLevelItemCount(), 1) << "the file is still listed";
        ui.trigger(form, "acClose");
    });
    filesOfB11().Edit();
    EXPECT_EQ(storedFiles(), QStringList{"minutes.txt|0|1|ANNA"});

    // Opened again, the window offers him the file to view only.
    services.restart("BEN");
    ui.expectDialog<TAuditDataAttachmentsForm>([&](TAuditDataAttachmentsForm& form) {
        EXPECT_EQ(offered(form.Frame()), "view, -");
        ui.trigger(form, "acClose");
    });
    filesOfB11().Edit();

    // Carol reads the file and is offered nothing else.
    services.restart("CAROL");
    ui.expectDialog<TAuditDataAttachmentsForm>([&](TAuditDataAttachmentsForm& form) {
        TAuditDataFrameFiles& frame = form.Frame();
        EXPECT_EQ(offered(frame), "view, -");
        EXPECT_FALSE(frame.acFAddFile.isEnabled());
        // Nor is Ctrl+V, which would attach what the clipboard holds: off, it asks nothing and attaches nothing.
        auto* clipboard = new QMimeData;
        clipboard->setUrls({QUrl::fromLocalFile(writeFile("notes.txt", "Mine"))});
        QApplication::clipboard()->setMimeData(clipboard);
        EXPECT_FALSE(frame.acPaste.isEnabled());
        frame.Tree().setFocus();
        ui.press(frame, "Ctrl+V");
        EXPECT_EQ(frame.Tree().topLevelItemCount(), 1);
        ui.expectDialog<TVelEditorsTextForm>([&](QWidget& viewer) {
            auto& memo = UiDriver::find<QPlainTextEdit>(viewer, "meEdit");
            EXPECT_TRUE(memo.isReadOnly());
            EXPECT_EQ(memo.toPlainText(), "The board met");
            ui.trigger(viewer, "acClose");
        });
        ui.trigger(frame, "acFView");
        ui.trigger(form, "acClose");
    });
    filesOfB11().Edit();
    EXPECT_EQ(storedFiles(), QStringList{"minutes.txt|0|1|ANNA"});
}

} // namespace
} // namespace quenley::test
