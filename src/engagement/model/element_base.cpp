#include "engagement/model/element_base.h"

#include "core/database/vel_dm.h"
#include "platform/data/transaction.h"

namespace quenley {

Params MarkParams(const TReviewMark& mark)
{
    return {{"FLAG", int(mark.Set)}, {"MARKED_ON", mark.Set ? Value(mark.On) : Value()}};
}

void WriteReviewMarks(IAuditDataMethod& method, const Sql& statement, const char* keyColumn, qint64 id,
                      const TReviewMarks& marks, const std::vector<TReviewMarkKind>& kinds)
{
    method.CheckEditCompleted();
    Transaction transaction(VelDM->cnVel);
    SaveScope save(transaction);
    for (TReviewMarkKind kind : kinds) {
        Params params = MarkParams(marks[kind]);
        params.set(QString::fromLatin1(keyColumn), id).set("AUDIT_ID", method.AuditID());
        transaction.execute(statement.with(ReviewMarkMacros(kind)), params);
    }
}

namespace {

const Macros& MarkVariant(int index)
{
    static const std::vector<Macros> variants{{{"mark", "CHECKED"}},
                                              {{"mark", "CHECKED_BY_MANAGER"}},
                                              {{"mark", "CHECKED_BY_PARTNER"}},
                                              {{"mark", "COMPLETED"}}};
    return variants[size_t(index)];
}

} // namespace

std::vector<Macros> ReviewMarkVariants()
{
    return {MarkVariant(0), MarkVariant(1), MarkVariant(2), MarkVariant(3)};
}

const Macros& ReviewMarkMacros(TReviewMarkKind kind)
{
    switch (kind) {
    case TReviewMarkKind::Completed:
        return MarkVariant(3);
    case TReviewMarkKind::Checked:
        return MarkVariant(0);
    case TReviewMarkKind::CheckedByManager:
        return MarkVariant(1);
    case TReviewMarkKind::CheckedByPartner:
        break;
    }
    return MarkVariant(2);
}

} // namespace quenley
