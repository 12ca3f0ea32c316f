#include "rights_sweep_fixture.h"

#include "platform/data/connection.h"
#include "support/error_text.h"

namespace quenley::test {
namespace {

// A paper that a transaction deleted passes the content check for the rest of that transaction, so that its rows can
// follow it. MEMBER, who may edit the approach, deletes B21: nothing can then be written for it in that transaction,
// neither what hangs from the paper nor a lock on its document, which would outlive it and stand in the way once the
// paper came back under its key.
TEST_F(RightsSweepOnServer, APaperDeletedInATransactionLetsNothingBeWrittenForItAfterwards)
{
    letEditTheApproach({"MEMBER"});
    // Its checked procedure, and the other member's completion of the paper and of that procedure, would keep the
    // paper from him: they are taken back.
    db.execute("update AD_IT_PROGRAM_ITEMS set CHECKED = 0, CHECKED_ON = null, CHECKED_BY = null, COMPLETED = 0, "
               "COMPLETED_ON = null, COMPLETED_BY = null where AUDIT_ID = :A and ITEM_ID = :P",
               {{"A", engagement}, {"P", checkedProcedure}});
    const Value b21 = paper(engagement, "B21");
    db.execute("update AD_AUDIT_STEP_ITEMS set COMPLETED = 0, COMPLETED_ON = null, COMPLETED_BY = null "
               "where AUDIT_ID = :A and ITEM_ID = :I",
               {{"A", engagement}, {"I", b21}});
    const Params on{
        {"A", engagement}, {"I", b21}, {"KEY", QString("AD_FILE-%d%1-%2").arg(b21.toInt64()).arg(engagement)}};
    const QStringList writes{"execute procedure ADD_AD_DOCUMENT_INFOERRORS(:I, :A, 'x', 0)",
                             "insert into VIEW_DOC_NOTES (ITEM_ID, AUDIT_ID, DOCUMENT_NOTE) values (:I, :A, 'x')",
                             "execute procedure ADD_AD_STEPITEM_RISK_IDENT(null, :A, 'R9', 'x', null, 2, 5, 0, 0, 0, "
                             "0, null, 0, 0, 0, null, null, :I)",
                             "execute procedure CORE_LOCK_OBJECT(:KEY)"};
    Connection member(db.options("MEMBER"));
    Transaction work(member);
    work.execute(SqlText::dynamic("delete from TM_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :I"), on);
    for (const QString& write : writes)
        EXPECT_NE(errorOf([&] { work.execute(SqlText::dynamic(write), on); }), "no error") << write.toStdString();
    work.commit();
    EXPECT_TRUE(
        db.rows("select INFOERROR from AD_DOCUMENT_INFOERRORS where AUDIT_ID = :A and ITEM_ID = :I "
                "union all select DOCUMENT_NOTE from AD_DOCUMENT_NOTES where AUDIT_ID = :A and ITEM_ID = :I "
                "union all select RISK_ID from AD_DOCUMENT_RISK_IDENTIFIED where AUDIT_ID = :A and ITEM_ID = :I "
                "union all select OBJECT_ID from CORE_LOCKED_OBJECTS where OBJECT_ID = :KEY",
                on)
            .isEmpty());
}

} // namespace
} // namespace quenley::test
