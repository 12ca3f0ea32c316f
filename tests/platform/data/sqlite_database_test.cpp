/*
 * Checks that values written to a SQLite file come back with their types and that a file that is
 * no database is refused by name.
 */
#include "platform/data/errors.h"
#include "platform/data/sqlite_database.h"
#include "support/database/test_database.h"

namespace quenley {
namespace {

TEST(SqliteDatabase, KeepsValuesAndNamesTheFileInErrors)
{
    const QTemporaryDir folder;
    // The explicit length keeps the zero byte inside the blob, and 1LL << 50 does not fit in 32
    // bits.
    const Record row{{"NAME", "Одит"}, {"DATA", QByteArray("a\0b", 3)}, {"STAMP", 1LL << 50}, {"NONE", {}}};
    SqliteDatabase writer(folder.filePath("cache.db"));
    writer.execute("create table T (NAME nvarchar(150), DATA blob, STAMP bigint, NONE blob)");
    writer.execute("insert into T values (:name, :data, :stamp, :none)", row);
    // A second database object reads the file while the writer is still open.
    EXPECT_EQ(SqliteDatabase(folder.filePath("cache.db")).execute("select * from T"), std::vector{row});

    QFile damaged(folder.filePath("damaged.db"));
    damaged.open(QIODevice::WriteOnly);
    damaged.write(QByteArray(4096, 'x'));
    damaged.close();
    EXPECT_THAT([&] { SqliteDatabase{damaged.fileName()}; },
                testing::ThrowsMessage<DataError>(testing::HasSubstr("damaged.db")));
}

} // namespace
} // namespace quenley
