/*
 * Imports damaged items files into the statement lines of a methodology and checks that a refused
 * file leaves the lines in memory as they were. Three lines are stored first, and their export is
 * one of the seeds. Each input then goes through the same cycle: load the lines, note them,
 * import, and either unload after a refusal or hand over to the SavesEveryTenth object. That
 * object gets the means to save and unload, to read the stored lines and to put the database back.
 */
#include "core/types/audit_types.h"
#include "methodology/reference_editors/statement_lines/statement_lines.h"
#include "platform/system/files.h"
#include "stress/fuzz/fuzzer.h"
#include "stress/fuzz/reference_list_fuzz.h"
#include "support/services/test_services.h"

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

/// Each line of the list as the editor holds it: code, name, group, calculation and filter, its parent's code, and
/// its formulas.
QStringList held(TStatementLinesDM& data)
{
    QStringList shown;
    for (const Row& line : data.Lines.allRows()) {
        // The parent is shown by its code, and a line without one gets a dash. The line Cash, for
        // example, reads "C Cash 2 2 0 A" followed by its formula in brackets.
        const Row parent = line["PARENT_ID"].isNull() ? Row() : data.Lines.findAnywhere("ITEM_ID", line["PARENT_ID"]);
        QString text = QStringList{line.text("ITEM_SHIF"),         line.text("ITEM_NAME"),
                                   line.text("ITEM_GROUP"),        line.text("ITEM_CALC_TYPE"),
                                   line.text("ITEM_VALUE_FILTER"), parent ? parent.text("ITEM_SHIF") : "-"}
                           .join(' ');
        // Formulas are kept in a table of their own, so those of the line are picked out by its
        // ID. The order of lines and formulas is part of what is compared.
        for (const Row& formula : data.Formulas.allRows())
            if (formula["LINE_ID"] == line["ITEM_ID"])
                text += " [" + formula.text("ACCOUNT_FILTER") + ' ' + formula.text("ACCOUNT_VALUE") + ']';
        shown << text;
    }
    return shown;
}

// An items file that another methodology's editor exported, or that is damaged: it merges into the statement's lines,
// or it is refused with a message and the lines and their formulas stay as they were. Every tenth that merged is
// saved too: stored whole, or refused with the stored lines as they were.
TEST(StatementLinesFuzz, ItemsFilesMergeIntoTheLinesOrAreRefusedAndChangeNothing)
{
    TestServices services;
    TestDatabase& db = services.database();
    const OpenMethodology methodology;
    RefusedWrites refusing(db, "AUDIT_ACCOUNT_ITEMS");
    auto& items = methodology.list<TAccountItems>(TReferenceList::AccountItems);
    // After number, code, name and -1 come the group, the parent's ID, the calculation and the
    // filter. A parent of 0 means none: the restoring below writes null for it.
    const qint64 assets = items.NewItem(1, "A", "Assets", -1, 0, 0, 1, 0);
    const qint64 cash = items.NewItem(2, "C", "Cash", -1, 2, assets, 2, 0);
    items.NewFormula(cash, 1, "50*", false, avKSDT, sfftSelectedItem, sfoEqual);
    items.NewItem(3, "X", "Other", -1, 0, 0, 0, -1);
    // Saving comes before everything that reads the database below: the search for the ID of line
    // X, the restoring and the snapshot of the stored lines. Unloading leaves the editor ready for
    // the Load of each input.
    items.Save();
    QTemporaryDir seedFolder;
    const QString written = seedFolder.filePath("items.xml");
    items.ExportItems(written);
    items.Unload();

    // What a merge changes of the lines that it matched by their codes, the forgetting of a saved input puts back.
    const qint64 method = methodology.id;
    const qint64 other =
        db.scalar("select ITEM_ID from AUDIT_ACCOUNT_ITEMS where STEP_ID = :M and ITEM_SHIF = 'X'", {{"M", method}})
            .toInt64();
    // Puts the tables back after a saved input. Parents are cleared first and formulas deleted
    // next, so that nothing refers to a line when the added ones go. Those are known by an ID
    // above the given one, which relies on new lines getting higher IDs.
    const auto forgetAfter = [&](qint64 last) {
        db.execute("update AUDIT_ACCOUNT_ITEMS set PARENT_ID = null where STEP_ID = :M", {{"M", method}});
        db.execute("delete from AUDIT_ACCOUNT_ITEMS_FORMULAS where STEP_ID = :M", {{"M", method}});
        db.execute("delete from AUDIT_ACCOUNT_ITEMS where STEP_ID = :M and ITEM_ID > :LAST",
                   {{"M", method}, {"LAST", last}});
        // Writes back every column of a line that the setup chose, except its code, by which the
        // line is matched.
        const auto put = [&](qint64 id, const Value& parent, int no, const QString& name, int group, int calcType,
                             int valueFilter) {
            db.execute("update AUDIT_ACCOUNT_ITEMS set PARENT_ID = :P, ITEM_NO = :NO, ITEM_NAME = :NAME, "
                       "ITEM_GROUP = :G, ITEM_CALC_TYPE = :C, ITEM_VALUE_FILTER = :F where ITEM_ID = :ID",
                       {{"ID", id},
                        {"P", parent},
                        {"NO", no},
                        {"NAME", name},
                        {"G", group},
                        {"C", calcType},
                        {"F", valueFilter}});
        };
        put(assets, Value(), 1, "Assets", 0, 1, 0);
        put(cash, assets, 2, "Cash", 2, 2, 0);
        put(other, Value(), 3, "Other", 0, 0, -1);
        // All formulas of the methodology were deleted above, so the only one of the setup, 50* on
        // Cash, is inserted again with the same values.
        db.execute(
            "insert into AUDIT_ACCOUNT_ITEMS_FORMULAS (ACCOUNTITEM_ID, ITEM_NO, STEP_ID, ACCOUNT_VALUE, "
            "SUBSTRACT_VALUE, ACCOUNT_FILTER, FILTER_TYPE, OPERAND_VALUE) values (:L, 1, :M, :V, 0, '50*', "
            ":T, :O)",
            {{"L", cash}, {"M", method}, {"V", int(avKSDT)}, {"T", int(sfftSelectedItem)}, {"O", int(sfoEqual)}});
    };
    const auto stored = [&] {
        // One text for each line: ID, code, name, parent's code and number of formulas, so Cash
        // ends in "C Cash A 1" and Assets in "A Assets - 0". The left join keeps lines without a
        // parent, and coalesce is needed because joining text with null gives null. Sorting by ID
        // makes two snapshots comparable.
        return db.rows("select L.ITEM_ID || ' ' || L.ITEM_SHIF || ' ' || L.ITEM_NAME || ' ' || "
                       "coalesce(P.ITEM_SHIF, '-') || ' ' || (select count(*) from AUDIT_ACCOUNT_ITEMS_FORMULAS F "
                       "where F.ACCOUNTITEM_ID = L.ITEM_ID) from AUDIT_ACCOUNT_ITEMS L left join AUDIT_ACCOUNT_ITEMS "
                       "P on P.ITEM_ID = L.PARENT_ID where L.STEP_ID = :M order by L.ITEM_ID",
                       {{"M", method}});
    };
    SavesEveryTenth saving(stored, forgetAfter, &refusing);
    ASSERT_EQ(saving.original.size(), 3);

    // The second seed plays the other methodology. Its code C meets our Cash with another name and
    // formula, while N is new. ParentID 7 is an ID of that file, where it means C, so it has to be
    // translated to the ID that C has here.
    Fuzzer fuzzer("statement lines",
                  {readFile(written),
                   R"(<?xml version="1.0"?><Items><Item ID="7" No="1" Code="C" Name="Cash and equivalents" Group="2" )"
                   R"(ParentID="0" CalcType="2" ValueFilter="0"><AccountCalc><Account AccountFilter="51*" )"
                   R"(AccountValue="5" FilterType="0" OperatorValue="0" SubstractValue="true"/></AccountCalc></Item>)"
                   R"(<Item ID="8" No="2" Code="N" Name="New line" Group="0" ParentID="7" CalcType="1" )"
                   R"(ValueFilter="1"><AccountCalc/></Item></Items>)"});
    // Among the values are 32768, one more than a signed 16-bit number holds, and a number of
    // twenty nines, too large for 64 bits.
    fuzzer.dictionary = {"<Item ",      "<Account ",       "ID=\"",
                         "ParentID=\"", "Code=\"",         "Group=\"",
                         "CalcType=\"", "AccountValue=\"", "SubstractValue=\"",
                         "\"-1\"",      "\"32768\"",       "99999999999999999999",
                         "&amp;",       "<![CDATA[",       "]]>"};
    const Fuzzer::Summary summary = fuzzer.run([&](const QByteArray& input) {
        const QString path = Fuzzer::folder().filePath("items.xml");
        replaceFile(path, input);
        // Every input starts from the stored lines, and the copy for comparison is taken before
        // the import can touch them.
        items.Load();
        const QStringList before = held(items.Data());
        try {
            items.ImportItems(path);
        } catch (const std::exception& refusal) {
            // The comparison comes before Unload, while the lines are still in memory. Unloading
            // then clears the way for the next input, and the bare throw passes the same exception
            // on to the fuzzer.
            EXPECT_EQ(held(items.Data()), before) << "a refused file changed the lines: " << refusal.what();
            items.Unload();
            throw;
        }
        // Receives the number of lines before and after the merge. Saving and unloading are passed
        // as functions, so that it can choose which inputs are saved.
        saving.after(
            before.size(), items.Data().Lines.rowCount(), [&] { items.Save(); }, [&] { items.Unload(); });
    });
    saving.expectSavedAndRefused();
    expectReadAndRefused(summary);
}

} // namespace
} // namespace quenley::test
