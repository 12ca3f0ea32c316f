/*
 * Checks what an engagement writes to a folder and how it holds its edit window. Simple papers
 * that write their code to a text file take the place of the usual kinds, so the results depend on
 * folder names, access rights and the section tree. The window tests register a factory for a
 * layout and steer closing through a static flag. The last class runs on a server, where access
 * rights can be granted and denied.
 */
#include "engagement/model/item_classes.h"
#include "engagement_fixture.h"
#include "platform/system/files.h"
#include "support/folder_listing.h"

#include <QCloseEvent>
#include <QDir>

namespace quenley::test {
namespace {

/// Writes its code into its file.
class CodePaper : public TAuditDataItem
{
public:
    // Gives the document kind to the base class even when it is made for a checklist or another
    // registered kind.
    explicit CodePaper(const TAuditDataItemPlace& place) : TAuditDataItem(place, sitDocument) {}
    QString GetDefaultFileName() const override { return Shif() + ".txt"; }
    void SaveToFile(const QString& fileName) override
    {
        replaceFile(fileName, [this](QIODevice& file) { file.write(Shif().toUtf8()); });
    }
};

class Window : public QWidget
{
public:
    explicit Window(TMethodEditType layout) : layout(layout) {}
    TMethodEditType layout;
    // Shared by all windows and kept between tests, so each window test sets it before it opens
    // one.
    inline static bool refuse = false;

protected:
    // An event that is not accepted makes QWidget::close() return false and leaves the window
    // open.
    void closeEvent(QCloseEvent* event) override { event->setAccepted(!refuse); }
};

class Output : public EngagementFixture
{
protected:
    explicit Output(TestServices::Place place = TestServices::Embedded) : EngagementFixture(place)
    {
        for (const char* kind :
             {sitChecklist, sitDocument, sitQuestionnaire, sitProgram, sitLeadSchedule, sitSpreadSheet})
            RegisterAuditDataItemClass<CodePaper>(kind);
    }

    QTemporaryDir folder;
};

TEST_F(Output, WritesTheTreeOfFilesAndKeepsOddNamesInsideTheFolder)
{
    auditID = addBareEngagement(db, methodID);
    // The section has no code and a name that would lead to the parent folder; its folder is
    // written as two underscores instead.
    const qint64 dots = section("C").AddChildStep({.Name = ".."});
    db.execute("insert into AS_AUDIT_STEP_ITEMS (AUDIT_ID, STEP_ID, ITEM_TYPE, ITEM_SHIF, ITEM_NAME) "
               "values (:AUDIT_ID, :STEP_ID, 'sitDocument', 'X1', 'Outside?')",
               {{"AUDIT_ID", auditID}, {"STEP_ID", dots}});
    // The paper was inserted by SQL, so the tree in memory has to be dropped before the paper can
    // show up.
    audits().UnloadCurrent();

    // The chosen section adds no folder level of its own: the paths start with B.1, not B.
    section("B").SaveFilesToFolder(folder.filePath("out"));
    EXPECT_EQ(filesBelow(folder.filePath("out")), QStringList({"B.1 Cash and bank/B11.txt", "B.1 Cash and bank/B12.txt",
                                                               "B.2 Receivables/B21.txt", "B.2 Receivables/B22.txt"}));
    section("C").SaveFilesToFolder(folder.filePath("c"));
    EXPECT_EQ(filesBelow(folder.filePath("c")), QStringList({"C1.txt", "__/X1.txt"}));
    EXPECT_EQ(filesBelow(folder.path()).filter("X1").size(), 1) << "nothing lands beside the chosen folder";
}

TEST_F(Output, OpensOneWindowPerLayoutAndGivesUpWhenTheOpenOneRefusesToClose)
{
    auditID = addBareEngagement(db, methodID);
    // A QPointer turns null when its window is destroyed, so it shows that the engagement deleted
    // the window and did not just hide it.
    std::vector<QPointer<Window>> made;
    for (TMethodEditType layout : {metTreeList, metTreeOnly, metGrid})
        RegisterEngagementWindow(layout, [&made, layout](IAuditDataMethod&) {
            made.emplace_back(new Window(layout));
            return made.back().data();
        });
    Window::refuse = false;
    TAuditDataMethod& open = engagement();
    open.EditAsTreeList();
    open.EditAsTreeList();
    ASSERT_EQ(made.size(), 1u);

    Window::refuse = true;
    open.EditAsGrid();
    EXPECT_EQ(made.size(), 1u) << "one refusal ends the switch";
    EXPECT_EQ(open.EditForm(), made[0].data());

    Window::refuse = false;
    open.EditAsGrid();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_TRUE(made[0].isNull());
    EXPECT_EQ(static_cast<Window*>(open.EditForm())->layout, metGrid);

    audits().CloseCurrent();
    EXPECT_TRUE(made[1].isNull()) << "the window goes with its engagement";
}

TEST_F(Output, OnceItsWindowIsGoneTheEngagementReadsItsTreeAfresh)
{
    auditID = addBareEngagement(db, methodID);
    RegisterEngagementWindow(metTreeOnly, [](IAuditDataMethod&) { return new Window(metTreeOnly); });
    Window::refuse = false;
    TAuditDataMethod& open = engagement();
    open.EditAsTree();
    EXPECT_EQ(section("B").Name(), "Fieldwork");
    db.execute("update AS_AUDIT_STEPS set STEP_NAME = 'Field work' where STEP_SHIF = 'B' and AUDIT_ID = :A",
               {{"A", auditID}});
    EXPECT_EQ(section("B").Name(), "Fieldwork") << "while the window is open, its tree stays";
    // With the window gone, the next section() call reads the new name; no unload or update call
    // is needed.
    delete open.EditForm();
    EXPECT_EQ(section("B").Name(), "Field work");
}

class OutputOnServer : public Output
{
protected:
    OutputOnServer() : Output(TestServices::Server) {}
};

TEST_F(OutputOnServer, SkipsPapersThatTheUserMayNotOpenOrSave)
{
    const qint64 member = services.addUser("MEMBER", {{"Audits", aclWrite}});
    auditID = addBareEngagement(db, methodID);
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:AUDIT_ID, :E)",
               {{"AUDIT_ID", auditID}, {"E", member}});
    // table is STEP or ITEM and gives the key column, the code column and the table name; the
    // procedure must be the one for the same sort of row.
    const auto grant = [&](const QString& procedure, const QString& table, const QString& code, int level, int canSave,
                           int recursive) {
        const Value id =
            db.scalar("select " + table + "_ID from AS_AUDIT_" + (table == "STEP" ? "STEPS" : "STEP_ITEMS") +
                          " where coalesce(" + table + "_SHIF, '') = :CODE and AUDIT_ID = :AUDIT_ID",
                      {{"CODE", code}, {"AUDIT_ID", auditID}});
        db.execute("execute procedure " + procedure + "(:ID, :AUDIT_ID, :E, :LEVEL, :CAN_SAVE, :RECURSIVE)",
                   {{"ID", id},
                    {"AUDIT_ID", auditID},
                    {"E", member},
                    {"LEVEL", level},
                    {"CAN_SAVE", canSave},
                    {"RECURSIVE", recursive}});
    };
    // The section's recursive grant goes first, then the papers' own settings. A2 can be read but
    // not saved, and A1 can be saved but not opened, so A11 alone, with both rights from section
    // A, is written.
    grant("SET_ACL_STEP", "STEP", "A", aalRead, 1, 1);
    grant("SET_ACL_STEP_ITEM", "ITEM", "A2", aalRead, 0, 0);
    grant("SET_ACL_STEP_ITEM", "ITEM", "A1", aalDenied, 1, 0);

    services.restart("MEMBER");
    section("A").SaveFilesToFolder(folder.filePath("a"));
    EXPECT_EQ(filesBelow(folder.filePath("a")), QStringList({"A.1 Understanding the entity/A11.txt"}));
}

} // namespace
} // namespace quenley::test
