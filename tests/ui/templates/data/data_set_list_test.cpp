/*
 * Runs a table of changes against a data set read from NOTES and one held in memory, and checks
 * that DiffersFromStored and HoldsEdits agree on each. The cases share the two data sets and run
 * in turn, so each is undone before the next begins.
 */
#include "core/database/vel_dm.h"
#include "notes_fixture.h"
#include "platform/data/transaction.h"
#include "ui/templates/data/data_set_list.h"

namespace quenley::test {
namespace {

using StoredRows = NotesTest;

// A row differs from how it was read while one of its values does, posted or still being edited, and while rows were
// added or removed; a value set and set back again leaves nothing to save, though the change stays until applied.
TEST_F(StoredRows, DifferFromHowTheyWereReadOnlyWhileAValueDoes)
{
    services.database().execute("insert into NOTES values ('A', 'me')");
    Transaction transaction(VelDM->cnVel);
    DataSet notes(transaction);
    Define(notes, true);
    notes.open();
    DataSet memory;
    // PICTURE is given no value below, so the comparison in memory also meets an empty blob.
    memory.createTable({Field{"NAME", FieldType::String}, Field{"PICTURE", FieldType::Blob}});
    memory.append({{"NAME", "A"}});
    // Leaves the row in edit, whereas post below goes through update and finishes it. Both return
    // a step to be run later, so building the table changes nothing.
    const auto set = [](DataSet& dataSet, const char* field, const char* value) {
        return [&dataSet, field, value] { dataSet.set(field, value); };
    };
    const auto post = [](DataSet& dataSet, const char* field, const char* value) {
        return [&dataSet, field, value] { dataSet.update(dataSet.currentId(), {{field, value}}); };
    };
    using Step = std::function<void()>;
    // The steps are captured by value because the arguments are temporaries, gone by the time the
    // loop runs the result.
    const auto then = [](const Step& first, const Step& second) { return [=] { first(), second(); }; };
    const std::tuple<const char*, DataSet*, Step, bool> cases[] = {
        {"being edited", &notes, set(notes, "AUTHOR", "you"), true},
        {"being edited and set back", &notes, then(set(notes, "AUTHOR", "you"), set(notes, "AUTHOR", "me")), false},
        {"emptied and set back", &notes, then(set(notes, "AUTHOR", ""), set(notes, "AUTHOR", "me")), false},
        {"posted", &notes, post(notes, "AUTHOR", "you"), true},
        {"posted and set back", &notes, then(post(notes, "AUTHOR", "you"), post(notes, "AUTHOR", "me")), false},
        {"posted, set back and edited again", &notes,
         then(then(post(notes, "AUTHOR", "you"), post(notes, "AUTHOR", "me")), set(notes, "AUTHOR", "they")), true},
        {"a row added", &notes,
         [&] {
             notes.append({{"NAME", "B"}});
         },
         true},
        {"a row removed", &notes, [&] { notes.remove(); }, true},
        {"in memory, being edited", &memory, set(memory, "NAME", "B"), true},
        {"in memory, being edited and set back", &memory, then(set(memory, "NAME", "B"), set(memory, "NAME", "A")),
         false},
    };
    for (const auto& [name, dataSet, change, differs] : cases) {
        SCOPED_TRACE(name);
        change();
        EXPECT_EQ(DiffersFromStored(*dataSet), differs);
        EXPECT_EQ(HoldsEdits(dataSet), differs);
        // Takes back open edits as well as posted, added and removed rows, so the next case starts
        // again from A, and from me as the author in NOTES.
        dataSet->cancelUpdates();
        EXPECT_FALSE(DiffersFromStored(*dataSet));
    }
    // Both data sets are unchanged by now, so the answer depends on the kind of data set and not
    // on waiting changes.
    EXPECT_TRUE(KeepsChanges(notes));
    EXPECT_FALSE(KeepsChanges(memory));
}

} // namespace
} // namespace quenley::test
