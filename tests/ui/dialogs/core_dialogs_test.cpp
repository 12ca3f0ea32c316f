/*
 * Drives the general dialogs through the services that open them and compares what the caller gets
 * back with what the user did. Expected dialogs and messages are lined up before the step that
 * raises them, and nested ones are lined up inside the script of the outer dialog. Most cases pair
 * an accepted change with one given up, to show that the caller's value changes only in the first.
 * The password test builds its own services, because it needs a server and a restart as another
 * user.
 */
#include "core/database/db_connection.h"
#include "platform/widgets/theme/theme.h"
#include "support/services/test_services.h"
#include "ui/dialogs/about_box.h"
#include "ui/dialogs/choice_dialogs.h"
#include "ui/dialogs/edit_text_dialog.h"
#include "ui/dialogs/gui_form.h"
#include "ui/dialogs/set_password_dialog.h"
#include "ui/dialogs/user_details_form.h"
#include "ui/settings/vel_properties.h"
#include "ui/templates/base/form_utils.h"

namespace quenley {
namespace {

using test::TestServices;

class CoreDialogs : public testing::Test
{
protected:
    TestServices services;
    test::UiDriver& ui = services.ui;
    IVelCoreDialogs& dialogs = VelServices->GetDialogs();
};

TEST_F(CoreDialogs, AChoiceFromTheSortedListIsTheCallersIndex)
{
    ui.expectDialog<TVelChFromListDlg>([&](QWidget& dialog) {
        ui.screenshot(dialog, "choose_from_list");
        // Choosing with nothing selected brings this message and leaves the dialog open for a
        // second try.
        ui.expectMessage("No item selected.");
        ui.trigger(dialog, "acChoose");
        ui.find<QListWidget>(dialog).setCurrentRow(0);
        ui.trigger(dialog, "acChoose");
    });
    // The dialog shows Cash, Payroll, Sales. Its row 0 is Cash, which stands at index 2 in the
    // caller's list.
    EXPECT_EQ(dialogs.ChooseFromList({"Sales", "Payroll", "Cash"}, "Which sheet holds the data?"), 2);

    // A single entry is offered in a message instead of a list, and cancelling it gives -1.
    ui.expectMessage("Select...", "Cancel");
    EXPECT_EQ(dialogs.ChooseFromList({"Sales"}, {}), -1);
}

TEST_F(CoreDialogs, ADateChangesOnlyWithSelect)
{
    QDate date(2026, 1, 31);
    for (const QString button : {"Cancel", "Select"}) {
        // On the second pass this checks that "Cancel" left the caller's date alone.
        EXPECT_EQ(date, QDate(2026, 1, 31));
        ui.expectDialog<TVelDialogChooseDate>([&](QWidget& dialog) {
            ui.screenshot(dialog, "choose_date");
            ui.type(dialog, "dpDate", "2026-02-28");
            ui.click(dialog, button);
        });
        EXPECT_EQ(dialogs.ChooseDate(date, "Completed on"), button == "Select");
    }
    EXPECT_EQ(date, QDate(2026, 2, 28));
}

TEST_F(CoreDialogs, TextIsTakenBackOnlyWhenSavedAndEditable)
{
    QStringList lines{"old"};
    ui.expectDialog<TVelDialogEditText>([&](QWidget& dialog) {
        ui.type(dialog, "meContent", "one\ntwo and more");
        ui.screenshot(dialog, "edit_text");
        ui.trigger(dialog, "acWordWrap");
        ui.trigger(dialog, "acSave");
    });
    // The limit counts the line break: "one", the break and "two" make 7 characters, so " and
    // more" is cut off.
    EXPECT_TRUE(dialogs.EditStrings(lines, {.Length = 7}));
    EXPECT_EQ(lines, QStringList({"one", "two"}));

    QString text = "kept";
    ui.expectDialog<TVelDialogEditText>([&](TVelDialogEditText& dialog) {
        EXPECT_FALSE(ui.isShown(dialog, "acSave"));
        // Only shown, the text has nothing to cancel.
        EXPECT_FALSE(ui.isShown(dialog, "acCancel"));
        EXPECT_TRUE(ui.isShown(dialog, "acClose"));
        EXPECT_EQ(ui.find<QPlainTextEdit>(dialog).lineWrapMode(), QPlainTextEdit::NoWrap);
        // Even closed with mrOk, a read-only text is reported as not changed.
        dialog.Close(mrOk);
    });
    EXPECT_FALSE(dialogs.EditText(text, {.ReadOnly = true}));
}

// Closed by its close button, the dialog asks about what was typed; Cancel gives it up at once.
TEST_F(CoreDialogs, ATextClosedWithChangesAsksAndLosesNothing)
{
    // Each case gives the way of closing, the answer to the question, the expected result and the
    // text the caller then holds.
    const std::tuple<QString, QString, bool, QString> cases[] = {
        {"close", "Yes", true, "Agreed with the board"},
        {"close", "No", false, "Agreed"},
        {"acCancel", "", false, "Agreed"},
    };
    for (const auto& [how, answer, taken, stored] : cases) {
        QString text = "Agreed";
        ui.expectDialog<TVelDialogEditText>([&](QWidget& dialog) {
            // The typed words must follow "Agreed", so the cursor is moved to its end first.
            ui.find<QPlainTextEdit>(dialog).moveCursor(QTextCursor::End);
            ui.typeKeys(dialog, " with the board");
            if (how == "acCancel") {
                ui.trigger(dialog, how);
                return;
            }
            // The first answer, "Cancel", must keep the dialog open with its changes; the second
            // one decides the result.
            ui.expectMessage("Save changes?", "Cancel");
            dialog.close();
            EXPECT_TRUE(dialog.isVisible());
            ui.expectMessage("Save changes?", answer);
            dialog.close();
        });
        EXPECT_EQ(dialogs.EditText(text, {}), taken) << qPrintable(how + " " + answer);
        EXPECT_EQ(text, stored) << qPrintable(how + " " + answer);
    }
    QString text = "Agreed";
    // Without changes no question is lined up, and closing simply gives false.
    ui.expectDialog<TVelDialogEditText>([&](QWidget& dialog) { dialog.close(); });
    EXPECT_FALSE(dialogs.EditText(text, {}));
}

TEST_F(CoreDialogs, AnotherPaletteShowsAtOnce)
{
    ui.expectDialog<TVelGUIForm>([&](QWidget& form) {
        ui.screenshot(form, "user_interface");
        ui.type(form, "cbPalette", "Dark");
        ui.trigger(form, "acSave");
    });
    TInstance<TVelGUIForm>(VelProperties->GUI).ShowModal();

    // Checks both the theme in use and the stored setting, as either could change without the
    // other.
    EXPECT_TRUE(Theme::instance().isDark());
    EXPECT_EQ(VelProperties->GUI.Theme.SkinPaletteName(), "Dark");
}

TEST_F(CoreDialogs, TheAboutBoxNamesTheComponentsAndGoesWhenClosed)
{
    ui.expectDialog<TTemplateAboutBox>([&](QWidget& box) {
        ui.click(box, "Licenses");
        EXPECT_TRUE(ui.find<QTextEdit>(box).toPlainText().contains("Firebird"));
        ui.screenshot(box, "about_licenses");
        ui.trigger(box, "acClose");
    });
    dialogs.About();

    // The closed box must also be gone from the list of open forms, not merely hidden.
    EXPECT_TRUE(TFormUtils::Forms().isEmpty());
}

TEST(UserDetails, ANewPasswordIsStoredAsTypedAndServesTheNextReconnection)
{
    TestServices services(TestServices::Server);
    test::UiDriver& ui = services.ui;
    services.addUser("ANNA");
    services.restart("ANNA");

    ui.expectDialog<TVelACLFormUserDetails>([&](QWidget& form) {
        EXPECT_EQ(ui.text(form, "edAccount"), "ANNA");
        ui.screenshot(form, "user_details");
        ui.expectDialog<TVelDialogSetPassword>([&](QWidget& dialog) {
            // Both refusals leave the dialog open, so one script can go on from the empty password
            // to the mismatch and then to the accepted pair.
            ui.expectError("No password entered.");
            ui.trigger(dialog, "acOk");
            // The quote in the password would break a statement into which it was pasted without
            // escaping.
            ui.type(dialog, "edPass", "a'b");
            ui.expectError("Passwords do not match.");
            ui.trigger(dialog, "acOk");
            ui.type(dialog, "edCheck", "a'b");
            ui.screenshot(dialog, "change_password");
            ui.trigger(dialog, "acOk");
        });
        ui.trigger(form, "acChangePassword");
        ui.trigger(form, "acClose");
    });
    VelServices->GetDialogs().ShowUserDetails();

    ConnectionOptions options = services.database().options("ANNA");
    // The options must fail until they carry the new password, which shows that the server really
    // changed it.
    EXPECT_THROW(Connection{options}, Error);
    options.password = "a'b";
    EXPECT_NO_THROW(Connection{options});
    // The running application has to reconnect by itself, so it must have taken over the new
    // password too.
    EXPECT_NO_THROW(VelDM->RestartDatabase());
}

} // namespace
} // namespace quenley
