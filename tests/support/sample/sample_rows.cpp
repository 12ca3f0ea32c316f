#include "support/sample/sample_rows.h"

namespace quenley::test {

Value insertRow(TestDatabase& db, const QString& view, const Record& values, const QString& key)
{
    SampleDatabase sample(db.admin());
    return quenley::insertRow(sample, view, values, key);
}

void writeDiscussedIssues(TestDatabase& db, const Value& itemID, const Value& auditID)
{
    for (const auto& [table, discussed] :
         {std::pair{"AD_DOCUMENT_TEAM_QUESTIONS", 1}, std::pair{"AD_DOCUMENT_CUSTOMER_QUESTIONS", 0},
          std::pair{"AD_DOCUMENT_PREVAUDIT_QUESTIONS", 1}})
        db.execute(QString("insert into %1 (ITEM_ID, AUDIT_ID, QUESTIONS, QUESTIONS_DISCUSSED) "
                           "values (:I, :A, 'Ask', :D)")
                       .arg(table),
                   {{"I", itemID}, {"A", auditID}, {"D", discussed}});
}

} // namespace quenley::test
