/*
 * Runs DataSet against a shop database and checks both what the data set shows and what the tables
 * then hold. An edit is either written at once or, when the data set is cached, kept as a pending
 * change until applyUpdates sends it, usually inside a SaveScope. The fixture's two data sets
 * share one transaction, with lines following the current row of orders. Statements run through
 * database play the colleague who changes rows meanwhile and also read back the stored result, so
 * many tests commit transaction before they look.
 */
#include "platform/data/data_set.h"
#include "platform/data/statement_hook.h"
#include "platform/data/table_file.h"
#include "platform/data/tree_branches.h"
#include "shop_database.h"
#include "support/error_text.h"

#include <QBuffer>

namespace quenley::test {
namespace {

class StoredDataSet : public ShopTest
{
protected:
    // With cached false the data sets write their edits themselves; with true the edits wait for
    // save. Opening lines is enough: the tests use orders right afterwards, so the master is
    // opened along with its detail.
    void openShop(bool cached)
    {
        // LOUD is computed by the select and is no column of ORDERS, so it can be read but must be
        // left out of what is written.
        orders.define({.select = sql("select O.*, upper(NAME) LOUD from ORDERS O order by ORDER_ID"),
                       .writeTo = "ORDERS",
                       .key = {"ORDER_ID", "GEN_SHOP"},
                       .cached = cached});
        lines.define({.select = sql("select * from LINES where ORDER_ID = :ORDER_ID"),
                      .writeTo = "LINES",
                      .key = {"LINE_ID", "GEN_SHOP"},
                      .cached = cached});
        // Ties :ORDER_ID in the detail's select to the current order, and gives new lines the key
        // of that order.
        lines.setMaster(&orders, "ORDER_ID");
        lines.open();
    }

    void save()
    {
        // The scope has to stay alive around the writes: when one is refused, the exception leaves
        // through it and what was written before is undone.
        SaveScope scope(transaction);
        applyUpdates({&lines, &orders});
    }

    QStringList storedLines() { return database.rows("select ORDER_ID, AMOUNT from LINES order by LINE_ID"); }

    // orders stands first so that it is destroyed last, because lines refers to it as its master.
    DataSet orders{transaction};
    DataSet lines{transaction};
};

TEST_F(StoredDataSet, ALongSelectReadInPartsEndsWithEveryRowInItsOrder)
{
    for (int i = 3; i <= 12; ++i)
        database.execute(QString("insert into ORDERS (ORDER_ID, NAME) values (%1, 'n%1')").arg(i));
    orders.define({.select = sql("select ORDER_ID, NAME from ORDERS order by ORDER_ID desc"),
                   .writeTo = "ORDERS",
                   .key = {"ORDER_ID", "GEN_SHOP"},
                   .cached = true});
    orders.setFirstRows(4);
    orders.open();
    EXPECT_EQ(orders.rowCount(), 4);
    EXPECT_FALSE(orders.isFetchedWhole());
    // An edit made meanwhile stays, and an index made on the first rows finds the later ones.
    orders.update(orders.rowIdAt(0), {{"NAME", "edited"}});
    // Order 2 comes eleventh in this descending select, and so far 12 to 9 are read.
    EXPECT_FALSE(orders.find("ORDER_ID", 2));
    // True means that rows remain: 4 and 3 make 7 of 12. An argument of 0 reads the rest and
    // returns false.
    EXPECT_TRUE(orders.fetchMore(3));
    EXPECT_EQ(orders.rowCount(), 7);
    EXPECT_FALSE(orders.fetchMore(0));
    EXPECT_TRUE(orders.isFetchedWhole());
    QStringList keys;
    for (const Row& row : orders.rows())
        keys << row["ORDER_ID"].toString();
    EXPECT_EQ(keys.join(','), "12,11,10,9,8,7,6,5,4,3,2,1");
    EXPECT_EQ(orders.find("ORDER_ID", 2)["NAME"].toString(), "second");
    EXPECT_FALSE(orders.fetchMore(5));
    {
        SaveScope scope(transaction);
        applyUpdates({&orders});
    }
    EXPECT_EQ(database.rows("select NAME from ORDERS where ORDER_ID = 12"), QStringList{"edited"});
    // Opened again, it reads its first part again.
    orders.refresh();
    EXPECT_EQ(orders.rowCount(), 4);
}

TEST_F(StoredDataSet, ARefusedDetailStoresNothingAndKeepsEveryEdit)
{
    openShop(true);
    orders.set("NAME", "renamed");
    lines.set("AMOUNT", 1);
    // The new order becomes current, so the next two lines belong to it; the second breaks the
    // database's rule on amounts.
    orders.append({{"NAME", "third"}});
    lines.append({{"AMOUNT", 3}});
    lines.append({{"AMOUNT", -4}});
    orders.first();
    EXPECT_EQ(lines["AMOUNT"], 1);

    EXPECT_EQ(failureOf([&] { save(); }).exceptionKey(), "NegativeAmount");
    // Committing after the refusal would make anything half written permanent, so the unchanged
    // tables prove that the scope undid it.
    transaction.commit();
    EXPECT_EQ(storedNames(), QStringList({"first", "second"}));
    EXPECT_EQ(storedLines(), QStringList({"1|10.50", "2|20.00"}));
    // The renamed order and the new one are still pending, and the old value is still the stored
    // one, so correcting the one line and saving again is enough.
    EXPECT_EQ(orders.changes().size(), 2u);
    EXPECT_EQ(orders.oldValue("NAME"), "first");

    orders.last();
    ASSERT_TRUE(lines.locate("AMOUNT", -4));
    lines.set("AMOUNT", 4);
    save();
    EXPECT_EQ(storedNames(), QStringList({"renamed", "second", "third"}));
    // 101 is the key of the third order, which both of its lines have received.
    EXPECT_EQ(storedLines(), QStringList({"1|1.00", "2|20.00", "101|3.00", "101|4.00"}));
    EXPECT_FALSE(orders.hasChanges() || lines.hasChanges());
}

TEST_F(StoredDataSet, ChangesAppliedAndThenRolledBackArePendingAgain)
{
    openShop(true);
    const RowId kept = orders.append({{"NAME", "kept"}});
    const RowId dropped = orders.append({{"NAME", "dropped"}});
    // Applied outside a SaveScope, so the rollback below takes the inserts back and the data set
    // has to follow.
    orders.applyUpdates();
    orders.update(kept, {{"NAME", "changed"}});
    orders.remove(dropped);
    transaction.rollback();

    // The kept row must count as an insert again, with its later name, as an update would find
    // nothing in the table; the other was added and removed again and leaves no change.
    ASSERT_EQ(orders.changes().size(), 1u);
    save();
    EXPECT_EQ(storedNames(), QStringList({"first", "second", "changed"}));
}

TEST_F(StoredDataSet, AMasterGoesAfterItsDetailsAndTakesTheirNewRowsAlong)
{
    openShop(true);
    // The stored line of the first order goes, a new one takes its place, and removing the order
    // takes that new line along. The stored line has to be deleted before its order, because the
    // server refuses to delete an order that still has lines.
    lines.remove();
    lines.append({{"AMOUNT", 1}});
    orders.remove();
    orders.append();
    lines.append({{"AMOUNT", 2}});
    // Cancelling the new order has to drop the line entered under it, or save would send a line
    // without a master.
    orders.cancel();
    save();
    EXPECT_EQ(storedNames(), QStringList{"second"});
    EXPECT_EQ(storedLines(), QStringList{"2|20.00"});
}

TEST_F(StoredDataSet, CancellingUpdatesBringsBackTheRowsInTheirPlaces)
{
    openShop(true);
    orders.update(orders.currentId(), {{"NAME", "x"}});
    orders.remove();
    orders.append({{"NAME", "y"}});
    // Reading anew would lose the pending changes, so it is refused while there are some.
    EXPECT_THROW(orders.refresh(), ValidationError) << "a refusal for the user, told as a plain message";
    orders.cancelUpdates();
    EXPECT_EQ(orders.rowCount(), 2);
    EXPECT_EQ(orders.rowAt(0)["NAME"], "first");
}

TEST_F(StoredDataSet, WithoutACacheARefusedRowStaysAsItWas)
{
    openShop(false);
    lines.set("AMOUNT", -1);
    // Moving the master has to write the open edit of its detail first; the server refuses -1, so
    // the exception comes out of next and the edit stays open.
    EXPECT_THROW(orders.next(), DatabaseError);
    EXPECT_TRUE(lines.isEditing());
    lines.cancel();
    // The order still has a line in the database, which refuses to delete it, so the row stays in
    // the data set.
    EXPECT_THROW(orders.remove(), DatabaseError);
    EXPECT_EQ(orders.rowCount(), 2);
    EXPECT_FALSE(orders.hasChanges() || lines.hasChanges());

    orders.append();
    orders.set("NAME", "third");
    // The line needs the key of its order, so the order being entered is stored before it.
    lines.append({{"AMOUNT", 3}});
    transaction.commit();
    EXPECT_EQ(storedLines().last(), "101|3.00");
}

TEST_F(StoredDataSet, WritesOnlyWhatChangedAndNoticesARowThatIsGone)
{
    orders.setTransaction(connection.defaultTransaction());
    openShop(false);
    // Changed behind the data set, which still holds the earlier IS_OPEN: had the update below
    // sent the whole row, the first order would not show 0 afterwards.
    database.execute("update ORDERS set IS_OPEN = 0");
    orders.update(orders.currentId(), {{"NAME", "mine"}, {"LOUD", "no column"}});
    const RowId added = orders.append({{"NAME", "new"}});
    EXPECT_EQ(database.rows("select NAME, IS_OPEN from ORDERS"), QStringList({"mine|0", "second|0", "new|1"}));
    EXPECT_TRUE(orders.refreshRow());
    EXPECT_EQ(orders["LOUD"], "NEW");

    database.execute("delete from ORDERS where NAME = 'new'");
    EXPECT_THROW(orders.update(added, {{"NAME", "late"}}), DataError);
    EXPECT_FALSE(orders.refreshRow());

    database.execute("insert into ORDERS (ORDER_ID, NAME) values (0, 'zero')");
    orders.refresh();
    EXPECT_EQ(orders["NAME"], "second");
    // The current row, new, is gone with no row after it, so the cursor goes to the one before;
    // zero now leads the order, which puts second at position 2.
    EXPECT_EQ(orders.position(), 2);
}

/// A refresh returns to the row it stood on, found by its key or, without one, by its values; where a colleague deleted
/// it, to the nearest of its neighbours still there, the next first. By the position alone it went to another row once
/// rows before it had come or gone, and a row without a key that a colleague's row had pushed down was left for the one
/// above it.
TEST_F(ShopTest, ARefreshGoesBackToItsRowOrElseToTheNearestOfItsNeighboursStillThere)
{
    database.execute("create table ITEMS (ID integer primary key, NAME varchar(10))");
    // current is the row stood on, colleague the statement run meanwhile, expected the row after
    // the refresh, and lost whether the data set reports that its row was gone. With c, d and e
    // deleted there is nothing after c, so the cursor goes back to b; an emptied table does not
    // count as lost.
    const struct
    {
        QString current;
        QString colleague;
        QString expected;
        bool lost;
    } cases[] = {
        {"c", "delete from ITEMS where NAME in ('c', 'a')", "d", true},
        {"c", "delete from ITEMS where NAME in ('c', 'd', 'e')", "b", true},
        {"e", "delete from ITEMS where NAME = 'e'", "d", true},
        {"c", "insert into ITEMS values (10, 'aa')", "c", false},
        {"c", "delete from ITEMS", "", false},
    };
    for (const bool keyed : {true, false}) {
        for (const auto& [current, colleague, expected, lost] : cases) {
            SCOPED_TRACE((keyed ? "keyed: " : "keyless: ") + colleague.toStdString());
            database.execute("delete from ITEMS");
            // ascii_val gives the rows the keys 97 to 101, clear of the 10 that one case inserts;
            // rdb$database serves as a table of one row.
            database.execute("insert into ITEMS select ascii_val(NAME), NAME from (select 'a' as NAME from "
                             "rdb$database union all select 'b' from rdb$database union all select 'c' from "
                             "rdb$database union all select 'd' from rdb$database union all select 'e' from "
                             "rdb$database)");
            DataSet items(connection.defaultTransaction());
            items.define(keyed ? DataSource{.select = sql("select ID, NAME from ITEMS order by NAME"), .key = {"ID"}}
                               : DataSource{.select = sql("select ID, NAME from ITEMS order by NAME")},
                         {});
            items.open();
            ASSERT_TRUE(items.locate("NAME", current));
            database.execute(colleague);
            items.refresh();
            EXPECT_EQ(items.isEmpty() ? QString() : items["NAME"].toString(), expected);
            EXPECT_EQ(items.lostItsRowAtRefresh(), lost);
            // Moving needs a second row, and the target is chosen to differ from the present
            // position, as setting the same one would be no move.
            if (items.rowCount() > 1) {
                items.setPosition(items.position() == 0 ? 1 : 0);
                EXPECT_FALSE(items.lostItsRowAtRefresh()) << "once the program has moved the cursor";
            }
        }
    }
}

TEST_F(StoredDataSet, WritesThroughAViewWithTriggersWithinItsScope)
{
    // The view joins two tables, so the server cannot write to it by itself and the trigger stores
    // the line. It also draws LINE_ID, so the data set has to learn the key of a new row from the
    // insert.
    database.execute(
        "create view V as select L.LINE_ID, L.ORDER_ID, L.AMOUNT, O.NAME from LINES L join ORDERS O using (ORDER_ID)");
    database.execute("create trigger V_WRITE for V before insert or update as begin"
                     " if (inserting) then new.LINE_ID = next value for GEN_SHOP;"
                     " update or insert into LINES values (new.LINE_ID, new.ORDER_ID, new.AMOUNT); end");
    // The select leaves ORDER_ID out, so scope supplies it for written rows from the parameter ID.
    // The closing remark in the statement has an unpaired apostrophe, which must not upset the
    // search for parameters.
    lines.define({.select = sql("select LINE_ID, AMOUNT, NAME from V where ORDER_ID = :ID -- the order's"),
                  .writeTo = "V",
                  .key = {"LINE_ID"},
                  .scope = {"ORDER_ID", "ID"},
                  .refreshAfterWrite = true});
    lines.open({{"ID", 2}});
    lines.update(lines.append({{"AMOUNT", 5}}), {{"AMOUNT", 6}});
    transaction.commit();
    // NAME comes from the joined order and was not entered, so it is there because of
    // refreshAfterWrite.
    EXPECT_EQ(lines["NAME"], "second");
    EXPECT_EQ(storedLines().last(), "2|6.00");
}

TEST_F(StoredDataSet, WritesThroughItsOwnStatements)
{
    // The procedure renames an order if it still has the name WAS, returns the name with MARK
    // added, and raises an exception when no row matched.
    database.execute(
        "create procedure RENAME (ID bigint, WAS varchar(10), NOW varchar(10), MARK char) returns (NAME varchar(10))"
        " as begin update ORDERS set NAME = :NOW || :MARK where ORDER_ID = :ID and NAME = :WAS"
        " returning NAME into :NAME; if (NAME is null) then exception ERR_NEGATIVE; end");
    Transaction reader(connection, Transaction::ReadOnly);
    orders.setTransactions(reader, transaction);
    // With no writeTo and an update statement alone, the data set can edit but neither insert nor
    // remove. OLD_NAME stands for the value before the edit, and MARK is filled from the
    // parameters given to open.
    orders.define({.select = sql("select ORDER_ID, NAME from ORDERS"),
                   .update = sql("execute procedure RENAME(:ORDER_ID, :OLD_NAME, :NAME, :MARK)")});
    // The handler's exception takes the place of the server's and carries the name that was to be
    // written, which the last check looks for.
    orders.writeFailed.add(
        [](const Change& change, const std::exception&) { throw Error(change.row["NAME"].toString()); });
    orders.open({{"MARK", "!"}});
    EXPECT_TRUE(orders.canEdit() && !orders.canInsert() && !orders.canRemove());

    orders.update(orders.currentId(), {{"NAME", "one"}});
    EXPECT_EQ(orders["NAME"], "one!");
    // Reads through the other, read-only transaction, so the write must already be committed.
    orders.refresh();
    EXPECT_EQ(orders["NAME"], "one!");

    // With a wrong old name the procedure matches no row and raises its exception.
    orders.beforeWrite.add([](const Change&, Query& query) { query.set("OLD_NAME", "other"); });
    EXPECT_THAT(
        [&] {
            orders.update(orders.currentId(), {{"NAME", "two"}});
        },
        testing::ThrowsMessage<Error>(testing::StrEq("two")));
}

// An update statement of the data set's own that finds no row, deleted by another meanwhile or no longer in its view,
// is refused as the generated one is: the window said saved and the edit was lost. A procedure's count tells nothing.
TEST_F(StoredDataSet, ItsOwnUpdateStatementNoticesARowThatIsGone)
{
    database.execute("create procedure RENAME (ID bigint, NOW varchar(10)) as begin"
                     " update ORDERS set NAME = :NOW where ORDER_ID = :ID; end");
    // Orders that still have lines cannot be deleted.
    database.execute("delete from LINES");
    // The second text begins with spaces and capitals, so the kind of statement must be recognised
    // regardless of both.
    for (const char* update : {"update ORDERS set NAME = :NAME where ORDER_ID = :OLD_ORDER_ID",
                               "  UPDATE ORDERS set NAME = :NAME where ORDER_ID = :ORDER_ID and NAME = :OLD_NAME",
                               "execute procedure RENAME(:ORDER_ID, :NAME)"}) {
        SCOPED_TRACE(update);
        database.execute("delete from ORDERS");
        database.execute("insert into ORDERS (ORDER_ID, NAME) values (9, 'first')");
        orders.close();
        orders.define({.select = sql("select ORDER_ID, NAME from ORDERS"), .update = SqlText::dynamic(update)});
        orders.open();
        orders.update(orders.currentId(), {{"NAME", "mine"}});
        transaction.commit();
        EXPECT_EQ(database.rows("select NAME from ORDERS"), QStringList({"mine"}));
        database.execute("delete from ORDERS");
        const bool procedure = QString(update).startsWith("execute");
        EXPECT_EQ(errorOf([&] {
                      orders.update(orders.currentId(), {{"NAME", "late"}});
                  }),
                  procedure ? "no error"
                            : "The record has been deleted by another user, or is no longer available to you.");
        transaction.rollback();
        EXPECT_EQ(database.rows("select NAME from ORDERS"), QStringList());
    }
}

// A delete that finds no row, deleted by another meanwhile or no longer in the view, is refused as an update is, and
// the row stays shown: the window took it off as deleted by this user, who was told nothing. So is a delete statement
// of the data set's own, unless the window deleted the row itself first (deletedAhead); a procedure's count tells
// nothing, and is not refused. A row of a branch that the database deletes with its parent (removeBranchesAlong) finds
// nothing once the parent is deleted, and that is no refusal either.
TEST_F(StoredDataSet, ADeleteOfARowThatIsGoneIsRefusedAndOneTakenAlongWithItsBranchIsNot)
{
    database.execute("create procedure FORGET (ID bigint) as begin delete from ORDERS where ORDER_ID = :ID; end");
    database.execute("delete from LINES");
    const char* const gone = "The record has been deleted by another user, or is no longer available to you.";
    // An empty remove leaves the statement to be generated; ahead tells whether deletedAhead is
    // called, and told is the expected message.
    const struct
    {
        const char* remove;
        bool ahead;
        const char* told;
    } cases[] = {{"", false, gone},
                 {"delete from ORDERS where ORDER_ID = :OLD_ORDER_ID", false, gone},
                 {"delete from ORDERS where ORDER_ID = :OLD_ORDER_ID", true, "no error"},
                 {"execute procedure FORGET(:ORDER_ID)", false, "no error"}};
    for (const auto& [remove, ahead, told] : cases) {
        SCOPED_TRACE(std::string(remove) + (ahead ? ", deleted ahead" : ""));
        database.execute("delete from ORDERS");
        database.execute("insert into ORDERS (ORDER_ID, NAME) values (9, 'first')");
        database.execute("insert into ORDERS (ORDER_ID, NAME) values (10, 'second')");
        orders.close();
        orders.define({.select = sql("select ORDER_ID, NAME from ORDERS order by ORDER_ID"),
                       .writeTo = "ORDERS",
                       .key = {"ORDER_ID"},
                       .remove = SqlText::dynamic(remove)});
        orders.open();
        // This first delete finds its row in each of the four cases and moves the cursor to the
        // second order, which is the one used below.
        orders.remove(orders.currentId());
        transaction.commit();
        EXPECT_EQ(database.rows("select NAME from ORDERS"), QStringList({"second"}));
        database.execute("delete from ORDERS");
        if (ahead)
            orders.deletedAhead(orders.currentId());
        EXPECT_EQ(errorOf([&] { orders.remove(orders.currentId()); }), told);
        EXPECT_EQ(orders.rowCount(), QString(told) == "no error" ? 0 : 1);
        transaction.rollback();
    }

    // Deleting root makes the server delete child and grandchild too.
    database.execute("create table NODES (NODE_ID bigint not null primary key, PARENT_ID bigint references NODES "
                     "on delete cascade, NAME varchar(10))");
    database.execute("insert into NODES values (1, null, 'root')");
    database.execute("insert into NODES values (2, 1, 'child')");
    database.execute("insert into NODES values (3, 2, 'grandchild')");
    DataSet nodes{transaction};
    nodes.define({.select = sql("select NODE_ID, PARENT_ID, NAME from NODES order by NODE_ID"),
                  .writeTo = "NODES",
                  .key = {"NODE_ID"},
                  .cached = true});
    nodes.setTree("NODE_ID", "PARENT_ID");
    removeBranchesAlong(nodes);
    nodes.open();
    ASSERT_TRUE(nodes.locate("NAME", "root"));
    nodes.remove();
    EXPECT_EQ(nodes.rowCount(), 0);
    EXPECT_EQ(errorOf([&] {
                  SaveScope scope(transaction);
                  applyUpdates({&nodes});
              }),
              "no error");
    EXPECT_EQ(database.rows("select NAME from NODES"), QStringList());
}

/// Read committed on the server may pass over a row just as a colleague's commit of a new version of it lands: an
/// update by its key then changes nothing and says nothing. The window refused the save as of a row deleted by another
/// user, though it stood. Here the row is hidden from the save's first run of its update and shown again for the next,
/// and the save, through the data set's statement, its own update statement or a statement of the program's own on a
/// row, stores its change; a row hidden at every run is still refused as gone.
TEST_F(StoredDataSet, AnUpdateThatPassedOverItsRowOnceRunsAgainAndStores)
{
    database.execute("create table HIDDEN (ORDER_ID bigint)");
    database.execute("create view SHOWN_ORDERS as select O.ORDER_ID, O.NAME from ORDERS O where not exists "
                     "(select 1 from HIDDEN H where H.ORDER_ID = O.ORDER_ID)");
    // An empty update leaves the statement to the data set; nullptr marks the way that uses no
    // data set at all.
    const struct
    {
        const char* way;
        const char* update;
    } ways[] = {{"the data set's statement", ""},
                {"its own update statement", "update SHOWN_ORDERS set NAME = :NAME where ORDER_ID = :OLD_ORDER_ID"},
                {"a statement on a row", nullptr}};
    for (const auto& [way, update] : ways) {
        for (const bool alwaysHidden : {false, true}) {
            SCOPED_TRACE(std::string(way) + (alwaysHidden ? ", hidden at every run" : ", passed over once"));
            database.execute("update ORDERS set NAME = 'first' where ORDER_ID = 1");
            int runs = 0;
            QObject context;
            beforeEachStatement().add(&context, [&](const SqlText& statement) {
                // Counts updates of the view alone, in capitals or not; the statements on HIDDEN
                // that the hook itself runs must not count.
                if (!statement.text().startsWith("update SHOWN_ORDERS", Qt::CaseInsensitive))
                    return;
                ++runs;
                // The hook comes before the statement: run 1 hides the row, so the update changes
                // nothing, and before run 2 it is shown again. HIDDEN has no primary key, so
                // matching names the column that keeps a repeated hiding from adding a second row.
                if (runs == 1 || alwaysHidden)
                    database.execute("update or insert into HIDDEN (ORDER_ID) values (1) matching (ORDER_ID)");
                else
                    database.execute("delete from HIDDEN");
            });
            const std::string error = errorOf([&] {
                if (!update) {
                    SaveScope save(transaction);
                    transaction.executeOnRow(sql("update SHOWN_ORDERS set NAME = :NAME where ORDER_ID = :ID"),
                                             {{"NAME", "mine"}, {"ID", 1}});
                    return;
                }
                orders.close();
                orders.define({.select = sql("select ORDER_ID, NAME from SHOWN_ORDERS order by ORDER_ID"),
                               .writeTo = "SHOWN_ORDERS",
                               .key = {"ORDER_ID", "GEN_SHOP"},
                               .update = sql(update)});
                orders.open();
                SaveScope save(transaction);
                orders.update(orders.find("ORDER_ID", 1).id(), {{"NAME", "mine"}});
            });
            beforeEachStatement().remove(&context);
            // Ends whatever a refused save left open; a save that went through is committed by its
            // scope and survives this.
            transaction.rollback();
            database.execute("delete from HIDDEN");
            EXPECT_EQ(error, alwaysHidden ? "The record has been deleted by another user, or is no longer available "
                                            "to you."
                                          : "no error");
            EXPECT_EQ(database.rows("select NAME from ORDERS where ORDER_ID = 1"),
                      QStringList{alwaysHidden ? "first" : "mine"});
        }
    }
}

/// The column's size comes from the select; a procedure's shorter argument is named by the field that fills it.
TEST_F(StoredDataSet, ATextTooLongForItsColumnOrArgumentIsRefusedWholeWithItsLabel)
{
    database.execute("create procedure NAME_ORDER (ID bigint, NAME varchar(4)) as"
                     " begin update ORDERS set NAME = :NAME where ORDER_ID = :ID; end");
    for (const char* update : {"", "execute procedure NAME_ORDER(:ORDER_ID, :NAME)"}) {
        orders.define({.select = sql("select ORDER_ID, NAME from ORDERS order by ORDER_ID"),
                       .writeTo = "ORDERS",
                       .key = {"ORDER_ID", "GEN_SHOP"},
                       .update = sql(update)},
                      {Field{"NAME", "Order"}});
        orders.open();
        // The text eleven has 6 characters: it fits the column of 10 but not the argument of 4.
        // With the generated statement the column counts, and eleven char has 11.
        const auto [text, limit] = *update ? std::pair("eleven", 4) : std::pair("eleven char", 10);
        EXPECT_THAT(
            [&] {
                orders.update(orders.currentId(), {{"NAME", text}});
            },
            testing::ThrowsMessage<ValidationError>(
                testing::StrEq(QString("Order: the text has %1 characters, and at most %2 fit. Shorten it.")
                                   .arg(QString(text).size())
                                   .arg(limit)
                                   .toStdString())))
            << update;
        EXPECT_EQ(orders["NAME"], "first");
    }
    transaction.commit();
    EXPECT_EQ(storedNames(), QStringList({"first", "second"}));
}

/// Rows go to the server as the data set stores them where a column has its field's type and scale, and are converted
/// where it has another: both must store what the server's own conversion stores.
TEST_F(StoredDataSet, WritesEveryTypeAsStoredOrConvertedToItsColumn)
{
    const QString types = "I integer, B bigint, N numeric(18, 2), X double precision, D date, TM time, TS timestamp, "
                          "F boolean, S varchar(12)";
    // Narrower or differently scaled columns: smallint for integer, four decimals for two,
    // timestamp for date and 6 characters for 12. The values inserted first still fit, as Счёт 1
    // is exactly 6 characters.
    const QString others = "I smallint, B numeric(18, 4), N numeric(18, 4), X double precision, D timestamp, TM time, "
                           "TS timestamp, F boolean, S varchar(6)";
    for (const char* table : {"SOURCE", "SAME", "SAME_BY_SERVER"})
        database.execute(QString("create table %1 (K integer primary key, %2)").arg(table, types));
    for (const char* table : {"OTHER", "OTHER_BY_SERVER"})
        database.execute(QString("create table %1 (K integer primary key, %2)").arg(table, others));
    database.execute("insert into SOURCE values (1, 7, 9000000000, 1.37, 0.1, '2024-02-29', '13:45:12.3450', "
                     "'2024-02-29 23:59:59.9990', true, 'Счёт 1')");
    database.execute("insert into SOURCE (K) values (2)");
    database.execute("insert into SOURCE values (3, -32768, -1, -0.01, -1e300, '0001-01-01', '00:00:00', "
                     "'9999-12-31 00:00:00', false, '')");
    // The server's own conversion is the measure for what copy writes.
    database.execute("insert into SAME_BY_SERVER select * from SOURCE");
    database.execute("insert into OTHER_BY_SERVER select * from SOURCE");

    DataSet source(transaction);
    source.define({.select = sql("select * from SOURCE order by K")});
    source.open();
    // The target is cached, so its rows are collected first and sent together by applyUpdates
    // within the scope.
    const auto copy = [&](const QString& table, const QString& select) {
        DataSet target(transaction);
        target.define({.select = SqlText::dynamic(select), .writeTo = table, .key = {"K"}, .cached = true});
        target.open();
        for (const Row& row : source.rows())
            target.append(row.record());
        SaveScope scope(transaction);
        target.applyUpdates();
    };
    copy("SAME", "select * from SAME");
    // Read with the source's types, written to columns of others.
    const QString asSource = "select K, cast(I as integer) I, cast(B as bigint) B, cast(N as numeric(18, 2)) N, X, "
                             "cast(D as date) D, TM, TS, F, cast(S as varchar(12)) S from OTHER";
    copy("OTHER", asSource);
    for (const QString table : {"SAME", "OTHER"})
        EXPECT_EQ(database.rows("select * from " + table + " order by K"),
                  database.rows("select * from " + table + "_BY_SERVER order by K"))
            << table.toStdString();

    // Счёт №12 has 8 characters, within the 12 of the field but beyond the 6 of the column, so the
    // limit has to come from the table written to.
    database.execute("update SOURCE set K = 4, S = 'Счёт №12' where K = 1");
    database.execute("delete from SOURCE where K <> 4");
    source.refresh();
    EXPECT_THROW(copy("OTHER", asSource), ValidationError);
    EXPECT_EQ(database.rows("select K from OTHER order by K"), QStringList({"1", "2", "3"}));
}

TEST_F(StoredDataSet, ReadsABlobOnlyWhenAskedAndLeavesItAloneOtherwise)
{
    database.execute("update ORDERS set SCAN = 'early', NOTE = 'memo'");
    openShop(false);
    transaction.commit();
    // Changed after the data set was opened and its transaction committed: reading late below
    // shows that the content is fetched when asked for, and that the update of NAME did not write
    // early back.
    database.execute("update ORDERS set SCAN = 'late'");
    orders.update(orders.currentId(), {{"NAME", "x"}});
    EXPECT_EQ(orders["SCAN"], QByteArray("late"));
    EXPECT_EQ(orders["NOTE"], "memo");
    orders.update(orders.rowIdAt(1), {{"SCAN", QByteArray("mine")}});
    transaction.commit();
    EXPECT_EQ(database.rows("select SCAN from ORDERS"), QStringList({"late", "mine"}));

    lines.setMaster(nullptr);
    // MADE is produced by the select and belongs to no stored row; the server keeps such a blob no
    // longer than the transaction, yet it has to be readable after the commit below.
    lines.define({.select = sql("select SCAN, cast(NAME as blob) MADE from ORDERS")});
    lines.open();
    transaction.commit();
    EXPECT_EQ(lines["SCAN"], QByteArray("late"));
    EXPECT_EQ(lines["MADE"], QByteArray("x"));
}

TEST_F(StoredDataSet, OpensItsLookupsAndStaysClosedAfterAFailure)
{
    orders.define({.select = sql("select ORDER_ID, NAME from ORDERS")});
    // The lookup shows an order's NAME for its number, and opening lines opens orders as well,
    // which the test does not do itself.
    lines.define({.select = sql("select * from LINES")}, {Field{"ORDER_ID"}.lookup(orders, "ORDER_ID", "NAME")});
    lines.open();
    EXPECT_EQ(lines.text("ORDER_ID"), "first");
    EXPECT_FALSE(lines.canEdit());

    lines.define({.select = sql("select * from LINES")}, {Field{"MISSPELT"}});
    EXPECT_THROW(lines.open(), DataError);
    // Divides by zero on a line with LINE_ID 21, so the failure depends on the data and can come
    // while rows are being read; rows read up to then must not remain.
    lines.define({.select = sql("select 1 / (21 - LINE_ID) from LINES")});
    EXPECT_THROW(lines.open(), DatabaseError);
    EXPECT_FALSE(lines.isOpen());
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(StoredDataSet, AQueryStreamsToAFileWhoseRowsServeAsParameters)
{
    QBuffer file;
    file.open(QIODevice::ReadWrite);
    Query rows = transaction.query(sql("select * from LINES"));
    EXPECT_EQ(writeTableFile(rows, file), 2);
    file.seek(0);
    // A record's values fill the parameters of the same names; adding 100 to LINE_ID keeps the
    // copies clear of the existing keys and sorts them behind the originals.
    for (TableFileReader reader(file); reader.next();)
        database.execute("insert into LINES values (100 + :LINE_ID, :ORDER_ID, :AMOUNT)", reader.record());
    EXPECT_EQ(storedLines().mid(2), storedLines().mid(0, 2));
}

// A table file holds what the server gave, value for value: every kind of column at its edges, an empty text and an
// empty file apart from none at all, and blobs both read whole and streamed from the file.
TEST_F(StoredDataSet, EveryKindOfColumnComesBackFromATableFileAsItWasStored)
{
    const char* const columns =
        "ID integer, S smallint, B bigint, N numeric(18, 4), P numeric(9, 2), D double precision,"
        " F float, DT date, T time, TS timestamp, C char(5), V varchar(40), BL boolean,"
        " M blob sub_type text, X blob";
    database.execute(QString("create table KINDS (%1)").arg(columns));
    database.execute(QString("create table KINDS_COPY (%1)").arg(columns));
    database.execute("insert into KINDS values (1, -32768, -9223372036854775808, -922337203685477.5807, 9999999.99,"
                     " 0.1, 3.5, '0001-01-01', '23:59:59.999', '2025-12-31 09:30:00.123', 'ab', 'Čaj ☕ \"x\"', true,"
                     " 'line one' || ascii_char(13) || ascii_char(10) || 'line two', x'00FF0010')");
    database.execute("insert into KINDS values (2, 32767, 9223372036854775807, 922337203685477.5807, -0.01, -1e300,"
                     " -0.0, '9999-12-31', '00:00:00.001', '1899-12-30 00:00:00', '', '', false, '', x'')");
    database.execute("insert into KINDS (ID) values (3)");
    // The operator is not distinct from holds for two nulls, where = would not, so the row of
    // nulls counts and the result is 3 when nothing was altered.
    const QString sameRow = "select count(*) from KINDS K join KINDS_COPY C on C.ID = K.ID where"
                            " C.S is not distinct from K.S and C.B is not distinct from K.B and C.N is not distinct"
                            " from K.N and C.P is not distinct from K.P and C.D is not distinct from K.D and C.F is not"
                            " distinct from K.F and C.DT is not distinct from K.DT and C.T is not distinct from K.T and"
                            " C.TS is not distinct from K.TS and C.C is not distinct from K.C and C.V is not distinct"
                            " from K.V and C.BL is not distinct from K.BL and C.M is not distinct from K.M and C.X is"
                            " not distinct from K.X";
    const char* const copy =
        "insert into KINDS_COPY values (:ID, :S, :B, :N, :P, :D, :F, :DT, :T, :TS, :C, :V, :BL, :M,"
        " :X)";

    for (const bool streamed : {false, true}) {
        SCOPED_TRACE(streamed ? "blobs streamed" : "blobs read whole");
        database.execute("delete from KINDS_COPY");
        QBuffer file;
        file.open(QIODevice::ReadWrite);
        Query rows = transaction.query(sql("select * from KINDS order by ID"));
        ASSERT_EQ(writeTableFile(rows, file), 3);
        file.seek(0);
        // A second device over the same bytes with a position of its own: reading a blob from it
        // leaves the reader's place in file untouched.
        QBuffer blobs(&file.buffer());
        blobs.open(QIODevice::ReadOnly);
        Transaction write(connection);
        write.start();
        Query statement(write, sql(copy));
        for (TableFileReader reader(file, streamed); reader.next();) {
            // A streamed blob's parameter takes the stream in place of the row's null.
            Record row;
            // The statement is given references to these streams, so they have to live until
            // execute has run for the row.
            std::vector<std::unique_ptr<QIODevice>> contents;
            for (const auto& [name, value] : reader.record()) {
                // A negative result means that the value itself is in the record, as for ordinary
                // columns and for a null blob.
                if (reader.blobAt(name) < 0) {
                    row.set(name, value);
                    continue;
                }
                contents.push_back(reader.streamed(blobs, name));
                statement.setStream(name, *contents.back());
            }
            // Row 3 has no blobs and must store nulls, so the streams set for row 2 may not carry
            // over to it.
            statement.execute(row);
        }
        write.commit();
        EXPECT_EQ(database.scalar(sameRow).toInt(), 3);
        // Spells out the stored values: C is filled to its 5 characters, so ab gains three blanks,
        // an empty text stays apart from null, the line break keeps both its characters, and
        // x'00FF0010' keeps its 4 bytes.
        EXPECT_EQ(
            database.rows("select ID || ':' || iif(C is null, 'null', '[' || C || ']') || iif(M is null, ' null', "
                          "' [' || M || ']') || iif(X is null, ' null', ' ' || octet_length(X)) from KINDS_COPY "
                          "order by ID"),
            (QStringList{"1:[ab   ] [line one\r\nline two] 4", "2:[     ] [] 0", "3:null null null"}));
    }
}

} // namespace
} // namespace quenley::test
