#pragma once

#include "engagement/files/files_fixture.h"
#include "risk/container/risks.h"
#include "risk/register/risk_register.h"

#include <vector>

namespace quenley::test {

/// The engagement of FilesFixture with the risk modules registered, and its register's risks as another client writes
/// them.
class RegisterFixture : public FilesFixture
{
protected:
    RegisterFixture()
    {
        RegisterRisks();
        RegisterRiskRegister();
    }

    /// A risk of the register, identified in the papers given.
    qint64 addRisk(const QString& name, int likelihood, int impact, const std::vector<qint64>& papers = {})
    {
        const qint64 risk = db.scalar("execute procedure ADD_AUDIT_RISK_REGISTER(null, :A, null, :N, null, :L, :I, "
                                      "0, 0, 0, 0, null, 0, 0, 0, null, null)",
                                      {{"A", auditID}, {"N", name}, {"L", likelihood}, {"I", impact}})
                                .toInt64();
        for (const qint64 paper : papers)
            db.execute("insert into AD_DOCUMENT_RISK_IDENTIFIED (RISK_ID, ITEM_ID, AUDIT_ID) values (:R, :I, :A)",
                       {{"R", risk}, {"I", paper}, {"A", auditID}});
        return risk;
    }
};

} // namespace quenley::test
