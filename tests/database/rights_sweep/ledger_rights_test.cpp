#include "rights_sweep_fixture.h"

#include "platform/data/connection.h"
#include "support/error_text.h"

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// The ledgers of Calder Mills and a sample over its journal, written by NAIR, who has full access at its root.
class LedgerRightsOnServer : public RightsSweepOnServer
{
protected:
    LedgerRightsOnServer()
    {
        db.execute("insert into AD_DOC_DIARY (AUDIT_ID, DOC_NUMBER) values (:A, 'J1')", {{"A", engagement}});
        db.execute("insert into AD_RD_VAT_DOCUMENTS (AUDIT_ID, DOCUMENT_NUMBER) values (:A, 'V1')",
                   {{"A", engagement}});
        row = db.scalar("select DIARY_ID from AD_DOC_DIARY where AUDIT_ID = :A", {{"A", engagement}}).toInt64();
        db.execute(
            "execute procedure UPDATE_AD_SAMPLES(null, :A, null, null, 'Cut-off', null, 'AD_DOC_DIARY', 'Random')",
            {{"A", engagement}});
        sample = db.scalar("select SAMPLE_ID from AD_SAMPLES where AUDIT_ID = :A", {{"A", engagement}}).toInt64();
    }

    /// What the ledgers and the sample hold.
    QStringList stored()
    {
        return db.rows("select 'J', DOC_NUMBER, DOC_DESC from AD_DOC_DIARY where AUDIT_ID = :A "
                       "union all select 'V', DOCUMENT_NUMBER, ITEMS_DESC from AD_RD_VAT_DOCUMENTS where AUDIT_ID = :A "
                       "union all select 'S', RECORD_ID, ERROR_DESC from AD_SAMPLES_RECORDS where AUDIT_ID = :A "
                       "order by 1, 2",
                       {{"A", engagement}});
    }

    qint64 row = -1, sample = -1;
};

TEST_F(LedgerRightsOnServer, ATransactionThatGoesOnAfterTheEngagementIsCompletedChangesNoLedgerNorSample)
{
    // NAIR's transaction writes the journal while the engagement is open; the partner then completes it, and the
    // transaction, which sees what others commit, tries every kind of write again.
    const Params on{{"A", engagement}, {"ROW", row}, {"S", sample}};
    Connection nair(db.options("NAIR"));
    Transaction work(nair);
    work.execute(SqlText::dynamic("update VIEW_USER_AD_DOC_DIARY set DOC_DESC = 'open' where AUDIT_ID = :A"), on);
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", on);
    for (const char* sql : {
             "insert into VIEW_USER_AD_DOC_DIARY (AUDIT_ID, DOC_NUMBER) values (:A, 'J2')",
             "update VIEW_USER_AD_DOC_DIARY set DOC_DESC = 'after' where AUDIT_ID = :A",
             "delete from VIEW_USER_AD_RD_VAT_DOCUMENTS where AUDIT_ID = :A",
             "execute procedure UPDATE_SAMPLE_RECORD(:S, :A, 'AD_DOC_DIARY', :ROW, 1, 1, 0, 'after')",
         })
        EXPECT_THAT(errorOf([&] { work.execute(SqlText::dynamic(sql), on); }), HasSubstr("ERRAUDITISCOMPLETED")) << sql;
    work.commit();
    EXPECT_EQ(stored(), QStringList({"J|J1|open", "V|V1|<null>"})) << "only the write made while it was open";
}

} // namespace
} // namespace quenley::test
