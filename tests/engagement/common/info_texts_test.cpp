#include "core/modules/audit_app.h"
#include "core/modules/engagement_manager.h"
#include "engagement/common/audit_data_info.h"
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
    InfoTexts() : services(registered()) {}

    static TestServices::Place registered()
    {
        RegisterEngagementModel();
        return TestServices::Embedded;
    }

    IAuditDataItem& paper()
    {
        if (!item)
            item = AuditApp->Audits().OpenAudit(auditID).GetItem(itemID);
        return *item;
    }

    QString stored(const QString& table, const QString& columns)
    {
        return db
            .rows("select " + columns + " from " + table + " where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID",
                  {{"ITEM_ID", itemID}, {"AUDIT_ID", auditID}})
            .join(' ');
    }

    int writes() { return db.scalar("select count(*) from AD_DOCUMENT_NOTES").toInt(); }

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
    info.Note().SetValue("Seen the ledger");
    info.Note().SetValue("Seen the ledger twice");
    EXPECT_EQ(stored("AD_DOCUMENT_NOTES", "DOCUMENT_NOTE"), "Seen the ledger twice") << "the row is updated";

    TAuditDataInfo fresh(paper());
    fresh.Note().SetValue("");
    EXPECT_EQ(stored("AD_DOCUMENT_NOTES", "DOCUMENT_NOTE"), "Seen the ledger twice")
        << "an empty text on an entry never read is no change";
    EXPECT_EQ(fresh.Note().Value(), "Seen the ledger twice");
}

TEST_F(InfoTexts, TheDiscussedMarkAndTheIssuesAreWrittenApart)
{
    TAuditDataInfo info(paper());
    info.CustomerQuestions().SetValue("Ask about the loan");
    EXPECT_EQ(stored("AD_DOCUMENT_CUSTOMER_QUESTIONS", "QUESTIONS, QUESTIONS_DISCUSSED"), "Ask about the loan|0");
    db.execute("update AD_DOCUMENT_CUSTOMER_QUESTIONS set QUESTIONS = 'Changed elsewhere'");
    info.CustomerQuestions().SetDiscussed(true);
    EXPECT_EQ(stored("AD_DOCUMENT_CUSTOMER_QUESTIONS", "QUESTIONS, QUESTIONS_DISCUSSED"), "Changed elsewhere|1")
        << "the mark alone leaves the text as stored";

    info.Unload();
    EXPECT_EQ(info.CustomerQuestions().Value(), "Changed elsewhere") << "a new entry reads again";
    EXPECT_TRUE(info.CustomerQuestions().Discussed());

    info.Conclusion().SetValue("Fairly stated");
    const qint64 otherID =
        db.scalar("select max(ITEM_ID) from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A", {{"A", auditID}}).toInt64();
    ASSERT_NE(otherID, itemID);
    const std::unique_ptr<IAuditDataItem> other = paper().Method().GetItem(otherID);
    TAuditDataInfo copy(*other);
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
    AuditApp->Audits().UnloadCurrent();
    item.reset();
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", auditID}});

    TAuditDataInfo locked(paper());
    ASSERT_TRUE(paper().Method().Completed());
    EXPECT_EQ(errorOf([&] { locked.Note().SetValue("After completion"); }), "The audit is completed");
    EXPECT_EQ(errorOf([&] { locked.TeamQuestions().SetDiscussed(true); }), "The audit is completed");
    EXPECT_EQ(errorOf([&] { locked.Save(); }), "The audit is completed");
    EXPECT_EQ(locked.Note().Value(), "Before completion") << "the refused text is not kept in memory either";
    EXPECT_EQ(stored("AD_DOCUMENT_NOTES", "DOCUMENT_NOTE"), "Before completion");
    EXPECT_TRUE(stored("AD_DOCUMENT_TEAM_QUESTIONS", "QUESTIONS").isEmpty());
}

} // namespace
} // namespace quenley::test
