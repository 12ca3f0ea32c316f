/*
 * Writes small sets of rows that several tests start from, through the test database's
 * administrator or its own statements. Some have fixed keys that tests can name directly, others
 * hang on a paper and an engagement that the caller supplies.
 */
#include "support/sample/sample_rows.h"

namespace quenley::test {

Value insertRow(TestDatabase& db, const QString& view, const Record& values, const QString& key)
{
    SampleDatabase sample(db.admin());
    return quenley::insertRow(sample, view, values, key);
}

void addAssuranceGroup(TestDatabase& db)
{
    // Departments come before the products that name them, and the group 10 before the service 11
    // that has it as its parent.
    db.execute("insert into ORGANISATION_STRUCTURE (DEPARTMENT_ID, DEPARTMENT_NAME) values (1, 'Audit')");
    db.execute("insert into ORGANISATION_STRUCTURE (DEPARTMENT_ID, DEPARTMENT_NAME) values (2, 'Tax')");
    db.execute("insert into CRM_PRODUCTS (PRODUCT_ID, PRODUCT_NAME, PRODUCT_TYPE, DEPARTMENT_ID) "
               "values (10, 'Assurance', 0, 1)");
    db.execute("insert into CRM_PRODUCTS (PRODUCT_ID, PRODUCT_NAME, PRODUCT_TYPE, PARENT_ID) "
               "values (11, 'Statutory audit', 1, 10)");
}

void writeDiscussedIssues(TestDatabase& db, const Value& itemID, const Value& auditID)
{
    // A table's name cannot be a bound parameter, so it is put into the text, while the values are
    // bound.
    for (const auto& [table, discussed] :
         {std::pair{"AD_DOCUMENT_TEAM_QUESTIONS", 1}, std::pair{"AD_DOCUMENT_CUSTOMER_QUESTIONS", 0},
          std::pair{"AD_DOCUMENT_PREVAUDIT_QUESTIONS", 1}})
        db.execute(QString("insert into %1 (ITEM_ID, AUDIT_ID, QUESTIONS, QUESTIONS_DISCUSSED) "
                           "values (:I, :A, 'Ask', :D)")
                       .arg(table),
                   {{"I", itemID}, {"A", auditID}, {"D", discussed}});
}

Value identifyInACheckedPaper(TestDatabase& db, const Value& auditID, const QString& identify, const QString& name)
{
    // The lowest ITEM_ID counts as the first paper, so the choice does not depend on the order in
    // which rows are stored.
    const Value paper = db.scalar(
        "select first 1 ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A order by ITEM_ID", {{"A", auditID}});
    db.execute(identify, {{"A", auditID}, {"I", paper}, {"N", name}});
    // The paper may or may not have a row here already: the matching columns make this update the
    // one or insert the other.
    db.execute("update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, CHECKED) values (:I, :A, 1) "
               "matching (ITEM_ID, AUDIT_ID)",
               {{"A", auditID}, {"I", paper}});
    return paper;
}

} // namespace quenley::test
