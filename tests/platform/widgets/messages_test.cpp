/*
 * Runs the calls that show messages, put questions and ask for text, files or folders, and checks
 * what each returns for a given response. Such a call returns only once its dialog is closed, so a
 * test first tells a UiDriver what to expect and how to respond, then makes the call. Where a
 * dialog itself has to be examined, the response is a function that runs while it is open and must
 * close it. The last test turns to the driver itself, since the others rely on it to report
 * dialogs that were not expected or never came.
 */
#include "platform/system/files.h"
#include "platform/widgets/messages.h"
#include "support/ui/look_checks.h"
#include "support/ui/ui_driver.h"

#include <QDeadlineTimer>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTreeView>

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace quenley::test {
namespace {

TEST(Messages, EscapeGivesTheHarmlessAnswerAndMarkupStaysText)
{
    UiDriver ui;
    const auto escape = [&](QMessageBox& box) {
        // As plain text, the "<b>all</b>" of the first question is shown with its tags instead of
        // turning bold.
        EXPECT_EQ(box.textFormat(), Qt::PlainText);
        ui.screenshot(box, "widgets/message");
        ui.press(box, "Esc");
    };
    ui.expectDialog<QMessageBox>(escape);
    EXPECT_FALSE(confirm("Delete <b>all</b>?"));
    ui.expectDialog<QMessageBox>(escape);
    // Escape has to give Cancel here, not No: the caller can then tell a user who backs out from
    // one who gives up the changes.
    EXPECT_EQ(ask("The engagement was changed. Save the changes?"), Answer::Cancel);
    ui.expectMessage("Save?", "No");
    EXPECT_EQ(ask("Save?"), Answer::No);
    ui.expectMessage("Which?", "Second");
    // The result is the button's position counted from 0, so "Second" gives 1. The ampersand marks
    // the shortcut key and is left out of the name that the driver looks for.
    EXPECT_EQ(askWithButtons("Which?", {"First", "&Second", "Neither"}), 1);
}

// The window's frame sets the title in bold beside its icon and its buttons, and a box sized for "Done" cut it short;
// the room first given for the title then cut every text longer than the title short instead.
TEST(Messages, AMessageShowsItsWholeTextAndLeavesRoomForItsTitle)
{
    UiDriver ui;
    // The lengths matter: "Done" lets the title decide the width, while the last text has to stay
    // whole although it is far longer than the title.
    const QString texts[] = {"Done", "Check the VAT number in the VIES register?",
                             "The engagement cannot be completed while some of its working papers are neither "
                             "completed nor checked, and while findings without a response wait for the client."};
    for (const QString& text : texts) {
        ui.expectDialog<QMessageBox>([&](QMessageBox& box) {
            QFont bold = box.font();
            bold.setBold(true);
            EXPECT_GE(box.width(), QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + 130) << box.width();
            EXPECT_THAT(lookFaults(box), testing::IsEmpty()) << qPrintable(text);
            ui.press(box, "Esc");
        });
        showInformation(text);
    }
}

TEST(Messages, AnEmptyInputDiffersFromACancelledOne)
{
    UiDriver ui;
    ui.expectInput("");
    // Qt treats a null and an empty string as equal, so only the optional tells the two outcomes
    // apart: an emptied name arrives as a value, a cancelled input as nullopt.
    EXPECT_EQ(askText("Rename", "Name", "old"), QString(""));
    ui.expectInput(std::nullopt);
    EXPECT_EQ(askText("Rename", "Name", "old"), std::nullopt);
}

TEST(Messages, TheOverwriteQuestionIsAboutTheFileWithTheChosenFiltersExtension)
{
    UiDriver ui;
    const QTemporaryDir folder;
    replaceFile(folder.filePath("list.csv"), "old");
    int filter = 0;
    const FileRequest request{
        .filter = "Text (*.txt)|*.txt|Table (*.csv)|*.csv;*.tsv", .extension = "txt", .filterIndex = &filter};

    // With the first filter "list" becomes "list.txt", which does not exist, so no question is
    // expected although "list.csv" lies beside it.
    ui.expectFile(folder.filePath("list"));
    EXPECT_EQ(askSaveFile(request), folder.filePath("list.txt"));

    // The second filter makes the same name "list.csv", from the first of its two patterns. That
    // file exists, so the question comes, and No gives the empty string, as a cancelled dialog
    // does.
    ui.expectFile(folder.filePath("list"), "Table");
    ui.expectMessage("list.csv already exists", "No");
    EXPECT_EQ(askSaveFile(request), "");

    ui.expectFile(folder.filePath("list"), "Table");
    ui.expectMessage("list.csv already exists", "Yes");
    EXPECT_EQ(askSaveFile(request), folder.filePath("list.csv"));
    EXPECT_EQ(filter, 1);
}

TEST(Messages, FilesAndFoldersCanBeChosen)
{
    UiDriver ui;
    const QTemporaryDir folder;
    const QStringList files{folder.filePath("a.txt"), folder.filePath("b.txt")};
    for (const QString& file : files)
        replaceFile(file, "x");
    ui.expectFiles(files);
    EXPECT_EQ(askOpenFiles(), files);
    ui.expectFile(folder.path());
    EXPECT_EQ(askFolder(), folder.path());
}

// Where the desktop offers no dialog of its own, the program's shows the size, type and date of each file whole, the
// name taking the room that is left.
TEST(Messages, TheFileDialogShowsEachFilesSizeTypeAndDateWhole)
{
    UiDriver ui;
    const QTemporaryDir folder;
    replaceFile(folder.filePath("Customer confirmation.txt"), "x");
    ui.expectDialog<QFileDialog>([&](QFileDialog& dialog) {
        auto& view = UiDriver::find<QTreeView>(dialog, "treeView");
        // Qt's file model reads a folder in the background, so the row appears only after events
        // have been handled. The wait ends after five seconds at the latest, and the row count is
        // then checked before any cell is measured.
        for (QDeadlineTimer patience(5'000); view.model()->rowCount(view.rootIndex()) == 0 && !patience.hasExpired();)
            UiDriver::settle();
        ASSERT_EQ(view.model()->rowCount(view.rootIndex()), 1);
        UiDriver::settle();
        QStyleOptionViewItem option;
        option.initFrom(view.viewport());
        // Column 0, the name, is left out because it may be cut to make room for the others. The
        // width each other cell needs comes from its own delegate, with the view's font.
        for (int column = 1; column < view.header()->count(); ++column) {
            const QModelIndex cell = view.model()->index(0, column, view.rootIndex());
            EXPECT_GE(view.columnWidth(column), view.itemDelegateForIndex(cell)->sizeHint(option, cell).width())
                << cell.data().toString().toStdString() << " is cut";
        }
        dialog.reject();
    });
    EXPECT_EQ(askOpenFile({.fileName = folder.path()}), "");
}

TEST(Driver, FailsOnWhatItDidNotExpectAndOnWhatDidNotHappen)
{
    // Each entry pairs a misuse with words that the resulting failure must contain.
    const std::pair<std::function<void(UiDriver&)>, const char*> faults[] = {
        {[](UiDriver&) { showError("Surprise"); }, "Surprise"},
        {[](UiDriver& ui) { ui.expectMessage("One"), showError("Another"); }, "not the expected one"},
        {[](UiDriver& ui) { ui.expectMessage("Never"); }, "did not open"},
        {[](UiDriver&) { guard([] { throw Error("Lost"); }); }, "Unexpected error: Lost"},
        {[](UiDriver&) { qWarning("Odd"); }, "Qt warning: Odd"}};
    for (const auto& fault : faults) {
        // The macro wants exactly one failure, so a wrong message must not also be reported as one
        // that never opened. The driver lives inside the statement because "did not open" can be
        // known only when it is destroyed, which has to happen while failures are still being
        // caught.
        EXPECT_NONFATAL_FAILURE(
            {
                UiDriver ui;
                fault.first(ui);
            },
            fault.second);
    }
}

} // namespace
} // namespace quenley::test
