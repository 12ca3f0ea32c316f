/*
 * Exercises the texts kept for one paper of an engagement, such as its note, conclusion and
 * questions. A TAuditDataInfo built on the paper reads its entries from the database and writes a
 * change at once, so the tests compare the object with direct SQL on the same rows. Later tests
 * follow the texts into the XML output, the copy and completion procedures and the bulk read for a
 * whole engagement. The fixture opens the paper on demand, which lets a test drop it, alter the
 * database and open it again.
 */
#include "core/modules/audit_app.h"
#include "core/modules/audit_copy_options.h"
#include "core/modules/common_datasets.h"
#include "core/modules/engagement_archive.h"
#include "core/modules/engagement_manager.h"
#include "engagement/common/audit_data_common_dm.h"
#include "engagement/common/audit_data_info.h"
#include "engagement/model/audit_data_item.h"
#include "engagement/model/audit_data_methods.h"
#include "support/error_text.h"
#include "support/sample/sample_methodology.h"
#include "support/services/test_services.h"

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

/// The texts of the first paper of an engagement.
class InfoTexts : public testing::Test
{
protected:
    // Passing registered() as the argument makes the engagement model's registration run before
    // TestServices is constructed, and so before the member initialisers that use the database.
    InfoTexts() : services(registered()) {}

    static TestServices::Place registered()
    {
        RegisterEngagementModel();
        return TestServices::Embedded;
    }

    // Opens the paper on the first call and returns the same one until a test resets item. The
    // next call then opens the engagement again and sees what the database holds by that time.
    IAuditDataItem& paper()
    {
        if (!item)
            item = AuditApp->Audits().OpenAudit(auditID).GetItem(itemID);
        return *item;
    }

    // Joins the columns of a row with '|' and rows with a space, as in "Ask about the loan|0";
    // without a row the result is empty. The table and columns are pasted into the SQL, so pass
    // literals only, while the two ids are bound.
    QString stored(const QString& table, const QString& columns)
    {
        return db
            .rows("select " + columns + " from " + table + " where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID",
                  {{"ITEM_ID", itemID}, {"AUDIT_ID", auditID}})
            .join(' ');
    }

    int writes() { return db.scalar("select count(*) from AD_DOCUMENT_NOTES").toInt(); }

    // The order of these members matters, because they are initialised as declared: db comes from
    // services, auditID needs db and methodID, and itemID is looked up by auditID.
    TestServices services;
    TestDatabase& db = services.database();
    qint64 methodID = addSampleMethodology();
    qint64 auditID = addBareEngagement(db, methodID);
    qint64 itemID =
        db.scalar("select min(ITEM_ID) from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A", {{"A", auditID}}).toInt64();
    std::unique_ptr<IAuditDataItem> item;
};

TEST_F(InfoTexts, ATextIsWrittenTheMomentItChangesAndOnlyThen)
{
    TAuditDataInfo info(paper());
    info.Load();
    EXPECT_TRUE(info.Note().Value().isEmpty());
    EXPECT_FALSE(info.TeamQuestions().Discussed());
    EXPECT_TRUE(stored("AD_DOCUMENT_NOTES", "DOCUMENT_NOTE").isEmpty()) << "reading writes no row";

    info.Note().SetValue("Seen the ledger");
    EXPECT_EQ(stored("AD_DOCUMENT_NOTES", "DOCUMENT_NOTE"), "Seen the ledger");
    // Setting the same value again is no change, and the next value replaces the row. Because
    // stored() joins every row it finds, a second insert would show as two texts in a row instead
    // of one.
    info.Note().SetValue("Seen the ledger");
    info.Note().SetValue("Seen the ledger twice");
    EXPECT_EQ(stored("AD_DOCUMENT_NOTES", "DOCUMENT_NOTE"), "Seen the ledger twice") << "the row is updated";

    TAuditDataInfo fresh(paper());
    fresh.Note().SetValue("");
    EXPECT_EQ(stored("AD_DOCUMENT_NOTES", "DOCUMENT_NOTE"), "Seen the ledger twice")
        << "an empty text on an entry never read is no change";
    // Value() now reads the row, which shows that the ignored call left no empty text in memory to
    // hide the stored one.
    EXPECT_EQ(fresh.Note().Value(), "Seen the ledger twice");
}

TEST_F(InfoTexts, TheDiscussedMarkAndTheIssuesAreWrittenApart)
{
    TAuditDataInfo info(paper());
    info.CustomerQuestions().SetValue("Ask about the loan");
    EXPECT_EQ(stored("AD_DOCUMENT_CUSTOMER_QUESTIONS", "QUESTIONS, QUESTIONS_DISCUSSED"), "Ask about the loan|0");
    // The object still remembers "Ask about the loan", so an update that wrote both columns when
    // the mark is set would put that old text back.
    db.execute("update AD_DOCUMENT_CUSTOMER_QUESTIONS set QUESTIONS = 'Changed elsewhere'");
    info.CustomerQuestions().SetDiscussed(true);
    EXPECT_EQ(stored("AD_DOCUMENT_CUSTOMER_QUESTIONS", "QUESTIONS, QUESTIONS_DISCUSSED"), "Changed elsewhere|1")
        << "the mark alone leaves the text as stored";

    info.Unload();
    EXPECT_EQ(info.CustomerQuestions().Value(), "Changed elsewhere") << "a new entry reads again";
    EXPECT_TRUE(info.CustomerQuestions().Discussed());

    info.Conclusion().SetValue("Fairly stated");
    // itemID is the smallest id in the engagement, so the largest one is a different paper as soon
    // as there are two; the assertion below guards against a sample with just one.
    const qint64 otherID =
        db.scalar("select max(ITEM_ID) from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A", {{"A", auditID}}).toInt64();
    ASSERT_NE(otherID, itemID);
    const std::unique_ptr<IAuditDataItem> other = paper().Method().GetItem(otherID);
    TAuditDataInfo copy(*other);
    // Assign writes through to the target paper's rows at once, with no Save after it, and carries
    // the discussed mark along with the text.
    copy.Assign(info);
    EXPECT_EQ(db.rows("select ITEM_ID, DOCUMENT_CONCLUSION from AD_DOCUMENT_CONCLUSIONS order by ITEM_ID").join(' '),
              QString("%1|Fairly stated %2|Fairly stated").arg(itemID).arg(otherID));
    EXPECT_EQ(db.rows("select QUESTIONS, QUESTIONS_DISCUSSED from AD_DOCUMENT_CUSTOMER_QUESTIONS "
                      "where ITEM_ID = :ID",
                      {{"ID", otherID}})
                  .join(' '),
              "Changed elsewhere|1");
}

TEST_F(InfoTexts, ACompletedEngagementRefusesEveryWriteAndKeepsItsTexts)
{
    TAuditDataInfo info(paper());
    info.Note().SetValue("Before completion");
    // The completion date is set directly in the table, so the loaded engagement and the cached
    // paper are dropped first. The next paper() then opens the engagement anew and finds it
    // completed.
    AuditApp->Audits().UnloadCurrent();
    item.reset();
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", auditID}});

    TAuditDataInfo locked(paper());
    ASSERT_TRUE(paper().Method().Completed());
    EXPECT_EQ(errorOf([&] { locked.Note().SetValue("After completion"); }), "The audit is completed");
    EXPECT_EQ(errorOf([&] { locked.TeamQuestions().SetDiscussed(true); }), "The audit is completed");
    // Save is refused even though both changes before it were turned down and there is nothing new
    // to write.
    EXPECT_EQ(errorOf([&] { locked.Save(); }), "The audit is completed");
    EXPECT_EQ(locked.Note().Value(), "Before completion") << "the refused text is not kept in memory either";
    EXPECT_EQ(stored("AD_DOCUMENT_NOTES", "DOCUMENT_NOTE"), "Before completion");
    EXPECT_TRUE(stored("AD_DOCUMENT_TEAM_QUESTIONS", "QUESTIONS").isEmpty());
}

TEST_F(InfoTexts, TheDocumentHoldsEachTextThatIsNotEmptyWhole)
{
    TAuditDataInfo info(paper());
    xml::Document empty;
    info.WriteXML(empty.ensureRoot("StepItem"));
    // Info is written even when the paper has no texts; it is then an empty element, not a missing
    // one.
    EXPECT_EQ(empty.root().toXml(), "<StepItem><Info/></StepItem>");

    // The text contains "]]>", which would end a CDATA section early, and angle brackets, which
    // would read as markup. It comes back whole only if the writer deals with both.
    info.Conclusion().SetValue("Fairly stated]]> with <care>");
    info.TeamQuestions().SetValue("Ask about stock");
    info.TeamQuestions().SetDiscussed(true);
    info.CustomerQuestions().SetValue("Confirm the loan");
    // Dropping the entries makes WriteXML fetch the texts from the database instead of reusing
    // what was just set.
    info.Unload();

    xml::Document written;
    info.WriteXML(written.ensureRoot("StepItem"));
    const xml::Element texts = written.root().child("Info");
    QStringList names;
    // The "-" default stands for an absent attribute, so "Conclusion=-" means that a conclusion
    // has no discussed mark at all, while the questions write theirs even when it is false.
    for (const xml::Element& text : texts.children())
        names << text.name() + '=' + text.attribute("discussed", "-");
    EXPECT_EQ(names, QStringList({"Conclusion=-", "CustomerQuestions=false", "TeamQuestions=true"}))
        << "in the document's order, and nothing for the empty texts";
    EXPECT_EQ(texts.child("Conclusion").firstText(), "Fairly stated]]> with <care>");

    // The paper's findings, from the feature that keeps them, close the element.
    RegisterItemOutputWriter(TItemOutputPart::Findings,
                             {.WriteXML = [](IAuditDataItem& item, const xml::Element& node) {
                                 node.appendChild("Ascertainments").setAttribute("Item", QString::number(item.ID()));
                             }});
    xml::Document withFindings;
    info.WriteXML(withFindings.ensureRoot("StepItem"));
    const QList<xml::Element> parts = withFindings.root().child("Info").children();
    ASSERT_FALSE(parts.isEmpty());
    EXPECT_EQ(parts.back().name(), "Ascertainments");
    EXPECT_EQ(parts.back().attribute("Item"), QString::number(paper().ID()));
}

TEST_F(InfoTexts, APaperKeepsItsTextsOnceTheCommonDataSuppliesThem)
{
    // The copy options are a static list shared by the whole process, so it is emptied first. What
    // the list holds at the end is then exactly what registering the common data added.
    TAuditCopyOptions::Clear();
    RegisterEngagementCommonData();
    auto* own = dynamic_cast<TAuditDataItem*>(&paper());
    ASSERT_NE(own, nullptr);
    TAuditDataInfo& info = InfoOf(*own);
    // Asking twice for the same paper must give one object, otherwise entries would be kept in two
    // places. After Unload the test asks InfoOf again instead of using the earlier reference.
    EXPECT_EQ(&InfoOf(*own), &info);
    info.Note().SetValue("Seen");
    own->Unload();
    EXPECT_EQ(InfoOf(*own).Note().Value(), "Seen") << "unloading drops the entries, which read again";

    QStringList keys;
    for (int i = 0; i < TAuditCopyOptions::Count(); ++i)
        keys << TAuditCopyOptions::GetItem(i);
    EXPECT_EQ(keys, QStringList({"DOCCONCL", "DOCQTNS", "DOCINF"}));
}

TEST_F(InfoTexts, ACopyTakesTheTextsItsOptionsNameAndTheNextYearFindsTheNotesLeftForIt)
{
    TAuditDataInfo info(paper());
    info.Conclusion().SetValue("Fair");
    info.Note().SetValue("A note");
    info.NextAuditNotes().SetValue("Look at the leases");
    info.TeamQuestions().SetValue("Ask about stock");
    info.TeamQuestions().SetDiscussed(true);
    // Gives one string per table in the order listed, so the indexes below are fixed: 0 is the
    // conclusions, 1 the notes, 3 the team questions and 4 the issues from the previous audit.
    // mid(12) cuts the 12 characters of "AD_DOCUMENT_", which turns AD_DOCUMENT_NOTES into
    // "NOTES"; a table without rows for the engagement yields "NOTES:" alone.
    const auto textsOf = [&](qint64 audit) {
        QStringList texts;
        for (const char* table : {"AD_DOCUMENT_CONCLUSIONS", "AD_DOCUMENT_NOTES", "AD_DOCUMENT_NEXTAUDIT_NOTES",
                                  "AD_DOCUMENT_TEAM_QUESTIONS", "AD_DOCUMENT_PREVAUDIT_QUESTIONS"})
            texts << QString(table).mid(12) + ':' +
                         db.rows(QString("select * from %1 where AUDIT_ID = :A").arg(table), {{"A", audit}}).join(',');
        return texts;
    };
    // The procedure returns the id of the new engagement, which textsOf then reads. Options are
    // passed as keys that each end in a semicolon, as in "DOCCONCL;DOCQTNS;".
    const auto copy = [&](const QString& options) {
        return db
            .scalar("execute procedure COPY_AUDIT(:OLD, null, null, :OPTIONS)",
                    {{"OLD", auditID}, {"OPTIONS", options}})
            .toInt64();
    };

    const QStringList none = textsOf(copy(""));
    EXPECT_EQ(none.join(' '), "CONCLUSIONS: NOTES: NEXTAUDIT_NOTES: TEAM_QUESTIONS: PREVAUDIT_QUESTIONS:");
    const QStringList some = textsOf(copy("DOCCONCL;DOCQTNS;"));
    EXPECT_TRUE(some[0].contains("|Fair")) << some[0].toStdString();
    EXPECT_EQ(some[1], "NOTES:") << "the other texts need their own option";
    // The '|' before the text ties the match to the start of a column, and the "|1" after it shows
    // that the discussed mark was copied too.
    EXPECT_TRUE(some[3].contains("|Ask about stock|1")) << some[3].toStdString();

    AuditApp->Audits().UnloadCurrent();
    item.reset();
    // The completion's dialog has every option ticked until the user unticks it.
    const qint64 next = db.scalar("execute procedure COMPLETE_AUDIT(:A, 1, 0, 1, 1, 1, 2, null, "
                                  "'DOCCONCL;DOCINF;DOCQTNS;')",
                                  {{"A", auditID}})
                            .toInt64();
    const QStringList following = textsOf(next);
    EXPECT_EQ(following.mid(0, 4).join(' '), "CONCLUSIONS: NOTES: NEXTAUDIT_NOTES: TEAM_QUESTIONS:")
        << "the next year writes its own texts and starts its issues afresh";
    // The note left for the next audit arrives there as an issue of the previous one, with its
    // mark unset, hence the "|0".
    EXPECT_TRUE(following[4].contains("|Look at the leases|0")) << following[4].toStdString();
}

// A run that writes every paper reads each kind of text once for the engagement: the papers see what they would read
// alone, a paper without a row has empty texts, and once the run is over a paper reads its own again.
TEST_F(InfoTexts, TheTextsReadForTheWholeEngagementAreThoseThatEachPaperReads)
{
    TAuditDataInfo writer(paper());
    writer.Conclusion().SetValue("No exceptions");
    writer.TeamQuestions().SetValue("Who counted the stock?");
    writer.TeamQuestions().SetDiscussed(true);
    const qint64 other =
        db.scalar("select max(ITEM_ID) from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A", {{"A", auditID}}).toInt64();
    std::unique_ptr<IAuditDataItem> second = AuditApp->Audits().OpenAudit(auditID).GetItem(other);
    ASSERT_TRUE(second);

    // A new TAuditDataInfo is built on each call, so the result comes from a fresh read and not
    // from the entries that writer holds.
    const auto written = [](IAuditDataItem& paper) {
        TAuditDataInfo info(paper);
        info.Load();
        const xml::Document document;
        info.WriteXML(document.ensureRoot("Item"));
        return document.toText();
    };
    const QString alone = written(paper()), secondAlone = written(*second);
    {
        // The lifetime of this object is the run: while it exists, a TAuditDataInfo takes its
        // texts from it without being handed it, and the closing brace ends that. The update right
        // after it shows that the texts were read on construction, since a later read would give
        // "Changed behind the run".
        const TAuditDataInfoTexts texts(auditID);
        db.execute("update AD_DOCUMENT_CONCLUSIONS set DOCUMENT_CONCLUSION = 'Changed behind the run'");
        EXPECT_EQ(written(paper()), alone);
        EXPECT_EQ(written(*second), secondAlone);
        TAuditDataInfo read(paper());
        EXPECT_EQ(read.Conclusion().Value(), "No exceptions") << "taken from the run, not read again";
        EXPECT_TRUE(read.TeamQuestions().Discussed());
    }
    EXPECT_EQ(TAuditDataInfo(paper()).Conclusion().Value(), "Changed behind the run");
}

} // namespace
} // namespace quenley::test
