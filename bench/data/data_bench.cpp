/*
 * Compares the data set with the plain Firebird client interface on a wide table: the time to
 * fetch it, the memory its rows take, and the time to write them. BareClient is the yardstick; it
 * attaches and starts a transaction when built, and its fetch records the row layout that insert
 * and bytesOf rely on, so a fetch must come before either. Every measurement first counts the rows
 * and columns that a data set reads, so that both sides are known to handle the full table.
 */
#include "platform/data/data_set.h"
#include "support/benchmark.h"
#include "support/wide_table/wide_table.h"

#include <firebird/Interface.h>
#include <ibase.h>
#include <malloc.h>

#include <memory>

namespace quenley::bench {
namespace {

constexpr int kFetchedRows = 200'000;
constexpr int kWrittenRows = 50'000;
constexpr int kRuns = 7;
constexpr auto kSelect = "select * from SOURCE";

/// The yardstick: the client interface with nothing around it.
class BareClient
{
public:
    explicit BareClient(const QString& fileName)
    {
        // After the leading version byte, each parameter is a tag, a length and that many
        // characters: six for the user name, four for the character set. The length passed on
        // leaves out the terminating zero of the literal.
        const char parameters[] = "\1\x1C\6SYSDBA\x30\4UTF8";
        // The tags are written as numbers inside the literal, so this ties them to the constants
        // of the Firebird header.
        static_assert(isc_dpb_user_name == 0x1C && isc_dpb_lc_ctype == 0x30);
        m_attachment = m_master->getDispatcher()->attachDatabase(&m_status, fileName.toUtf8(), sizeof parameters - 1,
                                                                 reinterpret_cast<const unsigned char*>(parameters));
        const unsigned char readCommitted[] = {isc_tpb_version3, isc_tpb_read_committed, isc_tpb_rec_version};
        m_transaction = m_attachment->startTransaction(&m_status, sizeof readCommitted, readCommitted);
    }

    ~BareClient()
    {
        // Takes back whatever insert wrote, so TARGET is as before for the next run. The
        // transaction has to end before the detach, which Firebird refuses while one is open.
        m_transaction->rollback(&m_status);
        m_attachment->detach(&m_status);
    }

    template <typename Visitor>
    void fetch(const Visitor& visit)
    {
        Firebird::IStatement* select = prepare(kSelect);
        m_layout = select->getOutputMetadata(&m_status);
        // One buffer serves all rows and is overwritten by each fetch, so a visitor that wants to
        // keep a row must copy it.
        std::vector<char> row(m_layout->getMessageLength(&m_status));
        Firebird::IResultSet* cursor = select->openCursor(&m_status, m_transaction, nullptr, nullptr, m_layout, 0);
        while (cursor->fetchNext(&m_status, row.data()) == Firebird::IStatus::RESULT_OK)
            visit(row);
        cursor->close(&m_status);
        select->free(&m_status);
    }

    // The rows must be in the layout of this client's last fetch, as m_layout tells Firebird how
    // to read their bytes. Before a fetch it is null.
    void insert(std::vector<std::vector<char>>& rows)
    {
        // One placeholder and nineteen more, for the twenty columns of the table.
        Firebird::IStatement* insert = prepare("insert into TARGET values (?" + QByteArray(", ?").repeated(19) + ')');
        for (std::vector<char>& row : rows)
            insert->execute(&m_status, m_transaction, m_layout, row.data(), nullptr, nullptr);
        insert->free(&m_status);
    }

    /// What the values of a fetched row take: text by its length, null nothing.
    qint64 bytesOf(const std::vector<char>& row)
    {
        // Offsets come from the message layout, so the two bytes are read without assuming that
        // they are aligned.
        const auto shortAt = [&](unsigned offset) { return qFromUnaligned<quint16>(row.data() + offset); };
        qint64 bytes = 0;
        for (unsigned i = 0; i < m_layout->getCount(&m_status); ++i) {
            if (shortAt(m_layout->getNullOffset(&m_status, i)) != 0)
                continue;
            // The lowest bit of the type only says whether the column may be null, so it is masked
            // off. A varying text starts with its length in two bytes: "Sofia" in a column of 100
            // characters counts as 5, while other types count with their full declared length.
            const bool isText = (m_layout->getType(&m_status, i) & ~1u) == SQL_VARYING;
            bytes += isText ? shortAt(m_layout->getOffset(&m_status, i)) : m_layout->getLength(&m_status, i);
        }
        return bytes;
    }

private:
    Firebird::IStatement* prepare(const QByteArray& sql)
    {
        return m_attachment->prepare(&m_status, m_transaction, 0, sql, SQL_DIALECT_V6, 0);
    }

    // Declared before m_status, whose initializer calls it; members are initialized in this order.
    Firebird::IMaster* m_master = Firebird::fb_get_master_interface();
    // Turns a failed call into an exception, which is why no call in this class checks for errors.
    Firebird::ThrowStatusWrapper m_status{m_master->getStatus()};
    Firebird::IAttachment* m_attachment;
    Firebird::ITransaction* m_transaction;
    Firebird::IMessageMetadata* m_layout = nullptr;
};

void openSource(DataSet& rows)
{
    rows.define({.select = SqlText::dynamic(kSelect)});
    rows.open();
}

/// The rows of the wide table, and those that a data set reads of it, counted before anything is timed.
void countRows(WideTable& table, int expected)
{
    expectCount("rows of the wide table", table.scalar("select count(*) from SOURCE").toInt64(), expected);
    DataSet rows(table.admin().defaultTransaction());
    openSource(rows);
    expectCount("rows read into a data set", rows.rowCount(), expected);
    expectCount("columns read into a data set", rows.fieldCount(), 20);
}

Measurement measureFetch()
{
    WideTable sample(kFetchedRows);
    countRows(sample, kFetchedRows);
    BareClient client(sample.fileName());
    std::unique_ptr<DataSet> rows;
    // Every run reads into a new data set. Creating and destroying it are kept out of the work
    // itself, so the time is that of defining, opening and reading.
    return compare({.work = [&] { openSource(*rows); },
                    .prepare = [&] { rows = std::make_unique<DataSet>(sample.admin().defaultTransaction()); },
                    .after = [&] { rows.reset(); }},
                   {.work = [&] { client.fetch([](const auto&) {}); }}, kRuns);
}

Measurement measureFetchMemory()
{
    // Adds the blocks that malloc maps directly to those in its arenas; large buffers would be
    // missed otherwise.
    const auto megabytesInUse = [] { return static_cast<double>(mallinfo2().uordblks + mallinfo2().hblkhd) / 1e6; };
    WideTable sample(kFetchedRows);
    countRows(sample, kFetchedRows);
    BareClient client(sample.fileName());
    qint64 bytes = 0;
    client.fetch([&](const std::vector<char>& row) { bytes += client.bytesOf(row); });

    // Taken after the yardstick's fetch, so what the client still holds is in both readings and
    // cancels out. The data set lives until the function returns and is therefore counted in full
    // by the second reading.
    const double before = megabytesInUse();
    DataSet rows(sample.admin().defaultTransaction());
    openSource(rows);
    return {megabytesInUse() - before, static_cast<double>(bytes) / 1e6, "MB"};
}

Measurement measureWrite()
{
    WideTable sample(kWrittenRows);
    countRows(sample, kWrittenRows);
    Transaction transaction(sample.admin());
    DataSet source(transaction);
    openSource(source);
    std::unique_ptr<DataSet> target;
    std::unique_ptr<BareClient> client;
    std::vector<std::vector<char>> rows;
    return compare({.work = [&] { target->applyUpdates(); },
                    .prepare =
                        [&] {
                            target = std::make_unique<DataSet>(transaction);
                            target->define({.select = SqlText::dynamic("select * from TARGET"),
                                            .writeTo = "TARGET",
                                            .key = {"C0"},
                                            .cached = true});
                            target->open();
                            for (const Row& row : source.rows())
                                target->append(row.record());
                            // Ends the transaction in which the target was opened, so that the
                            // later rollback takes back just what applyUpdates wrote.
                            transaction.commit();
                        },
                    .after =
                        [&] {
                            transaction.rollback();
                            target.reset();
                        }},
                   {.work = [&] { client->insert(rows); },
                    .prepare =
                        [&] {
                            client = std::make_unique<BareClient>(sample.fileName());
                            rows.clear();
                            // Gives insert its rows and, in the same step, the layout it needs.
                            // The list is cleared first, or each run would write the rows of the
                            // earlier ones again.
                            client->fetch([&](const std::vector<char>& row) { rows.push_back(row); });
                        },
                    .after = [&] { client.reset(); }},
                   kRuns);
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    // The number is the highest ratio allowed: a fetch may take 1.3 times as long as the bare one,
    // and the rows in memory 2.5 times the size of their values.
    return {{"fetch", 1.3, measureFetch}, {"fetch-memory", 2.5, measureFetchMemory}, {"write", 1.3, measureWrite}};
}

} // namespace quenley::bench
