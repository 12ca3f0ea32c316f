#include "platform/data/event_listener.h"
#include "shop_database.h"
#include "support/database/test_server.h"

#include <QSignalSpy>
#include <QTest>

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
