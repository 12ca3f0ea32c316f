#include "platform/data/event_listener.h"
#include "shop_database.h"
#include "support/database/test_server.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <future>
#include <thread>

namespace quenley::test {
namespace {

using Kind = DatabaseError::Kind;

void post(TestDatabase& database, const QString& name)
{
    database.execute(QString("execute block as begin post_event '%1'; end").arg(name));
}

/// The names that a listener hears on the GUI thread.
class Heard : public QObject
{
public:
    explicit Heard(EventListener& listener)
    {
        const auto note = [this](const QString& name) {
            m_names << (QThread::currentThread() == thread() ? name : "?");
        };
        connect(&listener, &EventListener::posted, this, note, Qt::DirectConnection);
    }

    QStringList next()
    {
        static_cast<void>(QTest::qWaitFor([this] { return !m_names.isEmpty(); }, 20'000));
        return std::exchange(m_names, {});
    }

private:
    QStringList m_names;
};

class ServerTest : public testing::Test
{
protected:
    ServerTest() { createShop(database); }

    TestServer server;
    TestDatabase database{server, TestDatabase::Blank};
    Connection connection{database.options()};
};

TEST_F(ServerTest, ChecksLoginsAndTheirRights)
{
    EXPECT_EQ(connection.serverVersion().majorVersion(), 3);
    server.addLogin("ANNA");
    Connection anna(database.options("ANNA"));
    EXPECT_EQ(failureOf([&] { anna.defaultTransaction().scalar(sql("select NAME from ORDERS")); }).kind(),
              Kind::NoPermission);

    ConnectionOptions wrong = database.options("ANNA");
    wrong.password = "guess";
    EXPECT_EQ(failureOf([&] { anna.open(wrong); }).kind(), Kind::LoginRefused);
    EXPECT_FALSE(anna.isOpen());
}

TEST_F(ServerTest, EventsArriveOnTheGuiThreadAlsoAfterARestart)
{
    // Events need no rights: an ordinary login hears what another connection posts.
    server.addLogin("ANNA");
    Connection anna(database.options("ANNA"));
    post(database, "B");
    EventListener listener(anna);
    Heard heard(listener);
    listener.listen({"A", "B"});
    for (const char* name : {"A", "B", "A"}) {
        post(database, "OTHER");
        post(database, name);
        EXPECT_EQ(heard.next(), QStringList{name});
    }

    QSignalSpy lost(&anna, &Connection::lost);
    server.restart();
    ASSERT_TRUE(lost.wait(20'000));
    anna.reconnect();
    post(database, "B");
    EXPECT_EQ(heard.next(), QStringList{"B"});
    EXPECT_EQ(lost.size(), 1);
}

// Several listeners on one connection, as an open engagement and its common data have: each goes on hearing its own
// events, whether one change posts for one of them or for several at once.
TEST_F(ServerTest, ListenersOnOneConnectionEachKeepHearingTheirOwnEvents)
{
    EventListener first(connection), second(connection), third(connection);
    Heard heardFirst(first), heardSecond(second), heardThird(third);
    first.listen({"A", "SHARED"});
    second.listen({"B", "SHARED"});
    third.listen({"C"});
    const std::map<QString, Heard*> hearers{{"A", &heardFirst}, {"B", &heardSecond}, {"C", &heardThird}};
    const QStringList changes[] = {{"A"},      {"A", "B"}, {"B"}, {"A", "B", "C"}, {"A"}, {"C"},
                                   {"B", "C"}, {"A", "B"}, {"B"}};
    for (const QStringList& names : changes) {
        QString block = "execute block as begin ";
        for (const QString& name : names)
            block += "post_event '" + name + "'; ";
        database.execute(block + "end");
        for (const QString& name : names)
            EXPECT_EQ(hearers.at(name)->next(), QStringList{name}) << names.join(',').toStdString();
    }
    post(database, "SHARED");
    EXPECT_EQ(heardFirst.next(), QStringList{"SHARED"});
    EXPECT_EQ(heardSecond.next(), QStringList{"SHARED"});
}

// A listener that is given other events just as the server has answered it, before it has taken the answer, leaves
// the others of its connection listening.
TEST_F(ServerTest, AListenerGivenOtherEventsWithAnAnswerUntakenLeavesTheOthersListening)
{
    EventListener first(connection), second(connection);
    Heard heardFirst(first), heardSecond(second);
    first.listen({"A"});
    second.listen({"B"});
    const std::pair<const char*, const char*> turns[] = {{"A", "C"}, {"C", "D"}};
    for (const auto& [heard, next] : turns) {
        post(database, heard);
        // The answer arrives on the client library's thread while this one does not look, and another listener asks
        // again meanwhile.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        second.listen({"B"});
        first.listen({next});
        post(database, "B");
        EXPECT_EQ(heardSecond.next(), QStringList{"B"}) << next;
        post(database, next);
        EXPECT_EQ(heardFirst.next(), QStringList{next});
    }
}

TEST_F(ServerTest, WorkLostWithTheConnectionIsNeverCommittedInPart)
{
    Transaction writer(connection);
    Transaction reader(connection, Transaction::ReadOnly);
    const SqlText count = sql("select count(*) from LINES");
    reader.scalar(count);
    writer.execute(sql("delete from LINES where LINE_ID = 11"));

    server.stop();
    EXPECT_EQ(failureOf([&] { reader.scalar(count); }).kind(), Kind::ConnectionLost);
    EXPECT_EQ(failureOf([&] { connection.reconnect(); }).kind(), Kind::ConnectionLost);
    server.start();

    EXPECT_EQ(reader.scalar(count), 2);
    const SqlText rest = sql("delete from LINES where LINE_ID = 21");
    EXPECT_EQ(failureOf([&] { writer.execute(rest); }).kind(), Kind::ConnectionLost);
    EXPECT_EQ(failureOf([&] { writer.commit(); }).kind(), Kind::ConnectionLost);
    writer.rollback();
    writer.execute(rest);
    writer.commit();
    EXPECT_EQ(database.rows("select LINE_ID from LINES"), QStringList{"11"});
}

/// A save whose transaction is rolled back under it, as every transaction of a connection is when the connection is
/// closed and opened anew after the server went away, fails to its end, also where a step of it met the loss and went
/// on: its later statements must not begin another transaction and store the rest without what was rolled back.
TEST_F(ServerTest, ASaveWhoseTransactionWasRolledBackUnderItStoresNothingOfWhatFollows)
{
    for (const bool wrote : {false, true}) {
        SCOPED_TRACE(wrote ? "it had written before" : "it had only read before");
        Transaction writer(connection);
        const auto save = [&] {
            SaveScope scope(writer);
            if (wrote)
                writer.execute(sql("update LINES set AMOUNT = 7 where LINE_ID = 11"));
            else
                writer.scalar(sql("select count(*) from LINES"));
            server.restart();
            connection.close();
            connection.open(database.options());
            try {
                writer.execute(sql("update LINES set AMOUNT = 8 where LINE_ID = 11"));
            } catch (const DatabaseError&) {
                // As a step that notes what it could not take over and goes on.
            }
            writer.execute(sql("delete from LINES where LINE_ID = 21"));
        };
        EXPECT_EQ(failureOf(save).kind(), Kind::ConnectionLost);
        EXPECT_EQ(database.rows("select LINE_ID || ' ' || AMOUNT from LINES order by LINE_ID"),
                  (QStringList{"11 10.50", "21 20.00"}));
        // Once the save has ended, the transaction serves the next one.
        writer.execute(sql("update LINES set AMOUNT = AMOUNT where LINE_ID = 11"));
        writer.commit();
    }
}

/// A select of a procedure that writes, as the program's "select NEW_ID from ADD_..." statements are, leaves work in
/// the transaction as an insert does. Once the connection is known to be lost, as the program's event listeners tell
/// it between two statements, the rest of the work must not go on in a new transaction and be committed without it.
TEST_F(ServerTest, WorkThatASelectOfAProcedureDidIsNeverCommittedInPartEither)
{
    database.execute("create procedure ADD_ORDER (ORDER_ID bigint, NAME varchar(10)) returns (NEW_ID bigint) as "
                     "begin insert into ORDERS (ORDER_ID, NAME) values (:ORDER_ID, :NAME); NEW_ID = ORDER_ID; "
                     "suspend; end");
    const SqlText add = sql("select NEW_ID from ADD_ORDER(:ID, 'added')");
    // A line of another order, which does not need the new one.
    const SqlText line = sql("insert into LINES values (:LINE, 1, 1)");
    const auto stored = [&](int order) {
        return database.rows("select 'order ' || ORDER_ID from ORDERS where ORDER_ID = :O union all "
                             "select 'line ' || LINE_ID from LINES where LINE_ID = :L",
                             {{"O", order}, {"L", order * 10}});
    };
    EventListener listener(connection);
    listener.listen({"A"});
    for (const bool started : {false, true}) {
        SCOPED_TRACE(started ? "started by its owner" : "begun by its first statement");
        const int order = started ? 4 : 3;
        Transaction writer(connection);
        if (started)
            writer.start();
        ASSERT_EQ(writer.scalar(add, {{"ID", order}}).toInt(), order);

        QSignalSpy lost(&connection, &Connection::lost);
        server.restart();
        ASSERT_TRUE(lost.wait(20'000));
        EXPECT_EQ(failureOf([&] { writer.execute(line, {{"LINE", order * 10}}); }).kind(), Kind::ConnectionLost);
        EXPECT_EQ(failureOf([&] { writer.commit(); }).kind(), Kind::ConnectionLost);
        EXPECT_EQ(stored(order), QStringList{});

        // Ended by its owner, it works again on the connection that its next statement makes.
        writer.rollback();
        writer.scalar(add, {{"ID", order}});
        writer.execute(line, {{"LINE", order * 10}});
        writer.commit();
        EXPECT_EQ(stored(order), (QStringList{QString("order %1").arg(order), QString("line %1").arg(order * 10)}));
    }
}

/// Order 1's note as another user rewrites it while a statement here is at work: she began before the statement, and
/// commits while it waits at a gate, which it passes only after it has read the note. Then another reads the row, which
/// lets the server collect the note as the statement read it, before the gate opens, unless something keeps it.
class RewrittenNoteTest : public ServerTest
{
protected:
    RewrittenNoteTest()
    {
        for (const char* statement : {
                 "update ORDERS set NOTE = 'first note' where ORDER_ID = 1",
                 "create table GATE (PASSES integer)",
                 "insert into GATE values (0)",
                 "create function PASS_GATE returns integer as begin"
                 " update GATE set PASSES = PASSES + 1; return 1; end",
                 "create view ORDER_NOTES as select ORDER_ID, NAME, NOTE from ORDERS",
                 // A guard of the kind that working views have: a text that changes is compared with the text read.
                 "create trigger ORDER_NOTES_WRITE for ORDER_NOTES before update as begin"
                 " if (PASS_GATE() = 1 and new.NOTE is distinct from old.NOTE) then"
                 " update ORDERS set NOTE = new.NOTE where ORDER_ID = old.ORDER_ID; end",
             })
            database.execute(statement);
    }

    /// Holds the gate and the rewritten note until `work`, begun after both, has waited a while; then ends the
    /// transaction that `work` used.
    void rewriteDuring(const std::function<void()>& work)
    {
        std::promise<void> ready;
        std::promise<void> done;
        bool announced = false;
        database.execute("update ORDERS set NOTE = 'first note' where ORDER_ID = 1");
        std::thread other([&] {
            try {
                Connection other(database.options());
                Transaction rewrite(other);
                Transaction gate(other);
                rewrite.execute(sql("update ORDERS set NOTE = 'second note' where ORDER_ID = 1"));
                gate.execute(sql("update GATE set PASSES = PASSES"));
                ready.set_value();
                announced = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                rewrite.commit();
                Transaction(other).scalar(sql("select NOTE from ORDERS where ORDER_ID = 1"));
                gate.rollback();
                done.set_value();
            } catch (...) {
                (announced ? done : ready).set_exception(std::current_exception());
            }
        });
        const auto joined = qScopeGuard([&] { other.join(); });
        ready.get_future().get();
        work();
        waiting.rollback();
        done.get_future().get();
    }

    Transaction waiting{connection, {.lockTimeout = 10}};
};

TEST_F(RewrittenNoteTest, ASelectKeepsTheNoteItReadWhileAnotherRewritesIt)
{
    const SqlText select = sql("select NOTE, PASS_GATE() from ORDERS where ORDER_ID = 1");
    std::optional<Record> row;
    rewriteDuring([&] { row = waiting.row(select); });
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)["NOTE"].toString(), "first note");

    rewriteDuring([&] { EXPECT_EQ(waiting.scalar(select).toString(), "first note"); });
    rewriteDuring([&] { EXPECT_EQ(waiting.column(select), std::vector<Value>{"first note"}); });
}

TEST_F(RewrittenNoteTest, AWriteThatLostTheNoteItComparesRunsAgainAndIsStored)
{
    rewriteDuring([&] {
        EXPECT_EQ(waiting.execute(sql("update ORDER_NOTES set NOTE = :NOTE where ORDER_ID = 1"), {{"NOTE", "ours"}}),
                  1);
        waiting.commit();
    });
    EXPECT_EQ(database.rows("select NOTE from ORDERS where ORDER_ID = 1"), QStringList{"ours"});
}

TEST_F(ServerTest, ANoteReadAfterItsRowWasRewrittenIsTheOneReadNeverAnotherWritersUnstoredNote)
{
    // The reader, who had read the row before it was rewritten; and a third member, whose notes take the place of the
    // note as read once the server has collected it.
    for (const char* login : {"ANNA", "CLARA"})
        server.addLogin(login);
    database.execute("grant select, update on ORDERS to ANNA, CLARA");
    Connection other(database.options());
    Connection anna(database.options("ANNA"));
    Connection clara(database.options("CLARA"));
    for (const bool snapshot : {false, true}) {
        SCOPED_TRACE(snapshot ? "snapshot" : "read committed");
        for (int round = 0; round < 10; ++round) {
            database.execute("update ORDERS set NOTE = 'first note' where ORDER_ID = 1");
            Transaction rewrite(other);
            rewrite.execute(sql("update ORDERS set NOTE = 'second note' where ORDER_ID = 1"));
            Transaction reading(anna, {.readOnly = true, .snapshot = snapshot});
            Query query = reading.query(sql("select NOTE from ORDERS where ORDER_ID = 1"));
            ASSERT_TRUE(query.next());
            rewrite.commit();
            Transaction(other).scalar(sql("select NOTE from ORDERS where ORDER_ID = 1"));
            Transaction unstored(clara);
            for (const int order : {2, 1})
                unstored.execute(sql("update ORDERS set NOTE = 'unstored note' where ORDER_ID = :ID"), {{"ID", order}});

            const QString seen = [&] {
                try {
                    return query[0].toString();
                } catch (const DatabaseError& error) {
                    return "failed: " + error.message();
                }
            }();
            EXPECT_EQ(seen, "first note");
            query.close();
            unstored.rollback();
        }
    }
}

TEST(EmbeddedEngine, DeliversEvents)
{
    TestDatabase database(TestDatabase::Blank);
    Connection connection(database.options());
    EventListener listener(connection);
    Heard heard(listener);
    listener.listen({"A"});
    for (int i = 0; i < 3; ++i) {
        post(database, "A");
        EXPECT_EQ(heard.next(), QStringList{"A"});
    }
}

TEST(EmbeddedEngine, NeitherOverwritesNorInventsAFile)
{
    TestDatabase database(TestDatabase::Blank);
    Connection connection;
    EXPECT_THROW(connection.create(database.options()), DatabaseError);
    connection.open(database.options());
    connection.drop();
    EXPECT_TRUE(failureOf([&] { connection.open(database.options()); }).message().contains(database.fileName()));
}

} // namespace
} // namespace quenley::test
