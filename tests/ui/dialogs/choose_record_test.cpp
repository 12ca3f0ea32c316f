/*
 * Runs the record chooser over a small data set of units and checks which record is current
 * afterwards and what became of an edit. Each test passes choose() a script for the dialog; the
 * dialog works directly on the shared data set, so its cursor and edits are still there to compare
 * after the call.
 */
#include "support/services/test_services.h"
#include "ui/dialogs/choice_dialogs.h"

namespace quenley {
namespace {

struct ChooseRecord : testing::Test
{
    ChooseRecord()
    {
        units.createTable(
            {Field{"NAME", "Name", FieldType::String}.required(), Field{"CODE", "Code", FieldType::String}});
        // The code is the first letter of the name: "Hour" gets "H" and "Day" gets "D".
        for (const char* name : {"Hour", "Day"})
            units.append({{"NAME", name}, {"CODE", QString(name[0])}});
        // Puts the cursor on Hour, the starting point the tests count on.
        units.first();
    }

    bool choose(bool readOnly, std::function<void(QWidget&)> work)
    {
        ui.expectDialog<TVelDialogChooseRecord>(std::move(work));
        return VelServices->GetDialogs().ChooseRecord(units, {.ReadOnly = readOnly});
    }

    void rename(QWidget& dialog, const QString& name)
    {
        // These four chords are as many as one key sequence can hold, so the name is typed
        // separately.
        ui.press(dialog, "Ctrl+F2, F2, Ctrl+A, Backspace");
        ui.typeKeys(dialog, name);
    }

    test::TestServices services;
    test::UiDriver& ui = services.ui;
    DataSet units;
};

TEST_F(ChooseRecord, EnterChoosesTheCurrentRecordAndEscapeNone)
{
    EXPECT_TRUE(choose(true, [&](QWidget& dialog) {
        EXPECT_FALSE(ui.isShown(dialog, "acEditMode"));
        ui.press(dialog, "Ctrl+F2, Down, Return");
    }));
    EXPECT_EQ(units["NAME"], "Day");
    EXPECT_FALSE(choose(true, [&](QWidget& dialog) { ui.press(dialog, "Esc"); }));
}

TEST_F(ChooseRecord, CancelDropsAnEditAndClosingTheWindowPostsIt)
{
    EXPECT_FALSE(choose(false, [&](QWidget& dialog) {
        rename(dialog, "Minute");
        ui.screenshot(dialog, "choose_record");
        ui.click(dialog, "Cancel");
    }));
    EXPECT_EQ(units["NAME"], "Hour");

    EXPECT_FALSE(choose(false, [&](QWidget& dialog) {
        rename(dialog, "Minute");
        dialog.close();
    }));
    // Closing the window chooses nothing, yet the edit is kept.
    EXPECT_EQ(units["NAME"], "Minute");
    EXPECT_FALSE(units.isEditing());
}

TEST_F(ChooseRecord, ARecordThatCannotBePostedKeepsTheDialogOpen)
{
    EXPECT_TRUE(choose(false, [&](QWidget& dialog) {
        rename(dialog, "");
        ui.expectError("Name");
        ui.press(dialog, "F5");
        ASSERT_TRUE(dialog.isVisible());
        // The refused record is still being edited, so a name set in the data set lets the second
        // F5 succeed.
        units.set("NAME", "Week");
        ui.press(dialog, "F5");
    }));
    EXPECT_EQ(units["NAME"], "Week");
}

} // namespace
} // namespace quenley
