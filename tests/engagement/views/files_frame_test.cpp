/*
 * Drives the attachments frame over a holder kept in memory, so that what a command did can be
 * read straight from the holder's vector. The fixture fills that holder with two files and shows
 * the frame, but leaves it without a holder: a test that needs rows calls SetFileHolder itself,
 * after setting the access level or adding files. Commands run through services.ui, and the answer
 * to a question or a file dialog is queued before the command that asks for it. Checks then
 * compare the holder's files with the rows and texts of the tree.
 */
#include "engagement/views/files_frame.h"
#include "platform/widgets/empty_text.h"
#include "platform/widgets/theme/theme.h"
#include "support/services/test_services.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUrl>

#include <gmock/gmock.h>

#include <memory>
#include <vector>

namespace quenley::test {
namespace {

/// Attachments in memory, as a holder's list keeps them.
class MemoryAttachment : public IAuditDataAttachment
{
public:
    // The flag is taken as given and Data stays empty, so a test can list a file that claims
    // stored data or one that has none yet.
    MemoryAttachment(QString name, bool hasFile) : Name(std::move(name)), HasFile(hasFile) {}

    QString GetFileName() const override { return Name; }
    void SetFileName(const QString& name) override { Name = name; }
    QString GetDescription() const override { return Description; }
    void SetDescription(const QString& description) override { Description = description; }
    bool GetPinned() const override { return Pinned; }
    void SetPinned(bool pinned) override { Pinned = pinned; }
    bool GetHasFile() const override { return HasFile; }
    void LoadFromFile(const QString& path) override
    {
        // A path that cannot be opened throws before Data or HasFile is touched, so the attachment
        // keeps its earlier state.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw Error("Cannot read " + path);
        Data = file.readAll();
        HasFile = true;
    }
    void SaveToFile(const QString& path) override
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw Error("Cannot write " + path);
        file.write(Data);
    }
    void OpenFile() override { ++Opened; }
    void EditFile() override {}

    QString Name, Description;
    QByteArray Data;
    bool Pinned = false, HasFile = false;
    int Opened = 0;
};

// Holder and list in one object: GetFileAttachments returns the holder itself. It owns the
// attachments through unique_ptr, so a reference handed out stays good while the vector grows and
// ends when that attachment is removed.
class MemoryHolder : public IAuditDataFileHolder, public IAuditDataAttachments
{
public:
    TAuditAccessLevel GetAccessPermissions() override { return Level; }
    IAuditDataAttachments& GetFileAttachments() override { return *this; }
    int GetCount() override { return int(Files.size()); }
    // An index out of range throws from at(); a negative one turns into a huge size_t and throws
    // as well.
    IAuditDataAttachment& GetItem(int index) override { return *Files.at(size_t(index)); }
    IAuditDataAttachment& New(qint64, const QString& fileName, const QString&, bool, bool) override
    {
        // Of the arguments only the file name is kept.
        return *Files.emplace_back(std::make_unique<MemoryAttachment>(fileName, false)); // data comes with LoadFromFile
    }
    IAuditDataAttachment& NewFromFile(const QString& path, const QString& fileName) override
    {
        // The file is read before it joins the list, so a failed read throws and leaves the list
        // as it was.
        auto attachment = std::make_unique<MemoryAttachment>(fileName, false);
        attachment->LoadFromFile(path);
        return *Files.emplace_back(std::move(attachment));
    }
    void RemoveItem(IAuditDataAttachment& attachment) override
    {
        // Matched by address, not by name, so of two files with the same name just the given one
        // goes. The attachment is destroyed here, and the caller's reference must not be used
        // afterwards.
        std::erase_if(Files, [&](const auto& file) { return file.get() == &attachment; });
    }
    bool Edit() override { return false; }
    void WriteXML(const xml::Element&) override {}
    void SaveArchiveFile(IAuditDataArchiveSettings&) override {}

    QStringList names() const
    {
        QStringList all;
        for (const auto& file : Files)
            all << file->Name;
        return all;
    }

    // Read anew at each GetAccessPermissions call, so a test may change it while the holder is in
    // use.
    TAuditAccessLevel Level = aalFull;
    std::vector<std::unique_ptr<MemoryAttachment>> Files;
};

// Starts each test with two stored files of full access: a plain name, and one that climbs out of
// its folder, which the saving test relies on. Tests address them as rows 0 and 1, so a file added
// later begins at row 2.
class FilesFrame : public testing::Test
{
protected:
    FilesFrame()
    {
        holder.Files.push_back(std::make_unique<MemoryAttachment>("letter.txt", true));
        holder.Files.back()->Data = "Dear client";
        holder.Files.push_back(std::make_unique<MemoryAttachment>("../../outside.txt", true));
        holder.Files.back()->Data = "Stays inside";
        frame.resize(600, 300);
        services.ui.show(frame);
    }

    // Writes a file into the temporary folder, creating any folders that the name contains, and
    // returns its full path. The QFile closes on return, so the content is on disk before the
    // caller hands the path to a command.
    QString writeFile(const QString& name, const QByteArray& content)
    {
        const QString path = folder.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    /// "Name" 1 or 0 for each command, in this order.
    QString enabled()
    {
        // The actions are brought up to date first, so the flags speak for the holder and
        // selection of this moment.
        Action::updateAll();
        QString flags;
        for (const Action* command : {&frame.acFView, &frame.acFSaveToFile, &frame.acFAddFile, &frame.acEdit,
                                      &frame.acFRemove, &frame.acDescription, &frame.acPinned, &frame.acFRename})
            flags += command->isEnabled() ? '1' : '0';
        return flags;
    }

    // Members are destroyed in reverse order: the frame goes first, while the holder it points to
    // and the services are still alive.
    TestServices services;
    QTemporaryDir folder;
    MemoryHolder holder;
    TAuditDataFrameFiles frame;
};

// The list stands on the first file as it opens, so that its commands work before a row is clicked.
TEST_F(FilesFrame, AReaderViewsAndSavesButChangesNothingNotEvenTheName)
{
    holder.Level = aalRead;
    frame.SetFileHolder(&holder);
    EXPECT_EQ(enabled(), "11000000") << "view and save; attach, edit, delete, describe, pin and rename are off";
    EXPECT_EQ(frame.Tree().currentItem(), frame.Tree().topLevelItem(0));
    holder.Level = aalFull;
    // The level changed in the holder alone; taking the holder away and setting it again has the
    // second check look at a frame set up under full access.
    frame.SetFileHolder(nullptr);
    frame.SetFileHolder(&holder);
    EXPECT_EQ(enabled(), "11111111");
}

// A file's row follows a palette chosen while it is listed, as the rest of the window does: it kept the text colour of
// the palette it was listed in, dark on the dark ground; one without stored data keeps the greyed text of the palette
// in use.
TEST_F(FilesFrame, TheFilesFollowAPaletteChosenWhileTheyAreListed)
{
    // Becomes row 2, after the fixture's two stored files, and is the one expected in the greyed
    // text.
    holder.Files.push_back(std::make_unique<MemoryAttachment>("not yet stored.txt", false));
    frame.SetFileHolder(&holder);
    const auto drawn = [&](int row) {
        // A row without a brush of its own is painted in the tree's text colour, so that colour
        // stands in for it and either way of following the palette passes.
        const QVariant own = frame.Tree().topLevelItem(row)->data(TAuditDataFrameFiles::colName, Qt::ForegroundRole);
        return (own.isValid() ? own.value<QBrush>() : frame.Tree().palette().text()).color().name();
    };
    // Ending on "Default" checks the change back from "Dark" too.
    for (const char* palette : {"Dark", "Default"}) {
        Theme::instance().setPaletteName(palette);
        UiDriver::settle();
        EXPECT_EQ(drawn(0), frame.Tree().palette().text().color().name()) << palette;
        EXPECT_EQ(drawn(2), frame.Tree().palette().placeholderText().color().name()) << palette;
    }
}

// The list's menu offers the commands on the files first and, after a line, renaming, describing and pinning.
TEST_F(FilesFrame, ItsMenuSetsRenamingDescribingAndPinningApart)
{
    QStringList entries;
    for (const QAction* entry : frame.Tree().actions())
        entries << (entry->isSeparator() ? "-" : entry->text());
    // "Save" stands twice because actions() lists hidden entries as well: one saves a single file,
    // the other asks for a folder when several rows are selected.
    EXPECT_EQ(entries.join("|").toStdString(),
              "View|Edit|Attach|Attach as shortcut|Delete|Save|Save|-|Rename|Description|For next audit");
}

// Joined to the target as it stands, "../../outside.txt" would resolve to outside.txt in the
// temporary folder. The expected name has each slash turned into an underscore, which keeps the
// file in the target.
TEST_F(FilesFrame, SavingSeveralKeepsEveryFileInsideTheChosenFolder)
{
    frame.SetFileHolder(&holder);
    frame.Tree().selectAll();
    Action::updateAll();
    EXPECT_FALSE(frame.acFSaveToFile.isVisible()) << "two rows: the folder's Save instead";
    ASSERT_TRUE(frame.acFBrowseFolder.isVisible());
    // Two levels deep, so that "../.." ends in the temporary folder, where the last check looks
    // for a stray file.
    const QString target = folder.filePath("deep/target");
    QDir().mkpath(target);
    services.ui.expectFile(target);
    services.ui.trigger(frame, "acFBrowseFolder");
    // QDir::Hidden is needed because a name that begins with a dot counts as hidden on Unix and
    // would be left out of the listing.
    EXPECT_EQ(QDir(target).entryList(QDir::Files | QDir::Hidden), QStringList({".._.._outside.txt", "letter.txt"}));
    EXPECT_FALSE(QFile::exists(folder.filePath("outside.txt")));
}

TEST_F(FilesFrame, PasteTakesWholeLongPathsAndSkipsFilesThatAreGone)
{
    frame.SetFileHolder(&holder);
    // The part below the temporary folder has 120 + 1 + 120 + 1 + 13 = 255 characters, and the
    // folder's own path takes the whole over 260, while no single name is longer than 120.
    const QString deep =
        writeFile(QString("d").repeated(120) + "/" + QString("e").repeated(120) + "/long name.txt", "From far down");
    ASSERT_GT(deep.size(), 260);
    // The clipboard takes ownership of the data, so it is not deleted here.
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(deep), QUrl::fromLocalFile(folder.filePath("gone.txt"))});
    QApplication::clipboard()->setMimeData(data);
    services.ui.expectMessage("Attach files from Clipboard", "Yes");
    services.ui.trigger(frame, "acPaste");
    // The name is the last part of the path alone, and gone.txt, which was never written, adds no
    // entry.
    EXPECT_EQ(holder.names(), QStringList({"letter.txt", "../../outside.txt", "long name.txt"}));
    EXPECT_EQ(holder.Files.back()->Data, "From far down");
    EXPECT_TRUE(holder.Files.back()->HasFile);
    EXPECT_EQ(frame.Tree().topLevelItemCount(), 3);
}

TEST_F(FilesFrame, AFileJustAttachedIsTheCurrentRowAndTheNextCommandActsOnIt)
{
    frame.SetFileHolder(&holder);
    frame.Tree().setCurrentItem(frame.Tree().topLevelItem(0));
    // The first row is selected on purpose: if attaching left it selected, the pin command below
    // would reach letter.txt too.
    frame.Tree().topLevelItem(0)->setSelected(true);
    services.ui.expectFile(writeFile("minutes.txt", "Board minutes"));
    services.ui.trigger(frame, "acFAddFile");
    ASSERT_EQ(frame.Tree().topLevelItemCount(), 3);
    EXPECT_EQ(frame.Tree().currentItem(), frame.Tree().topLevelItem(2));
    EXPECT_EQ(frame.Tree().selectedItems(), QList{frame.Tree().topLevelItem(2)}) << "the earlier row is let go";
    services.ui.trigger(frame, "acPinned");
    EXPECT_EQ(holder.Files[0]->Pinned, false);
    EXPECT_EQ(holder.Files[2]->Pinned, true);

    services.ui.expectFile(writeFile("ledger.xlsx", "Ledger"));
    services.ui.trigger(frame, "acFAddAsShortcut");
    ASSERT_EQ(frame.Tree().topLevelItemCount(), 4);
    // A shortcut is listed under the file's whole name with ".lnk" added, and becomes the current
    // row like an attached file.
    EXPECT_EQ(frame.Tree().currentItem()->text(TAuditDataFrameFiles::colName), "ledger.xlsx.lnk");
}

// An owner without files says so in its list, as the program's other lists do, and again once its last is removed.
TEST_F(FilesFrame, SaysWhenItHasNoFiles)
{
    MemoryHolder none;
    frame.SetFileHolder(&none);
    QApplication::processEvents();
    EXPECT_EQ(shownEmptyText(frame.Tree()).toStdString(), "No data to display");
    // Moves the frame off the local holder, which is destroyed before the frame at the end of the
    // test.
    frame.SetFileHolder(&holder);
    QApplication::processEvents();
    EXPECT_TRUE(shownEmptyText(frame.Tree()).isEmpty()) << "beside its two files";

    frame.Tree().setCurrentItem(frame.Tree().topLevelItem(0));
    frame.Tree().selectAll();
    services.ui.expectMessage("Remove selected 2 file(s)?", "Yes");
    services.ui.trigger(frame, "acFRemove");
    ASSERT_THAT(holder.names(), testing::IsEmpty());
    QApplication::processEvents();
    EXPECT_EQ(shownEmptyText(frame.Tree()).toStdString(), "No data to display");
}

// Beside a paper's steps the frame stands in a pane of under 400 pixels: the file name gives up room there, so that
// the list does not scroll sideways to show the description's title, and takes it back in a wider pane.
TEST_F(FilesFrame, AFileNameGivesWayInANarrowPaneButNotAWidthTheUserDragged)
{
    frame.SetFileHolder(&holder);
    QTreeWidget& tree = frame.Tree();
    // Resizes the frame, lets the layout settle and returns how far the list can scroll sideways;
    // 0 means that all columns fit.
    const auto scroll = [&](int width) {
        frame.resize(width, 300);
        QApplication::processEvents();
        return tree.horizontalScrollBar()->maximum();
    };
    EXPECT_EQ(scroll(600), 0);
    EXPECT_EQ(tree.columnWidth(TAuditDataFrameFiles::colName), 220) << "room enough";
    EXPECT_EQ(scroll(340), 0) << "the description's title shows whole";
    EXPECT_LT(tree.columnWidth(TAuditDataFrameFiles::colName), 220);
    EXPECT_GE(tree.columnWidth(TAuditDataFrameFiles::colName), 120) << "the name keeps most of its room";
    EXPECT_EQ(scroll(600), 0);
    EXPECT_EQ(tree.columnWidth(TAuditDataFrameFiles::colName), 220) << "and takes it back";

    tree.header()->resizeSection(TAuditDataFrameFiles::colName, 300);
    // The scroll range is left unchecked, since a name column of 300 in a frame of 340 may well
    // need scrolling; the width alone counts here.
    scroll(340);
    EXPECT_EQ(tree.columnWidth(TAuditDataFrameFiles::colName), 300) << "the user's width holds";
}

// Takes the same two rows through pinning, a refused deletion and then the deletion of one. The
// question counts the files when several are selected and names the file when there is one.
TEST_F(FilesFrame, DeletesAfterOneQuestionAndPinsTheSelection)
{
    frame.SetFileHolder(&holder);
    frame.Tree().setCurrentItem(frame.Tree().topLevelItem(0));
    frame.Tree().selectAll();
    services.ui.trigger(frame, "acPinned");
    EXPECT_TRUE(holder.Files[0]->Pinned && holder.Files[1]->Pinned);
    services.ui.expectMessage("Remove selected 2 file(s)?", "No");
    services.ui.trigger(frame, "acFRemove");
    EXPECT_EQ(holder.names().size(), 2);

    frame.Tree().clearSelection();
    frame.Tree().setCurrentItem(frame.Tree().topLevelItem(0));
    frame.Tree().topLevelItem(0)->setSelected(true);
    services.ui.expectMessage("Remove letter.txt  from attached files' list?", "Yes");
    services.ui.trigger(frame, "acFRemove");
    EXPECT_EQ(holder.names(), QStringList({"../../outside.txt"}));
    // The remaining file was number 2 and moves up, so the numbers are counted afresh after a
    // removal.
    EXPECT_EQ(frame.Tree().topLevelItem(0)->text(TAuditDataFrameFiles::colNo), "1");
}

} // namespace
} // namespace quenley::test
