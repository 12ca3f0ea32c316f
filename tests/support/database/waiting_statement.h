#pragma once

#include "platform/data/connection.h"
#include "platform/data/transaction.h"
#include "support/database/test_database.h"

#include <QElapsedTimer>

#include <thread>

namespace quenley::test {

/// Waits, up to a minute, until a statement of `login` whose text contains `text` is running on the server, as a
/// write does while it waits on a row that a colleague's uncommitted change holds. Each look is a transaction of its
/// own, which sees the server's monitoring tables as they are then.
inline void WaitForStatementOf(TestDatabase& db, const QString& login, const QString& text)
{
    const auto running = [&] {
        Connection watch(db.options());
        Transaction look(watch, Transaction::ReadOnly);
        return look
            .scalar(Sql{"select count(*) from MON$STATEMENTS S join MON$ATTACHMENTS A "
                        "on A.MON$ATTACHMENT_ID = S.MON$ATTACHMENT_ID where S.MON$STATE = 1 "
                        "and A.MON$USER = :LOGIN and S.MON$SQL_TEXT containing :TEXT"},
                    {{"LOGIN", login}, {"TEXT", text}})
            .toInt();
    };
    QElapsedTimer waited;
    waited.start();
    while (running() == 0 && waited.elapsed() < 60'000)
        std::this_thread::yield();
}

} // namespace quenley::test
