#pragma once

#include "platform/data/connection.h"
#include "platform/data/statement_hook.h"
#include "platform/data/transaction.h"
#include "support/database/test_database.h"

#include <QObject>

namespace quenley::test {

/// A colleague's write that lands on a connection of his own at the last moment: just before the program sends its
/// first statement naming `marker`, after everything its window read, `login` runs `statement` with `params` and
/// commits. It waits from its making until it goes out of scope or `stop` is called, and lands once.
class LandingWrite
{
public:
    LandingWrite(TestDatabase& db, QString login, QString marker, QString statement, Params params)
    {
        beforeEachStatement().add(&m_context,
                                  [this, &db, login = std::move(login), marker = std::move(marker),
                                   statement = std::move(statement), params = std::move(params)](const SqlText& sql) {
                                      if (m_landed || !sql.text().contains(marker))
                                          return;
                                      m_landed = true;
                                      Connection colleague(db.options(login));
                                      Transaction write(colleague);
                                      write.execute(SqlText::dynamic(statement), params);
                                      write.commit();
                                  });
    }
    ~LandingWrite() { stop(); }
    LandingWrite(const LandingWrite&) = delete;
    LandingWrite& operator=(const LandingWrite&) = delete;

    void stop() { beforeEachStatement().remove(&m_context); }
    bool landed() const { return m_landed; }

private:
    QObject m_context;
    bool m_landed = false;
};

} // namespace quenley::test
