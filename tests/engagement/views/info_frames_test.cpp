/*
 * Tests the editor for a paper's texts at three depths: a memo on its own, the frame that holds
 * one memo per text, and the information window opened from the engagement window. The first two
 * tests need no engagement. The rest share a fixture that grants access on a server database, then
 * log in as one user after another with a restart and compare what the frames offer with what the
 * tables hold. A dialog is answered by a handler registered before the action that opens it, so
 * expectations inside such a handler run in the middle of the later trigger. The last test covers
 * the frame with a paper's score, number and marks.
 */
#include "engagement/common/audit_data_common_dm.h"
#include "engagement/common/audit_data_info.h"
#include "engagement/model/engagement_fixture.h"
#include "engagement/views/general_frame.h"
#include "engagement/views/info_frame.h"
#include "engagement/views/items_frame.h"
#include "engagement/views/memo_frame.h"
#include "engagement/views/steps_form.h"
#include "engagement/views/steps_window.h"
#include "platform/widgets/theme/theme.h"
#include "ui/dialogs/edit_text_dialog.h"
#include "ui/templates/base/form_utils.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

namespace quenley::test {
namespace {

using TText = TAuditDataFrameInfo::TText;

/// A frame without a host: it shows, views and edits a text of its own.
TEST(MemoFrame, OffersViewOrEditByItsStateAndSavesOnlyAnAcceptedEdit)
{
    TestServices services;
    TInstance<TAuditDataFrameMemo> memo;
    services.ui.show(memo);
    int saved = 0, unloaded = 0;
    memo.OnSaveMemo = [&](TAuditDataFrameMemo&) { ++saved; };
    memo.OnUnloadMemo = [&](TAuditDataFrameMemo&) { ++unloaded; };
    // Unloading before anything was loaded is a no-op: it neither calls the handler nor disables
    // the memo, unlike the unload at the end of this test.
    memo.UnloadMemo();
    EXPECT_EQ(unloaded, 0) << "a frame never loaded has nothing to drop";
    EXPECT_FALSE(memo.Disabled());

    // Four digits: View visible, View enabled, Edit visible, Edit enabled. "0011" thus means that
    // View is hidden and disabled while Edit is shown and can be used. The actions are refreshed
    // first, because their state is worked out on update and would otherwise be that of an earlier
    // moment.
    const auto offered = [&memo] {
        Action::updateAll();
        return QString("%1%2%3%4")
            .arg(memo.acView.isVisible())
            .arg(memo.acView.isEnabled())
            .arg(memo.acEdit.isVisible())
            .arg(memo.acEdit.isEnabled());
    };
    EXPECT_EQ(offered(), "0011");
    services.ui.expectDialog<TVelDialogEditText>([&](QWidget& dialog) {
        services.ui.type(dialog, "meContent", "Cash counted on 31 December.");
        services.ui.trigger(dialog, "acSave");
    });
    services.ui.trigger(memo, "acEdit");
    EXPECT_EQ(memo.Contents(), "Cash counted on 31 December.");
    EXPECT_EQ(saved, 1);
    // No host supplied a text here, so it is the accepted edit that leaves the memo loaded.
    EXPECT_TRUE(memo.Loaded());

    services.ui.expectDialog<TVelDialogEditText>([&](QWidget& dialog) {
        services.ui.type(dialog, "meContent", "Thrown away");
        services.ui.trigger(dialog, "acCancel");
    });
    services.ui.trigger(memo, "acEdit");
    EXPECT_EQ(memo.Contents(), "Cash counted on 31 December.") << "a cancelled edit changes nothing";
    EXPECT_EQ(saved, 1);
    // Two dialogs were opened, so two unloads are counted; the cancelled one counts as well, since
    // the text is dropped on the way into the dialog and not on saving.
    EXPECT_EQ(unloaded, 2) << "each dialog starts from the stored text";

    // Only to be viewed, the text stands on the ground of a locked editor, not of one that can be edited.
    const auto ground = [&memo] {
        // The pixel is taken four in from the bottom right corner, which the one short line of
        // text does not reach, so its colour is the background's.
        QWidget& text = *memo.Text().viewport();
        return text.grab().toImage().pixelColor(text.width() - 4, text.height() - 4).name();
    };
    EXPECT_EQ(ground(), themeColor(Tone::Surface).name());
    memo.SetReadOnly(true);
    EXPECT_EQ(offered(), "1100");
    EXPECT_EQ(ground(), themeColor(Tone::Header).name()) << "the text of a memo only to be viewed";
    // Read-only is still set here. Read-only decides which of the two actions is visible, disabled
    // whether the visible one can be used: "1000" keeps View in sight but dead, and lifting
    // read-only alone turns it into "0010".
    memo.SetDisabled(true);
    EXPECT_EQ(offered(), "1000") << "disabled: nothing offered, read-only or not";
    memo.SetReadOnly(false);
    EXPECT_EQ(offered(), "0010");

    memo.SetDisabled(false);
    memo.UnloadMemo();
    // The two dialogs gave two unloads and this call gives the third, so switching read-only and
    // disabled in between dropped nothing.
    EXPECT_EQ(unloaded, 3);
    EXPECT_TRUE(memo.Contents().isEmpty());
    // Unloading a loaded memo locks it both ways, even though disabled was lifted just before; a
    // host that wants it editable again has to set both states anew.
    EXPECT_TRUE(memo.Disabled() && memo.ReadOnly());
}

// The bar's buttons take no keyboard focus: Enter in the text opens it, to edit it or, only to be viewed, to view it.
TEST(MemoFrame, EnterInTheTextOpensItAsTheButtonDoes)
{
    TestServices services;
    TInstance<TAuditDataFrameMemo> memo;
    services.ui.show(memo);
    int saved = 0;
    memo.OnSaveMemo = [&](TAuditDataFrameMemo&) { ++saved; };
    services.ui.expectDialog<TVelDialogEditText>([&](QWidget& dialog) {
        services.ui.type(dialog, "meContent", "Typed from the keyboard.");
        services.ui.trigger(dialog, "acSave");
    });
    // Qt reports the main key as Key_Return and the keypad's as Key_Enter. One is pressed for
    // editing and the other for viewing, so both codes have to be handled.
    QTest::keyClick(&memo.Text(), Qt::Key_Return);
    EXPECT_EQ(memo.Contents(), "Typed from the keyboard.");
    EXPECT_EQ(saved, 1);

    memo.SetReadOnly(true);
    services.ui.expectDialog<TVelDialogEditText>([&](QWidget& dialog) { services.ui.trigger(dialog, "acClose"); });
    QTest::keyClick(&memo.Text(), Qt::Key_Enter);
    EXPECT_EQ(saved, 1) << "only viewed";
}

/// An engagement on the server with a leader, two members, a reviewer and a reader, all on paper B11.
class InfoTexts : public EngagementFixture
{
protected:
    // Builds the data in the order its parts depend on: the leader exists before the engagement
    // that names him, the engagement before its root step is looked up, and each employee before
    // the team row and the access level that refer to the new number.
    InfoTexts() : EngagementFixture(TestServices::Server)
    {
        RegisterEngagementViews();
        RegisterEngagementCommonData();
        const std::map<QString, TACLType> auditor{{"Audits", aclWrite}, {"AuditEdit", aclWrite}};
        const qint64 leader = services.addUser("LEADER", auditor);
        auditID = addBareEngagement(db, methodID, {{"AUDIT_TEAM_LEADER", leader}});
        const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", auditID}});
        // Access is granted under the leader's own login, while the team rows are written through
        // the fixture's connection.
        Connection asLeader(db.options("LEADER"));
        using Grant = std::pair<QString, TAuditAccessLevel>;
        for (const auto& [login, level] : std::initializer_list<Grant>{
                 {"MEMBER", aalFull}, {"COLLEAGUE", aalFull}, {"REVIEWER", aalController}, {"READER", aalRead}}) {
            const qint64 employee = services.addUser(login, auditor);
            db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)",
                       {{"A", auditID}, {"E", employee}});
            // The level is set on the root step alone; the tests then read its effect on B11,
            // further down the tree.
            asLeader.defaultTransaction().execute(
                SqlText::dynamic("execute procedure SET_ACL_STEP(:ID, :A, :E, :LEVEL, 1, 1)"),
                {{"ID", root}, {"A", auditID}, {"E", employee}, {"LEVEL", int(level)}});
        }
        // One commit covers all four grants. Until then other connections, among them those of the
        // users who log in later, would not see them.
        asLeader.defaultTransaction().commit();
    }

    /// Each text's memo as the frame leaves it for the user logged in now: "w" editable, "r" read-only. A window that
    /// shows the paper to be viewed makes its frame read-only before it gives it the texts.
    QString memoStates(bool viewed = false)
    {
        // The frame is declared before the info, so the info is destroyed first. That is why the
        // frame is given null before returning: it must not be left pointing at an object that is
        // gone.
        TInstance<TAuditDataFrameInfo> frame;
        TAuditDataInfo info(paper("B.1", "B11"));
        frame.SetReadOnly(viewed);
        frame.SetInfo(&info);
        QString states;
        for (int text = 0; text < TAuditDataFrameInfo::TextCount; ++text)
            states += frame.Memo(TText(text)).ReadOnly() ? 'r' : 'w';
        frame.SetInfo(nullptr);
        return states;
    }

    // Leaves the given user logged in, so a test that wants to look as somebody else restarts
    // again afterwards. Any mark other than "completed" is taken as the check mark.
    void markAs(const QString& login, const char* mark)
    {
        // The restart comes before the paper is fetched, so that the mark is made in this user's
        // session and not in the previous one.
        services.restart(login);
        TAuditDataItem& b11 = paper("B.1", "B11");
        if (QString(mark) == "completed")
            b11.DoComplete(true, QDateTime::currentDateTime());
        else
            b11.DoCheck(true, QDateTime::currentDateTime());
    }

    // Reads the table itself, past the frames. Without a row the result is empty, and a second row
    // for B11 would show as two texts joined by a bar, so comparing with one text also proves that
    // there is just one row.
    QString storedConclusion()
    {
        return db
            .rows("select C.DOCUMENT_CONCLUSION from AD_DOCUMENT_CONCLUSIONS C join AS_AUDIT_STEP_ITEMS I "
                  "on I.ITEM_ID = C.ITEM_ID and I.AUDIT_ID = C.AUDIT_ID where I.ITEM_SHIF = 'B11' and I.AUDIT_ID = :A",
                  {{"A", auditID}})
            .join('|');
    }

    // Opens the window for whoever is logged in now. After a restart it has to be called again for
    // a fresh reference.
    TAuditDataStepsForm& windowOnB11()
    {
        TAuditDataStepsForm& form = stepsWindow(engagement());
        focusPaper(form, "B.1", "B11");
        return form;
    }
};

// Order of the states: reviewer's comment, findings, team issues, client issues, for subsequent audit, from previous
// audit, note, document type, references, other information, procedures.
TEST_F(InfoTexts, EachTextFollowsTheLevelTheMarksAndTheLeadersRight)
{
    struct Case
    {
        const char* login;
        const char* states;
    };
    // One letter per text in the order above. For the member, "rwwwwrwwwww" locks the first, the
    // reviewer's comment, and the sixth, what came from the previous audit; the reviewer has only
    // the sixth locked.
    for (const Case& c : {Case{"LEADER", "wwwwwwwwwww"}, Case{"REVIEWER", "wwwwwrwwwww"}, Case{"MEMBER", "rwwwwrwwwww"},
                          Case{"READER", "rrrrrrrrrrr"}}) {
        services.restart(c.login);
        EXPECT_EQ(memoStates(), c.states) << c.login
                                          << ": only a controller comments as reviewer, only the leader "
                                             "edits what the previous audit left";
    }
    services.restart("LEADER");
    EXPECT_EQ(memoStates(true), "rrrrrrrrrrr") << "a paper opened to be viewed";

    markAs("MEMBER", "completed");
    services.restart("MEMBER");
    EXPECT_EQ(memoStates(), "rwwwwrwwwww") << "the one who completed it goes on";
    // The colleague has the same level as the member, so only the question of who completed the
    // paper can make their states differ.
    services.restart("COLLEAGUE");
    EXPECT_EQ(memoStates(), "rrrrrrrrrrr") << "another member no longer";
    services.restart("REVIEWER");
    EXPECT_EQ(memoStates(), "wwwwwrwwwww");

    // The completion mark from above is still stored, so the paper is now both completed and
    // checked. The reviewer who set the check is locked out along with the others.
    markAs("REVIEWER", "checked");
    for (const char* login : {"LEADER", "REVIEWER", "MEMBER"}) {
        services.restart(login);
        EXPECT_EQ(memoStates(), "rrrrrrrrrrr") << login << ": a checked paper is read-only for everyone";
    }
}

TEST_F(InfoTexts, AProjectHasNoIssuesFromOrForAnotherAudit)
{
    // The type is changed before the restart, so that the engagement is read with it afterwards.
    db.execute("update AUDIT_AUDITS set ENGAGEMENT_TYPE = 1 where AUDIT_ID = :A", {{"A", auditID}});
    services.restart("MEMBER");
    TInstance<TAuditDataFrameInfo> frame;
    TAuditDataInfo info(paper("B.1", "B11"));
    frame.SetInfo(&info);
    QStringList shown;
    // Hidden tabs stay in the list and keep their index, so each is asked whether it is shown.
    // Eleven texts less the two about other audits leave the nine expected.
    for (int tab = 0; tab < frame.Tabs().count(); ++tab)
        if (frame.TabShown(tab))
            shown << frame.Tabs().item(tab)->text();
    EXPECT_EQ(shown.size(), 9);
    EXPECT_FALSE(shown.contains("Issues for subsequent audit"));
    EXPECT_FALSE(shown.contains("Issues from previous audit"));
    frame.SetInfo(nullptr);
}

// The journey "edit the information tabs": the member writes a finding from the engagement window; what a colleague
// stores meanwhile is what her next edit starts from; a completed engagement keeps its texts.
TEST_F(InfoTexts, AMemberEditsTheInformationTabsFromTheEngagementWindow)
{
    services.restart("MEMBER");
    TAuditDataStepsForm& form = windowOnB11();
    // This handler runs when "acItemInfo" is triggered below. The edit dialogs are nested in it
    // and are opened while the information window is still up.
    services.ui.expectDialog<TAuditDataInfoForm>([&](TAuditDataInfoForm& window) {
        EXPECT_EQ(window.Frame().CurrentTab(), TText::itControllerComment);
        EXPECT_FALSE(window.Frame().Memo(TText::itConclusion).Loaded()) << "a text is read when its tab is shown";
        window.Frame().SelectTab(TText::itConclusion);
        TAuditDataFrameMemo& findings = window.Frame().Memo(TText::itConclusion);
        EXPECT_TRUE(findings.Loaded());
        services.ui.expectDialog<TVelDialogEditText>([&](QWidget& dialog) {
            services.ui.type(dialog, "meContent", "Two bank accounts were not confirmed.");
            services.ui.trigger(dialog, "acSave");
        });
        services.ui.trigger(findings, "acEdit");
        // Checked while the window is still open, which shows that the finding does not wait for
        // the window to close.
        EXPECT_EQ(storedConclusion(), "Two bank accounts were not confirmed.") << "written at once";
        services.ui.screenshot(window, "engagement/information");

        Connection asColleague(db.options("COLLEAGUE"));
        asColleague.defaultTransaction().execute(
            SqlText::dynamic("update VIEW_DOC_CONCLUSIONS set DOCUMENT_CONCLUSION = 'Confirmations are due.' "
                             "where AUDIT_ID = :A"),
            {{"A", auditID}});
        // The colleague's text has to be committed before the member opens her dialog, or her
        // session could not see it. Her memo still holds her own text at this point, so finding
        // the colleague's in the dialog proves that it was read again.
        asColleague.defaultTransaction().commit();
        services.ui.expectDialog<TVelDialogEditText>([&](QWidget& dialog) {
            EXPECT_EQ(UiDriver::text(dialog, "meContent"), "Confirmations are due.");
            services.ui.trigger(dialog, "acCancel");
        });
        services.ui.trigger(findings, "acEdit");
        services.ui.trigger(window, "acClose");
    });
    services.ui.trigger(form.Items(), "acItemInfo");

    // The finish time is set behind the session's back; the restart makes the engagement load as a
    // locked one, and the window is then fetched anew.
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :A", {{"A", auditID}});
    services.restart("MEMBER");
    TAuditDataStepsForm& locked = windowOnB11();
    services.ui.expectDialog<TAuditDataInfoForm>([&](TAuditDataInfoForm& window) {
        window.Frame().SelectTab(TText::itConclusion);
        TAuditDataFrameMemo& findings = window.Frame().Memo(TText::itConclusion);
        Action::updateAll();
        EXPECT_FALSE(findings.acEdit.isVisible()) << "a locked engagement's texts are not offered to be typed";
        EXPECT_TRUE(findings.acView.isVisible() && findings.acView.isEnabled());
        services.ui.expectDialog<TVelDialogEditText>([&](QWidget& dialog) {
            EXPECT_EQ(UiDriver::text(dialog, "meContent"), "Confirmations are due.");
            services.ui.trigger(dialog, "acClose");
        });
        services.ui.trigger(findings, "acView");
        services.ui.trigger(window, "acClose");
    });
    services.ui.trigger(locked.Items(), "acItemInfo");
    // The colleague's text is still the stored one: neither the cancelled edit nor the later
    // viewing wrote anything.
    EXPECT_EQ(storedConclusion(), "Confirmations are due.");
    for (const char* login : {"LEADER", "REVIEWER", "MEMBER"}) {
        services.restart(login);
        EXPECT_EQ(memoStates(), "rrrrrrrrrrr") << login << ": a locked engagement's texts are only read";
    }
}

// The information window opens on the tab its user last read, with that tab's text read; a colleague's window keeps
// its own tab, and a project, which hides the tab, opens on the first.
TEST_F(InfoTexts, TheWindowOpensOnTheTabItsUserLastRead)
{
    // A note is stored beforehand so that the tab has a known text: finding it on opening shows
    // that the text was really read, and not merely that the memo calls itself loaded.
    Connection asColleague(db.options("COLLEAGUE"));
    asColleague.defaultTransaction().execute(
        SqlText::dynamic("update or insert into VIEW_DOC_NOTES (ITEM_ID, AUDIT_ID, DOCUMENT_NOTE) values (:I, :A, "
                         "'Ask for the lease') matching (ITEM_ID, AUDIT_ID)"),
        {{"I", itemID("B11")}, {"A", auditID}});
    asColleague.defaultTransaction().commit();
    // Opens and closes the window once and returns the tab it opened on, or -1 if the handler
    // never ran. A pick of zero or more is selected only after that tab was noted, so it affects
    // the next opening and not the result of this one.
    const auto openOn = [&](int pick = -1) {
        int shown = -1;
        services.ui.expectDialog<TAuditDataInfoForm>([&](TAuditDataInfoForm& window) {
            shown = window.Frame().CurrentTab();
            // The index is checked before it is cast, since only the indexes below TextCount stand
            // for a text with a memo.
            if (shown >= 0 && shown < TAuditDataFrameInfo::TextCount) {
                EXPECT_TRUE(window.Frame().Memo(TText(shown)).Loaded()) << "the tab shown has its text";
            }
            if (shown == TText::itNote) {
                EXPECT_EQ(window.Frame().Memo(TText::itNote).Contents(), "Ask for the lease");
            }
            if (pick >= 0)
                window.Frame().SelectTab(pick);
            services.ui.trigger(window, "acClose");
        });
        services.ui.trigger(windowOnB11().Items(), "acItemInfo");
        return shown;
    };
    services.restart("MEMBER");
    EXPECT_EQ(openOn(TText::itNote), TText::itControllerComment) << "nothing stored yet: the first tab";
    // Opens on the note picked by the call before, and leaves the window on the previous audit's
    // tab. That choice is what the last call meets once the engagement has become a project and
    // hides the tab.
    EXPECT_EQ(openOn(TText::itPrevAuditQuestions), TText::itNote);
    services.restart("COLLEAGUE");
    EXPECT_EQ(openOn(), TText::itControllerComment) << "the member's tab is hers";
    services.restart("MEMBER");
    db.execute("update AUDIT_AUDITS set ENGAGEMENT_TYPE = 1 where AUDIT_ID = :A", {{"A", auditID}});
    EXPECT_EQ(openOn(), TText::itControllerComment) << "a project has no issues from the previous audit";
}

// Three sessions build on each other's stored marks: the member completes B11, the reviewer checks
// it, and the member then finds it read-only. Each of the first two frames lives in its own block,
// so that it is gone before the next restart.
TEST_F(InfoTexts, TheGeneralFrameWritesOnlyWhatChangedAndTheReviewMarkOnlyForAController)
{
    services.restart("MEMBER");
    {
        TInstance<TAuditDataFrameGeneral> frame;
        const QList<QLabel*> labels = frame.findChildren<QLabel*>();
        for (const auto& [editor, caption] : {std::pair<QWidget*, const char*>{&frame.edCompletedBy, "Complete by"},
                                              {&frame.edCheckedBy, "Checked by"}}) {
            // Searches by buddy, the editor that a label is tied to, so a caption that is present
            // but tied to another field fails as well. The assertion on the end iterator has to
            // precede the dereference.
            const auto label = std::ranges::find(labels, editor, &QLabel::buddy);
            ASSERT_NE(label, labels.end()) << caption;
            EXPECT_EQ((*label)->text(), caption);
        }
        frame.SetDataItem(&paper("B.1", "B11"));
        EXPECT_TRUE(frame.edDocScore.isEnabled()) << "a program's score is entered by hand";
        EXPECT_FALSE(frame.dtpCompletedOn.isEnabled());
        services.ui.type(frame, "edDocNumber", "WP-11");
        services.ui.check(frame, "chCompleted");
        EXPECT_EQ(frame.dtpCompletedOn.value().toDate(), QDate::currentDate()) << "ticking fills today";
        // The tick is made in the frame, but saving must leave it out: the stored mark is still 0
        // below while the completion from the same save is 1.
        services.ui.check(frame, "chChecked");
        frame.Save();
        frame.SetDataItem(nullptr);
    }
    // The stored value is a list separated by bars; section 0 to 0 takes its first field, the mark
    // itself.
    EXPECT_EQ(stored("COMPLETED", "B11").section('|', 0, 0), "1");
    EXPECT_EQ(stored("CHECKED", "B11").section('|', 0, 0), "0") << "below Controller the review mark stays";
    EXPECT_EQ(
        db.scalar("select DOCUMENT_NUMBER from AD_AUDIT_STEP_ITEMS D join AS_AUDIT_STEP_ITEMS I on "
                  "I.ITEM_ID = D.ITEM_ID and I.AUDIT_ID = D.AUDIT_ID where I.ITEM_SHIF = 'B11' and D.AUDIT_ID = :A",
                  {{"A", auditID}})
            .toString(),
        "WP-11");

    services.restart("REVIEWER");
    // The whole stored value is kept, not just the mark, so that a needless save which rewrote any
    // part of it would show.
    const QString before = stored("COMPLETED", "B11");
    {
        TInstance<TAuditDataFrameGeneral> frame;
        frame.SetDataItem(&paper("B.1", "B11"));
        EXPECT_EQ(UiDriver::text(frame, "edCompletedBy"), "MEMBER")
            << "the member is on the team, named without the blanks of the names they lack";
        frame.Save();
        EXPECT_EQ(stored("COMPLETED", "B11"), before) << "nothing changed, nothing written";
        services.ui.check(frame, "chChecked");
        // Completion is locked as soon as the check is ticked, before anything is saved.
        EXPECT_FALSE(frame.chCompleted.isEnabled()) << "while checked, completion cannot change";
        frame.Save();
        frame.SetDataItem(nullptr);
    }
    EXPECT_EQ(stored("CHECKED", "B11").section('|', 0, 0), "1");

    services.restart("MEMBER");
    TInstance<TAuditDataFrameGeneral> frame;
    frame.SetDataItem(&paper("A", "A1"));
    EXPECT_FALSE(frame.edDocScore.isEnabled()) << "a checklist's score follows from its answers";
    // The same frame goes from one paper to the next without being cleared in between, so score
    // and read-only state have to be worked out afresh for each paper.
    frame.SetDataItem(&paper("B.1", "B11"));
    EXPECT_TRUE(frame.ReadOnly()) << "checked by the reviewer";
    frame.SetDataItem(nullptr);
}

} // namespace
} // namespace quenley::test
