#include "core/database/vel_dm.h"
#include "engagement/files/files_fixture.h"
#include "risk/container/risks.h"
#include "risk/register/risk_register.h"

#include <QDir>

namespace quenley::test {
namespace {

/// Anna carries the register of an engagement out to raw-file sections and back, on the server.
class RiskRawFiles : public FilesFixture
{
protected:
    RiskRawFiles()
    {
        RegisterRisks();
        RegisterRiskRegister();
        db.execute("insert into AS_AUDIT_RISK_ASSERTIONS (AUDIT_ID, ASSERTION_ID, ASSERTION_CODE, ASSERTION_NAME) "
                   "values (:A, 990001, 'X', 'Existence')",
                   {{"A", auditID}});
        for (const auto& [table, id] :
             {std::pair{"AS_AUDIT_ACCOUNT_ITEMS", 990011}, {"AS_AUDIT_ACCOUNT_ISITEMS", 990021}})
            db.execute(QString("insert into %1 (ITEM_ID, AUDIT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME) "
                               "values (:ID, :A, 1, 'L', 'Line')")
                           .arg(table),
                       {{"ID", id}, {"A", auditID}});
        risk =
            db.scalar("execute procedure ADD_AUDIT_RISK_REGISTER(null, :A, 'R-7', 'Stock overstated', 'Count', 4, 3, "
                      "2, 3, 1, 2, 0, 1, 1, 0, null, null)",
                      {{"A", auditID}})
                .toInt64();
        const Params on{{"A", auditID}, {"R", risk}, {"P", itemID("B11")}, {"I", itemID("C1")}};
        for (const char* link : {"execute procedure UPDATE_AD_RISK_ASSERTS(:R, :A, 990001, 1)",
                                 "execute procedure UPDATE_AD_RISK_SFPITEM(:R, :A, 990011, 1)",
                                 "execute procedure UPDATE_AD_RISK_ISITEM(:R, :A, 990021, 1)",
                                 "insert into AD_RISK_SUBSTANTIVE_PROCEDURES (RISK_ID, ITEM_ID, AUDIT_ID) "
                                 "values (:R, :P, :A)",
                                 "insert into AD_DOCUMENT_RISK_IDENTIFIED (RISK_ID, ITEM_ID, AUDIT_ID) "
                                 "values (:R, :I, :A)"})
            db.execute(link, on);
        services.restart("ANNA");
        base = folder.filePath("RiskRegister");
    }

    /// The risk with every column and each of its links.
    QStringList stored()
    {
        return db.rows("select RISK_ID, RISK_CODE, RISK_NAME, RISK_DESCRIPTION, RISK_LIKELIHOOD, RISK_IMPACT, "
                       "RISK_LIKELIHOOD_CAI, RISK_IMPACT_CAI, RESIDUAL_RISK_LIKELIHOOD, RESIDUAL_RISK_IMPACT, "
                       "IS_SIGNIFICANT, IS_FRAUD_RISK, AFFECT_STATEMENTS, AFFECT_MATERIALITY from AUDIT_RISK_REGISTER "
                       "where RISK_ID = :R union all select 'A', ASSERTION_ID, null, null, null, null, null, null, "
                       "null, null, null, null, null, null from AD_RISK_ASSERTS where RISK_ID = :R "
                       "union all select 'S', ACCOUNTITEM_ID, null, null, null, null, null, null, null, null, null, "
                       "null, null, null from AD_RISK_SFPITEMS where RISK_ID = :R "
                       "union all select 'I', ACCOUNTISITEM_ID, null, null, null, null, null, null, null, null, null, "
                       "null, null, null from AD_RISK_ISITEMS where RISK_ID = :R "
                       "union all select 'P', ITEM_ID, null, null, null, null, null, null, null, null, null, null, "
                       "null, null from AD_RISK_SUBSTANTIVE_PROCEDURES where RISK_ID = :R "
                       "union all select 'W', ITEM_ID, null, null, null, null, null, null, null, null, null, null, "
                       "null, null from AD_DOCUMENT_RISK_IDENTIFIED where RISK_ID = :R",
                       {{"R", risk}});
    }

    TAuditDataRiskRegister& reg()
    {
        return static_cast<TAuditDataRiskRegister&>(engagement().Part<IAuditDataRiskRegister>());
    }

    void exportAll()
    {
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        reg().ExportToRawFile(read, base);
        read.commit();
    }

    void importAll()
    {
        Transaction write(VelDM->cnVel);
        reg().ImportFromRawFile(write, base);
        write.commit();
    }

    qint64 risk = -1;
    QString base;
};

TEST_F(RiskRawFiles, TheSectionsCarryEveryColumnAndLinkBackUnderTheSameKeys)
{
    const QStringList before = stored();
    ASSERT_EQ(before.size(), 6);
    exportAll();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{"RiskRegister", "RiskRegister-asserts", "RiskRegister-isitems", "RiskRegister-sfpitems",
                           "RiskRegister-sprocs", "RiskRegister-wp"}));
    db.execute("delete from AUDIT_RISK_REGISTER where RISK_ID = :R", {{"R", risk}});
    ASSERT_TRUE(stored().isEmpty());
    importAll();
    EXPECT_EQ(stored(), before) << "code, both other rating pairs and every link come back";

    // A line that the engagement no longer has is skipped, the rest is written; a missing section is nothing to do.
    db.execute("delete from AUDIT_RISK_REGISTER where RISK_ID = :R", {{"R", risk}});
    db.execute("delete from AS_AUDIT_ACCOUNT_ITEMS where ITEM_ID = 990011 and AUDIT_ID = :A", {{"A", auditID}});
    QFile::remove(base + "-wp");
    importAll();
    QStringList expected = before;
    expected.removeIf([](const QString& row) { return row.startsWith("S|") || row.startsWith("W|"); });
    EXPECT_EQ(stored(), expected);
}

TEST_F(RiskRawFiles, AnEngagementThatMayNoLongerBeChangedSkipsTheSectionsWithoutAnError)
{
    exportAll();
    db.execute("delete from AUDIT_RISK_REGISTER where RISK_ID = :R", {{"R", risk}});
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", auditID}});
    importAll();
    EXPECT_TRUE(stored().isEmpty());

    // Nor does a member who may only read write any of it.
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = null where AUDIT_ID = :A", {{"A", auditID}});
    db.execute("execute procedure SET_ACL_STEP((select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A), :A, :E, "
               "2, 1, 1)",
               {{"A", auditID}, {"E", anna}});
    importAll();
    EXPECT_TRUE(stored().isEmpty());
}

} // namespace
} // namespace quenley::test
