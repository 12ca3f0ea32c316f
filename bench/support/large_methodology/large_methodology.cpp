/*
 * Builds a large methodology through the program's own model, then gives its checklists their
 * questions with one SQL statement. buildMethodology returns the root's ID, by which addQuestions
 * finds that methodology's checklists, whose root lines must already be in the database.
 */
#include "support/large_methodology/large_methodology.h"

#include "methodology/model/item_kinds.h"
#include "methodology/model/root/audit_method.h"

namespace quenley::bench {

// An area counts as its own first section and gets nine more, so 500 sections come from 50 areas
// and hold 5,000 papers, the 2,500 even-numbered ones checklists. The division drops a remainder:
// 505 also gives 500 sections, and fewer than 10 gives none.
qint64 buildMethodology(int sections, const QString& code, const QString& name)
{
    const auto method = TAuditStructMethods::GetMethod(TAuditStructMethods::NewMethod(code, name));
    SaveScope save(method->Store().Work());
    const QString text = QString("Procedures to be performed on this area of the statements. ").repeated(4);
    for (int top = 0; top < sections / 10; ++top) {
        TStepNode& parent = method->Add({QString::number(top), "Area " + QString::number(top), text});
        for (int child = 0; child < 10; ++child) {
            // Child 0 is the area's own node, so papers 3.0.0 to 3.0.9 sit directly in area 3 and
            // the added sections start at 3.1.
            TStepNode& section = child == 0 ? parent : parent.Add({QString("%1.%2").arg(top).arg(child), "Section"});
            for (int item = 0; item < kItemsPerSection; ++item) {
                std::unique_ptr<TBasicStepItem> added =
                    StepItemsFactory().CreateStructItem(section, item % 2 ? sitDocument : sitChecklist);
                added->SetShif(QString("%1.%2.%3").arg(top).arg(child).arg(item));
                added->SetName("Working paper " + QString::number(item));
                added->SetDescription(text);
                section.Items().Add(std::move(added));
            }
        }
    }
    return method->ID();
}

qint64 addQuestions(test::TestDatabase& db, qint64 root)
{
    // N runs from 1 to COUNT and is crossed with the root lines; the join on the view keeps other
    // methodologies' checklists out.
    db.execute("insert into IT_CHECKLIST_ITEMS (STEPITEM_ID, PARENT_ID, ITEM_NO, ITEM_NAME) "
               "with recursive N (N) as (select 1 from RDB$DATABASE union all select N + 1 from N where N < :COUNT) "
               "select D.ITEM_ID, D.CHECKLIST_ITEM, N.N, 'Question ' || N.N from IT_CHECKLIST_DETAILS D "
               "join VIEW_AUDIT_STEP_ITEMS_MT I on I.ITEM_ID = D.ITEM_ID and I.METHOD_ID = :ROOT cross join N",
               {{"ROOT", root}, {"COUNT", kQuestionsPerChecklist}});
    const qint64 checklists =
        db.scalar("select count(*) from VIEW_AUDIT_STEP_ITEMS_MT where METHOD_ID = :ROOT and ITEM_TYPE = :KIND",
                  {{"ROOT", root}, {"KIND", QString(sitChecklist)}})
            .toInt64();
    const qint64 questions = db.scalar("select count(*) from IT_CHECKLIST_ITEMS Q "
                                       "join VIEW_AUDIT_STEP_ITEMS_MT I on I.ITEM_ID = Q.STEPITEM_ID "
                                       "where I.METHOD_ID = :ROOT and Q.PARENT_ID is not null",
                                       {{"ROOT", root}})
                                 .toInt64();
    // Without any checklist the product is 0 and would match 0 questions, so that case has its own
    // test.
    if (checklists == 0 || questions != checklists * kQuestionsPerChecklist)
        throw Error(QString("The methodology's %1 checklists hold %2 questions").arg(checklists).arg(questions));
    return questions;
}

} // namespace quenley::bench
