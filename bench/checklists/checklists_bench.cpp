/*
 * Times two things on a checklist of 2,000 questions and on one of 200: reading it up to the first
 * paint of its window, and answering one question in a window that is already open. Both
 * measurements take their papers from one fixture, an engagement built on a methodology whose two
 * checklists are filled by direct inserts. Before timing, a paper is reloaded and its questions
 * are counted, so a half-read checklist fails the benchmark instead of looking fast.
 */
#include "core/modules/audit_app.h"
#include "core/modules/engagement_manager.h"
#include "engagement/checklists/checklist_form.h"
#include "engagement/checklists/checklists.h"
#include "engagement/model/audit_data_methods.h"
#include "engagement/model/audit_data_step.h"
#include "support/benchmark.h"
#include "support/sample/sample_methodology.h"
#include "support/sample/sample_rows.h"
#include "support/services/test_services.h"

namespace quenley::bench {
namespace {

/// An engagement whose checklist A1 has 2,000 questions and C1 200: under the root, groups of a question answered Yes
/// by default with nine children, switched on by Yes and by No in turn.
struct Checklists
{
    Checklists()
    {
        RegisterEngagementModel();
        RegisterEngagementChecklists();
        test::TestDatabase& db = services.database();
        const qint64 method = test::addSampleMethodology();
        for (const auto& [code, count] : {std::pair{"A1", 2000}, std::pair{"C1", 200}}) {
            const qint64 paper =
                db.scalar("select ITEM_ID from AUDIT_STEP_ITEMS where ITEM_SHIF = :C", {{"C", code}}).toInt64();
            // Works on its own copy of the columns and returns the key of the new row, which the
            // next level needs as its PARENT_ID.
            const auto add = [&](Record columns) {
                columns.set("STEPITEM_ID", paper);
                return test::insertRow(db, "IT_CHECKLIST_ITEMS", columns, "ITEM_ID").toInt64();
            };
            const qint64 root =
                add({{"ITEM_NAME", "Root"}, {"ITEM_INFO_CAPTION", 1}, {"ITEM_ORDER_TYPE", "iotNumber"}});
            // A group is one parent and nine children, so count / 10 groups give count questions:
            // 200 groups of ten make the 2,000 of A1. The root is left out of that number, as it
            // is in the later count. A count that is not a multiple of ten would lose its
            // remainder here.
            for (int group = 0; group < count / 10; ++group) {
                const qint64 parent = add({{"PARENT_ID", root},
                                           {"ITEM_NO", group},
                                           {"ITEM_NAME", QString("Question %1").arg(group + 1)},
                                           {"ITEM_DEFAULT_VALUE", 1},
                                           {"ITEM_WEIGHT_ON_Y", 1},
                                           {"ITEM_ORDER_TYPE", "iotNumber"},
                                           {"ITEM_NUMBERING", "inSub"}});
                // Children 0, 2, 4, 6 and 8 are switched on by Yes, the other four by No, so
                // changing the parent's answer from one to the other affects all nine.
                for (int child = 0; child < 9; ++child)
                    add({{"PARENT_ID", parent},
                         {"ITEM_NO", child},
                         {"ITEM_NAME", QString("Detail %1 of question %2").arg(child + 1).arg(group + 1)},
                         {"ITEM_ACTIVATION_ON", child % 2 ? "ciaNo" : "ciaYes"},
                         {"ITEM_WEIGHT_ON_Y", 2}});
            }
        }
        // Added last, when both checklists already have their questions in the methodology.
        auditID = test::addBareEngagement(db, method);
    }

    // Searches the steps directly below the root step and no deeper. The reference points into the
    // opened engagement; an item with the right code that is not a checklist makes the cast throw.
    TAuditDataItemChecklist& paper(const QString& code)
    {
        IAuditDataMethod& engagement = AuditApp->Audits().OpenAudit(auditID);
        auto& method = dynamic_cast<TAuditDataMethod&>(engagement);
        for (int s = 0; s < method.LoadRootStep().Count(); ++s) {
            TAuditDataStep& other = method.LoadRootStep().Child(s);
            for (int i = 0; i < other.ItemCount(); ++i)
                if (other.Item(i).Shif() == code)
                    return dynamic_cast<TAuditDataItemChecklist&>(other.Item(i));
        }
        throw Error("No checklist " + code);
    }

    test::TestServices services;
    qint64 auditID = -1;
};

Checklists& checklists()
{
    return shared<Checklists>();
}

/// The questions below `question`.
qint64 questionsBelow(const TAuditDataItemChecklistItems& question)
{
    // Direct children first, then those below each of them: for A1 the root gives 200 and every
    // group nine more, 200 + 200 * 9 = 2,000.
    qint64 count = question.Count();
    for (int i = 0; i < question.Count(); ++i)
        count += questionsBelow(question.GetItem(i));
    return count;
}

/// The questions that the paper reads, counted before anything is timed.
TAuditDataItemChecklist& counted(TAuditDataItemChecklist& item, qint64 questions)
{
    item.Unload();
    item.CheckLoaded();
    expectCount("questions of checklist " + item.Shif(), questionsBelow(*item.RootItem()), questions);
    return item;
}

/// From reading the checklist to the first paint of its window.
void open(TAuditDataItemChecklist& item)
{
    // Unloading belongs to the timed work: without it a second run would find the questions in
    // memory and measure the window alone.
    item.Unload();
    item.CheckLoaded();
    TInstance<TAuditDataItemsChecklistForm> window(item, false);
    // Renders the window at once, without waiting for the event loop, so that the paint falls
    // within the measurement.
    window.grab();
    window.close();
}

Measurement opening()
{
    Checklists& data = checklists();
    TAuditDataItemChecklist& large = counted(data.paper("A1"), 2000);
    TAuditDataItemChecklist& small = counted(data.paper("C1"), 200);
    return compare({.work = [&] { open(large); }}, {.work = [&] { open(small); }});
}

/// One answer in the open window: stored, the children switched, rescored, repainted, and the paper saved.
struct Answering
{
    explicit Answering(TAuditDataItemChecklist& item) : item(item), window(item, false)
    {
        window.grab();
        // The middle group, index 100 of 200 or 10 of 20. A child of the root is needed here,
        // because those are the questions with children to switch.
        question = &item.RootItem()->GetItem(item.RootItem()->Count() / 2);
    }

    void answer()
    {
        // The answer flips on each run, so no run stores the value that is already there. A
        // question with any value but Yes is answered Yes first.
        window.Answer(*question, question->Value == itsYes ? itsNo : itsYes);
        window.grab();
        item.Save();
    }

    TAuditDataItemChecklist& item;
    TInstance<TAuditDataItemsChecklistForm> window;
    TAuditDataItemChecklistItems* question = nullptr;
};

Measurement answering()
{
    Checklists& data = checklists();
    Answering large(counted(data.paper("A1"), 2000));
    Answering small(counted(data.paper("C1"), 200));
    const Measurement measured = compare({.work = [&] { large.answer(); }}, {.work = [&] { small.answer(); }});
    // Both windows have to stay open through all the runs, so they are closed only when the
    // measurement is complete.
    large.window.close();
    small.window.close();
    return measured;
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    // Ten times the questions: opening may take at most twelve times as long, one answer at most twice as long.
    return {{"checklist-open", 12, opening}, {"checklist-answer", 2, answering}};
}

} // namespace quenley::bench
