#include "engagement/model/engagement_fixture.h"
#include "engagement/views/settings_frame.h"
#include "engagement/views/steps_form.h"
#include "engagement/views/steps_grid_form.h"
#include "support/error_text.h"
#include "support/grid/grid_driver.h"
#include "ui/templates/base/form_utils.h"

#include <utility>
#include <vector>

#include <QToolBar>

namespace quenley::test {
namespace {

class StepsGridForm : public EngagementFixture
{
protected:
    explicit StepsGridForm(TestServices::Place place = TestServices::Embedded) : EngagementFixture(place)
    {
        RegisterEngagementViews();
    }

    TAuditDataStepsGridForm& open()
    {
        engagement().EditAsGrid();
        TAuditDataStepsGridForm* form = TFormUtils::FindForm<TAuditDataStepsGridForm>();
        if (!form)
            throw Error("The engagement window did not open");
        return *form;
    }

    /// "code:key" of every row in reading order, a section's key negative.
    static QStringList keys(TAuditDataStepsGridForm& form)
    {
        QStringList rows;
        for (const Row& row : form.Items().rows())
            rows << row["ITEM_SHIF"].toString() + ':' + (row["ITEM_ID"].toInt64() < 0 ? "-" : "+");
        return rows;
    }
};

TEST_F(StepsGridForm, ListsTheWholeEngagementDepthFirstWithSectionsKeyedApart)
{
    auditID = addBareEngagement(db, methodID);
    TAuditDataStepsGridForm& form = open();
    EXPECT_EQ(keys(form), QStringList({"FA:-", "A:-", "A.1:-", "A11:+", "A1:+", "A2:+", "B:-", "B.1:-", "B11:+",
                                       "B12:+", "B.2:-", "B21:+", "B22:+", "C:-", "C1:+"}));
    const Row b = form.Items().find("ITEM_SHIF", "B");
    EXPECT_EQ(form.Items().find("ITEM_SHIF", "B.1")["PARENT_ID"].toInt64(), b["ITEM_ID"].toInt64());
    EXPECT_EQ(b["ITEM_ID"].toInt64(), -sectionID("B"));
    services.ui.screenshot(form, "engagement-grid");
}

// The status bar's commands stand in their groups: the list, the settings, the editing and the sections' folding.
TEST_F(StepsGridForm, ItsStatusBarGroupsItsCommands)
{
    auditID = addBareEngagement(db, methodID);
    TAuditDataStepsGridForm& form = open();
    QStringList entries;
    for (const QToolBar* bar : form.findChildren<QToolBar*>())
        if (bar->actions().contains(&form.acExpandAll))
            for (const QAction* entry : bar->actions())
                entries << (entry->isSeparator() ? "|" : entry->text());
    EXPECT_EQ(entries.join(" ").toStdString(),
              "Refresh | Settings | Auto edit Wrap long lines | Collapse all Expand all");
}

TEST_F(StepsGridForm, NamesTheMarksThatAPaperStillNeedsInItsAttentionNote)
{
    auditID = addBareEngagement(db, methodID);
    db.execute("update AS_AUDIT_STEP_ITEMS set ITEM_TBD = 0, ITEM_TBC = 0 where AUDIT_ID = :A", {{"A", auditID}});
    db.execute("update AS_AUDIT_STEP_ITEMS set ITEM_TBD = 1, ITEM_TBC = 1 where ITEM_SHIF = 'C1' and AUDIT_ID = :A",
               {{"A", auditID}});
    db.execute("update AS_AUDIT_STEP_ITEMS set ITEM_TBC = 1 where ITEM_SHIF = 'A1' and AUDIT_ID = :A",
               {{"A", auditID}});
    TAuditDataStepsGridForm& form = open();
    const Row c1 = form.Items().find("ITEM_SHIF", "C1");
    EXPECT_TRUE(c1["Attention"].toBool());
    EXPECT_EQ(c1["AttentionNote"].toString(), "The item must be completed.\r\nThe item must be checked.");
    EXPECT_EQ(c1["ItemDone"].toInt(), 1);
    EXPECT_EQ(form.Items().find("ITEM_SHIF", "A1")["AttentionNote"].toString(), "The item must be checked.");
    EXPECT_FALSE(form.Items().find("ITEM_SHIF", "A2")["Attention"].toBool());
}

TEST_F(StepsGridForm, RemembersTheSectionsThatTheUserOpenedButNotTheClosing)
{
    auditID = addBareEngagement(db, methodID);
    {
        TAuditDataStepsGridForm& form = open();
        GridDriver grid(form.Grid());
        const Row a = form.Items().find("ITEM_SHIF", "A");
        EXPECT_TRUE(form.Grid().isExpanded(form.Items().find("ITEM_SHIF", "FA")));
        EXPECT_FALSE(form.Grid().isExpanded(a)) << "below the top only what was opened starts open";
        form.Items().moveTo(a.id());
        grid.clickExpander(form.Grid().currentRow());
        EXPECT_TRUE(form.Grid().isExpanded(a));
        grid.clickExpander(form.Grid().currentRow());
        EXPECT_FALSE(form.Grid().isExpanded(a));
        services.ui.trigger(form, "acClose");
    }
    EXPECT_EQ(db.rows("select STEP_ID, EXPANDED from AD_AUDIT_STEPS_TREE_STATE"),
              QStringList{QString::number(sectionID("A")) + "|1"});
    TAuditDataStepsGridForm& again = open();
    EXPECT_TRUE(again.Grid().isExpanded(again.Items().find("ITEM_SHIF", "A")));
    EXPECT_FALSE(again.Grid().isExpanded(again.Items().find("ITEM_SHIF", "B")));
}

TEST_F(StepsGridForm, EditsNamesInPlaceButNoDocumentNumberOfASection)
{
    auditID = addBareEngagement(db, methodID);
    TAuditDataStepsGridForm& form = open();
    GridDriver grid(form.Grid());
    services.ui.trigger(form, "acAutoEdit");
    grid.select("ITEM_SHIF", "A2");
    grid.edit({{"ITEM_NAME", "Signed engagement letter"}, {"DOCUMENT_NUMBER", "EL-1"}});
    grid.select("ITEM_SHIF", "B");
    grid.edit({{"ITEM_NAME", "Substantive work"}});
    EXPECT_FALSE(form.Grid().canEdit(form.Items().currentId(), *form.Grid().columns().find("DOCUMENT_NUMBER")))
        << "a section has no document number";
    EXPECT_EQ(db.rows("select I.ITEM_NAME, D.DOCUMENT_NUMBER from AS_AUDIT_STEP_ITEMS I join AD_AUDIT_STEP_ITEMS D "
                      "on D.ITEM_ID = I.ITEM_ID and D.AUDIT_ID = I.AUDIT_ID where I.ITEM_SHIF = 'A2'"),
              QStringList{"Signed engagement letter|EL-1"});
    EXPECT_EQ(
        db.scalar("select STEP_NAME from AS_AUDIT_STEPS where STEP_SHIF = 'B' and AUDIT_ID = :A", {{"A", auditID}})
            .toString(),
        "Substantive work");
}

TEST_F(StepsGridForm, PropertiesModeListsHiddenRowsAndStoresTheirFlagsOnlyOnSave)
{
    auditID = addBareEngagement(db, methodID);
    db.execute("update AS_AUDIT_STEPS set STEP_VISIBLE = 0 where STEP_SHIF = 'B.2' and AUDIT_ID = :A",
               {{"A", auditID}});
    TAuditDataStepsGridForm& form = open();
    EXPECT_FALSE(form.Items().find("ITEM_SHIF", "B.2"));
    const auto hide = [&form](const QString& code) {
        ASSERT_TRUE(form.Items().locate("ITEM_SHIF", code));
        form.Items().edit();
        form.Items().set("ITEM_VISIBLE", 0);
        form.Items().post();
    };
    const QString stored = "select ITEM_VISIBLE from AS_AUDIT_STEP_ITEMS where ITEM_SHIF = 'A2'";

    services.ui.trigger(form, "acEditPropertiesMode");
    ASSERT_TRUE(form.Permissions());
    EXPECT_FALSE(form.Permissions()->isVisibleTo(&form))
        << "the flags are the grid's columns and an embedded file keeps no team: nothing is left to show below";
    EXPECT_TRUE(form.Items().find("ITEM_SHIF", "B.2")) << "the leader sees the hidden section";
    EXPECT_TRUE(form.Grid().column("ITEM_VISIBLE").isVisible());
    hide("A2");
    services.ui.trigger(form, "acPCancel");
    EXPECT_EQ(db.scalar(stored).toInt(), 1);
    EXPECT_TRUE(form.Items().find("ITEM_SHIF", "A2"));

    services.ui.trigger(form, "acEditPropertiesMode");
    hide("A2");
    EXPECT_EQ(db.scalar(stored).toInt(), 1) << "held until Save";
    services.ui.trigger(form, "acPSave");
    EXPECT_EQ(db.scalar(stored).toInt(), 0);
    EXPECT_FALSE(form.Items().find("ITEM_SHIF", "A2"));
    EXPECT_FALSE(form.Grid().column("ITEM_VISIBLE").isVisible());
}

// The settings mode edits its columns by typing, whatever "Auto edit" says: meanwhile the toggle is greyed and shows
// the grid taking typing, and afterwards the user's own choice comes back, released or pressed.
TEST_F(StepsGridForm, AutoEditShowsTheSettingsModeEditingAndComesBackAsTheUserLeftIt)
{
    auditID = addBareEngagement(db, methodID);
    TAuditDataStepsGridForm& form = open();
    for (const bool chosen : {false, true}) {
        SCOPED_TRACE(chosen ? "pressed" : "released");
        if (UiDriver::action(form, "acAutoEdit").isChecked() != chosen)
            services.ui.trigger(form, "acAutoEdit");
        services.ui.trigger(form, "acEditPropertiesMode");
        EXPECT_TRUE(form.Grid().options().autoEdit);
        EXPECT_FALSE(UiDriver::isEnabled(form, "acAutoEdit"));
        EXPECT_TRUE(UiDriver::action(form, "acAutoEdit").isChecked());
        services.ui.trigger(form, "acPCancel");
        EXPECT_TRUE(UiDriver::isEnabled(form, "acAutoEdit"));
        EXPECT_EQ(UiDriver::action(form, "acAutoEdit").isChecked(), chosen);
        EXPECT_EQ(form.Grid().options().autoEdit, chosen);
    }
}

// What the user sets of the columns comes back; what properties mode shows and hides for its own work does not, even
// when the window closes in the mode.
TEST_F(StepsGridForm, ColumnsComeBackAsTheUserLeftThemAndNotAsPropertiesModeShowsThem)
{
    auditID = addBareEngagement(db, methodID);
    const auto shown = [](TAuditDataStepsGridForm& form) {
        QStringList names;
        for (const char* name : {"HAS_COMMENT", "ItemDone", "Attention", "ITEM_VISIBLE", "ITEM_TBD"})
            if (form.Grid().column(name).isVisible())
                names << name;
        return names;
    };
    {
        TAuditDataStepsGridForm& form = open();
        form.Grid().column("ITEM_SHIF").exactWidth(150);
        services.ui.trigger(form, "acEditPropertiesMode");
        ASSERT_TRUE(form.Grid().column("ITEM_VISIBLE").isVisible());
        form.close();
    }
    TAuditDataStepsGridForm& again = open();
    EXPECT_EQ(again.Grid().column("ITEM_SHIF").spec().exactWidth, 150);
    EXPECT_EQ(shown(again), QStringList({"HAS_COMMENT", "ItemDone", "Attention"}));
    services.ui.trigger(again, "acEditPropertiesMode");
    EXPECT_EQ(shown(again), QStringList({"ITEM_VISIBLE", "ITEM_TBD"}));
}

// The search over the rows comes back with its engagement, and not with another.
TEST_F(StepsGridForm, TheSearchComesBackWithItsEngagement)
{
    auditID = addBareEngagement(db, methodID);
    const qint64 first = auditID;
    open().Grid().setSearchText("B12");
    TFormUtils::FindForm<TAuditDataStepsGridForm>()->close();
    auditID = addBareEngagement(db, methodID);
    TAuditDataStepsGridForm& other = open();
    EXPECT_EQ(other.Grid().searchText(), "");
    other.close();

    auditID = first;
    TAuditDataStepsGridForm& again = open();
    EXPECT_EQ(again.Grid().searchText(), "B12");
    EXPECT_EQ(GridDriver(again.Grid()).rows({"ITEM_SHIF"}), (QStringList{"FA", "  B", "    B.1", "      B12"}));
}

// A name typed in place and not yet posted is stored when the window closes, as a row left for another is; one that
// the server refuses keeps the window open with it, once.
TEST_F(StepsGridForm, ANameTypedInPlaceIsStoredWhenTheWindowCloses)
{
    auditID = addBareEngagement(db, methodID);
    const auto stored = [&] {
        return db
            .scalar("select ITEM_NAME from AS_AUDIT_STEP_ITEMS where ITEM_SHIF = 'A2' and AUDIT_ID = :A",
                    {{"A", auditID}})
            .toString();
    };
    TAuditDataStepsGridForm& form = open();
    GridDriver grid(form.Grid());
    services.ui.trigger(form, "acAutoEdit");
    grid.select("ITEM_SHIF", "A2");
    grid.type("ITEM_NAME", "Signed engagement letter");
    form.close();
    EXPECT_EQ(stored(), "Signed engagement letter");

    TAuditDataStepsGridForm& again = open();
    services.ui.trigger(again, "acAutoEdit");
    GridDriver(again.Grid()).select("ITEM_SHIF", "A2");
    GridDriver(again.Grid()).type("ITEM_NAME", "Letter");
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :A", {{"A", auditID}});
    services.ui.expectError("ERRAUDITISCOMPLETED");
    again.close();
    EXPECT_TRUE(again.isVisible());
    EXPECT_EQ(again.Items()["ITEM_NAME"].toString(), "Letter");
    again.close();
    EXPECT_FALSE(again.isVisible()) << "the second close gives the refused row up";
    EXPECT_EQ(stored(), "Signed engagement letter");
}

// A layout that an earlier version stored as the window closed in properties mode shows the flags and hides every
// mark; it opens with the marks shown, as outside the mode. Marks the user hid himself stay hidden.
TEST_F(StepsGridForm, ALayoutStoredInPropertiesModeByAnEarlierVersionOpensWithTheMarks)
{
    auditID = addBareEngagement(db, methodID);
    const QStringList marksAndFlags{"HAS_COMMENT",  "HAS_ATTACHMENTS", "ItemDone", "ItemCheck", "Attention",
                                    "ITEM_VISIBLE", "ITEM_ACTIVE",     "ITEM_TBD", "ITEM_TBC"};
    const auto shown = [&](TAuditDataStepsGridForm& form) {
        QStringList names;
        for (const QString& name : marksAndFlags)
            if (form.Grid().column(name).isVisible())
                names << name;
        return names;
    };
    const struct
    {
        const char* stored;
        QStringList hidden, alsoShown;
        QStringList expected;
    } cases[] = {
        {"as properties mode left it",
         {"HAS_COMMENT", "HAS_ATTACHMENTS", "ItemDone", "ItemCheck", "Attention"},
         {"ITEM_VISIBLE", "ITEM_ACTIVE", "ITEM_TBD", "ITEM_TBC"},
         {"HAS_COMMENT", "HAS_ATTACHMENTS", "ItemDone", "ItemCheck", "Attention"}},
        {"the user's own, without comments and notes",
         {"HAS_COMMENT", "Attention"},
         {},
         {"HAS_ATTACHMENTS", "ItemDone", "ItemCheck"}},
        {"the user's own, without any mark",
         {"HAS_COMMENT", "HAS_ATTACHMENTS", "ItemDone", "ItemCheck", "Attention"},
         {},
         {}},
    };
    for (const auto& [stored, hidden, alsoShown, expected] : cases) {
        SCOPED_TRACE(stored);
        {
            TAuditDataStepsGridForm& form = open();
            form.Grid().column("ITEM_SHIF").exactWidth(150);
            // As outside the mode, before the case's own.
            for (const QString& name : marksAndFlags)
                form.Grid().column(name).hidden(name.startsWith("ITEM_"));
            for (const QString& name : hidden)
                form.Grid().column(name).hidden(true);
            for (const QString& name : alsoShown)
                form.Grid().column(name).hidden(false);
            form.close();
        }
        TAuditDataStepsGridForm& again = open();
        EXPECT_EQ(again.Grid().column("ITEM_SHIF").spec().exactWidth, 150);
        EXPECT_EQ(shown(again), expected);
        again.close();
    }
}

/// On the server under ordinary logins, where the levels hold.
class StepsGridOnServer : public StepsGridForm
{
protected:
    StepsGridOnServer() : StepsGridForm(TestServices::Server) {}

    /// CHIEF leads a bare engagement and EDNA is on its team, each may restructure it; EDNA's key.
    qint64 leaderAndColleagueWhoRestructure()
    {
        const std::map<QString, TACLType> restructures{
            {"Audits", aclWrite}, {"AuditEdit", aclWrite}, {"AuditMethods", aclWrite}};
        const qint64 chief = services.addUser("CHIEF", restructures);
        const qint64 edna = services.addUser("EDNA", restructures);
        auditID = addBareEngagement(db, methodID, {{"AUDIT_TEAM_LEADER", chief}});
        for (const qint64 employee : {chief, edna})
            db.execute("update or insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:A, :E, 1)",
                       {{"A", auditID}, {"E", employee}});
        db.execute("execute procedure UPDATE_AUDIT_TEAM(:A)", {{"A", auditID}});
        return edna;
    }

    Value rootSection()
    {
        return db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", auditID}});
    }

    /// The levels that CHIEF, on his own login, gives the employee: each section's, and so of all below it.
    void grantedByTheLeader(qint64 employee, const std::vector<std::pair<Value, int>>& levels)
    {
        Connection asLeader(db.options("CHIEF"));
        for (const auto& [section, level] : levels)
            asLeader.defaultTransaction().execute(
                SqlText::dynamic("execute procedure SET_ACL_STEP(:ID, :A, :E, :LEVEL, 1, 1)"),
                {{"ID", section}, {"A", auditID}, {"E", employee}, {"LEVEL", level}});
        asLeader.defaultTransaction().commit();
    }
};

TEST_F(StepsGridOnServer, ShowsNothingOutsideTheTeamAndNothingInsideADeniedSection)
{
    const std::map<QString, TACLType> auditor{{"Audits", aclWrite}, {"AuditMethods", aclWrite}};
    const qint64 member = services.addUser("MEMBER", auditor);
    services.addUser("OUTSIDER", auditor);
    auditID = addBareEngagement(db, methodID);
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)", {{"A", auditID}, {"E", member}});
    const Record grant{{"A", auditID}, {"E", member}};
    db.execute(
        "execute procedure SET_ACL_STEP(:ID, :A, :E, 3, 1, 1)",
        Record{{"ID", db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", auditID}})}}.merge(
            grant));
    db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 1, 0, 1)", Record{{"ID", sectionID("B")}}.merge(grant));

    services.restart("MEMBER");
    TAuditDataStepsGridForm& form = open();
    EXPECT_EQ(keys(form), QStringList({"FA:-", "A:-", "A.1:-", "A11:+", "A1:+", "A2:+", "B:-", "C:-", "C1:+"}));
    // She does not lead the team, so the engagement's structure is not hers to change: the grid only shows it.
    EXPECT_FALSE(UiDriver::action(form, "acAutoEdit").isVisible());
    EXPECT_FALSE(
        form.Grid().canEdit(form.Items().find("ITEM_SHIF", "A2").id(), *form.Grid().columns().find("ITEM_NAME")));
    services.ui.trigger(form, "acClose");

    // The server refuses the grid's edit of a completed engagement, even to one who may restructure it, and lists
    // nothing to one outside the team.
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :A", {{"A", auditID}});
    Connection asMember(db.options("MEMBER"));
    EXPECT_THAT(
        errorOf([&] {
            asMember.defaultTransaction().execute(
                SqlText::dynamic("execute procedure UPDATE_AS_AUDIT_GRID_ITEMS(:A, :ID, 1, 'X', 'X', null, null)"),
                {{"A", auditID}, {"ID", db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where ITEM_SHIF = 'C1'")}});
        }),
        testing::HasSubstr("AuditIsCompleted"));
    // Nor, naming what it changed, the grid's edit or its flags.
    for (const char* named :
         {"execute procedure UPDATE_AS_AUDIT_GRID_ITEMS(:A, :ID, 1, 'X', 'X', null, null, ',ITEM_NAME,')",
          "execute procedure UPDATE_AS_AUDIT_GRID_ITEM_PROPS(:A, :ID, 1, 0, 0, 0, 0, ',ITEM_VISIBLE,')"})
        EXPECT_THAT(errorOf([&] {
                        asMember.defaultTransaction().execute(
                            SqlText::dynamic(named),
                            {{"A", auditID},
                             {"ID", db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where ITEM_SHIF = 'C1'")}});
                    }),
                    testing::HasSubstr("AuditIsCompleted"))
            << named;
    Connection asOutsider(db.options("OUTSIDER"));
    EXPECT_EQ(asOutsider.defaultTransaction()
                  .scalar(SqlText::dynamic("select count(*) from GET_USER_AUDIT_GRID_ITEMS(null, :A, 0, 1, 1)"),
                          {{"A", auditID}})
                  .toInt(),
              0);
}

// Two who may restructure the engagement change one paper at once: the leader's in-place edit of its name, and his
// change of its flags in the properties mode, write what he changed and keep what his colleague stored meanwhile in
// the paper's other columns.
TEST_F(StepsGridOnServer, ARowsSaveKeepsWhatAColleagueChangedMeanwhileInItsOtherColumns)
{
    const qint64 edna = leaderAndColleagueWhoRestructure();
    grantedByTheLeader(edna, {{rootSection(), 3}});
    const Params a2{{"A", auditID},
                    {"ID", db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where ITEM_SHIF = 'A2' and AUDIT_ID = :A",
                                     {{"A", auditID}})}};
    // Hers, as her grid sends the whole row it read.
    const auto ednas = [&](const QString& statement) {
        Connection colleague(db.options("EDNA"));
        Transaction write(colleague);
        write.execute(SqlText::dynamic(statement), a2);
        write.commit();
    };
    const QString stored = "select ITEM_NAME, ITEM_DESC, ITEM_VISIBLE, ITEM_TBD from AS_AUDIT_STEP_ITEMS "
                           "where ITEM_ID = :ID and AUDIT_ID = :A";
    const QString name =
        db.scalar("select ITEM_NAME from AS_AUDIT_STEP_ITEMS where ITEM_ID = :ID and AUDIT_ID = :A", a2).toString();

    services.restart("CHIEF");
    TAuditDataStepsGridForm& form = open();
    GridDriver grid(form.Grid());
    services.ui.trigger(form, "acAutoEdit");
    grid.select("ITEM_SHIF", "A2");
    ednas(QString("execute procedure UPDATE_AS_AUDIT_GRID_ITEMS(:A, :ID, 1, 'A2', '%1', 'Signed by both', null)")
              .arg(name));
    grid.edit({{"ITEM_NAME", "Signed engagement letter"}});
    const QString tbd =
        db.scalar("select ITEM_TBD from AS_AUDIT_STEP_ITEMS where ITEM_ID = :ID and AUDIT_ID = :A", a2).toString();
    EXPECT_EQ(db.rows(stored, a2), QStringList{"Signed engagement letter|Signed by both|1|" + tbd});

    // She marks it to be done, or no longer so.
    services.ui.trigger(form, "acEditPropertiesMode");
    const QString flipped = tbd == "1" ? "0" : "1";
    const QString activeAndTbc =
        db.rows("select ITEM_ACTIVE, ITEM_TBC from AS_AUDIT_STEP_ITEMS where ITEM_ID = :ID and AUDIT_ID = :A", a2)
            .value(0);
    ednas(QString("execute procedure UPDATE_AS_AUDIT_GRID_ITEM_PROPS(:A, :ID, 1, 1, %1, %2, %3)")
              .arg(activeAndTbc.section('|', 0, 0), flipped, activeAndTbc.section('|', 1, 1)));
    ASSERT_TRUE(form.Items().locate("ITEM_SHIF", "A2"));
    form.Items().edit();
    form.Items().set("ITEM_VISIBLE", 0);
    form.Items().post();
    services.ui.trigger(form, "acPSave");
    EXPECT_EQ(db.rows(stored, a2), QStringList{"Signed engagement letter|Signed by both|0|" + flipped});
}

// The grid offers to edit in place only what the server stores: a paper's or a section's code, name and description
// where the member has full access to it, and a paper's number where it is not signed off for him; nothing of a
// locked engagement, whose Auto edit is not offered.
TEST_F(StepsGridOnServer, EditsInPlaceOnlyWhatTheServerStores)
{
    // Edna reads section A and everything in it, and has full access elsewhere.
    const qint64 edna = leaderAndColleagueWhoRestructure();
    grantedByTheLeader(edna, {{rootSection(), 3}, {Value(sectionID("A")), 2}});
    // "code:column" for each cell the grid offers to edit, of those asked.
    const auto editable = [](TAuditDataStepsGridForm& form, const QStringList& codes) {
        QStringList cells;
        for (const QString& code : codes)
            for (const char* column : {"ITEM_NAME", "DOCUMENT_NUMBER"})
                if (form.Grid().canEdit(form.Items().find("ITEM_SHIF", code).id(), *form.Grid().columns().find(column)))
                    cells << code + ':' + column;
        return cells;
    };
    const QStringList codes{"A", "A2", "C", "C1"};
    // The same cells as the server takes them from her, each written alone and taken back.
    const auto stored = [&](const QStringList& asked) {
        QStringList cells;
        Connection asEdna(db.options("EDNA"));
        for (const QString& code : asked) {
            const bool paper = code.size() > 1 && code[1].isDigit();
            const Value id = paper ? Value(itemID(code)) : Value(sectionID(code));
            for (const char* column : {"ITEM_NAME", "DOCUMENT_NUMBER"}) {
                if (!paper && QString(column) == "DOCUMENT_NUMBER")
                    continue;
                Transaction write(asEdna);
                const std::string error = errorOf([&] {
                    write.execute(SqlText::dynamic("execute procedure UPDATE_AS_AUDIT_GRID_ITEMS(:A, :ID, :PAPER, "
                                                   "null, 'Renamed', null, 'N-1', :CHANGED)"),
                                  {{"A", auditID},
                                   {"ID", id},
                                   {"PAPER", paper ? 1 : 0},
                                   {"CHANGED", QString(",%1,").arg(column)}});
                });
                write.rollback();
                if (error == "no error")
                    cells << code + ':' + column;
            }
        }
        return cells;
    };

    services.restart("EDNA");
    TAuditDataStepsGridForm* form = &open();
    services.ui.trigger(*form, "acAutoEdit");
    EXPECT_EQ(editable(*form, codes), QStringList({"C:ITEM_NAME", "C1:ITEM_NAME", "C1:DOCUMENT_NUMBER"}))
        << "what she only reads is not hers to rename or number";
    EXPECT_EQ(stored(codes), editable(*form, codes));
    services.ui.trigger(*form, "acClose");

    services.restart("CHIEF");
    paper("C", "C1").DoCheck(true, QDateTime::currentDateTime());
    services.restart("EDNA");
    form = &open();
    services.ui.trigger(*form, "acAutoEdit");
    EXPECT_EQ(editable(*form, {"C1"}), QStringList({"C1:ITEM_NAME"})) << "a checked paper keeps its number";
    EXPECT_EQ(stored({"C1"}), editable(*form, {"C1"}));
    services.ui.trigger(*form, "acClose");

    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :A", {{"A", auditID}});
    services.restart("CHIEF");
    form = &open();
    Action::updateAll();
    EXPECT_FALSE(UiDriver::action(*form, "acAutoEdit").isVisible()) << "a locked engagement is not edited";
    EXPECT_TRUE(editable(*form, codes).isEmpty());
}

// The settings' Save stores the team's levels and the flags together. A team leader who may not change the
// engagement's methodology runs none of its procedures, so the server refuses his flags: the member's level that he set
// in the same mode is then not stored either, and the mode stays with both until Cancel. One who may, stores both.
TEST_F(StepsGridOnServer, ARefusedSaveOfTheSettingsStoresNeitherTheLevelsNorTheFlags)
{
    const std::map<QString, TACLType> auditor{{"Audits", aclWrite}, {"AuditEdit", aclWrite}};
    const qint64 leader = services.addUser("LEADER", auditor);
    const qint64 chief =
        services.addUser("CHIEF", {{"Audits", aclWrite}, {"AuditEdit", aclWrite}, {"AuditMethods", aclWrite}});
    const qint64 member = services.addUser("MEMBER", {{"Audits", aclWrite}});
    auditID = addBareEngagement(db, methodID, {{"AUDIT_TEAM_LEADER", leader}});
    const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", auditID}});
    {
        Connection asLeader(db.options("LEADER"));
        for (const auto& [employee, level] : {std::pair{chief, 4}, std::pair{member, 3}}) {
            db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)",
                       {{"A", auditID}, {"E", employee}});
            asLeader.defaultTransaction().execute(
                SqlText::dynamic("execute procedure SET_ACL_STEP(:ID, :A, :E, :LEVEL, 1, 1)"),
                {{"ID", root}, {"A", auditID}, {"E", employee}, {"LEVEL", level}});
        }
        asLeader.defaultTransaction().commit();
    }
    // The member's level on B and whether A2 is visible.
    const auto stored = [&] {
        return db
            .scalar("select (select ACCESS_LEVEL from AS_ACL_STEPS where STEP_ID = :S and AUDIT_ID = :A and "
                    "EMPLOYEE_ID = :E) || '|' || (select ITEM_VISIBLE from AS_AUDIT_STEP_ITEMS where ITEM_SHIF = 'A2' "
                    "and AUDIT_ID = :A) from RDB$DATABASE",
                    {{"S", sectionID("B")}, {"A", auditID}, {"E", member}})
            .toString();
    };
    const auto change = [&](TAuditDataStepsGridForm& form) {
        services.ui.trigger(form, "acEditPropertiesMode");
        ASSERT_TRUE(form.Permissions());
        GridDriver(form.Grid()).select("ITEM_SHIF", "B");
        ASSERT_TRUE(form.Permissions()->Team().locate("EMPLOYEE_ID", member));
        services.ui.trigger(*form.Permissions(), "acPACLRead");
        ASSERT_TRUE(form.Items().locate("ITEM_SHIF", "A2"));
        form.Items().edit();
        form.Items().set("ITEM_VISIBLE", 0);
        form.Items().post();
    };
    ASSERT_EQ(stored(), "3|1");

    services.restart("LEADER");
    TAuditDataStepsGridForm& form = open();
    change(form);
    services.ui.expectError("UPDATE_AS_AUDIT_GRID_ITEM_PROPS");
    services.ui.trigger(form, "acPSave");
    services.ui.verify();
    EXPECT_EQ(stored(), "3|1") << "neither the level nor the flag";
    EXPECT_TRUE(form.Permissions()) << "the mode stays with the edits";
    services.ui.trigger(form, "acPCancel");
    EXPECT_EQ(stored(), "3|1");
    services.ui.trigger(form, "acClose");

    db.execute("update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :E where AUDIT_ID = :A", {{"E", chief}, {"A", auditID}});
    services.restart("CHIEF");
    TAuditDataStepsGridForm& again = open();
    change(again);
    services.ui.trigger(again, "acPSave");
    EXPECT_EQ(stored(), "2|0");
    EXPECT_FALSE(again.Permissions());
}

} // namespace
} // namespace quenley::test
