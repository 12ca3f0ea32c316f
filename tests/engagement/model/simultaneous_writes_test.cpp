#include "core/errors/server_exceptions.h"
#include "engagement/checklists/tree_paper_on_server.h"
#include "platform/data/errors.h"

#include <future>

// Two members write the working row of one element of an engagement at the same moment, each from a connection of
// their own: the member writes COMPLETED, or a text, and the manager his mark or another column.

namespace quenley::test {
namespace {

/// How a write ended: "stored", the key of the named exception that refused it, or else the server's message.
std::string outcomeOf(const std::function<void()>& work)
{
    try {
        work();
        return "stored";
    } catch (const DatabaseError& error) {
        return error.kind() == DatabaseError::Kind::NamedException ? error.exceptionKey().toStdString()
                                                                   : error.message().toStdString();
    }
}

/// One element of each kind that has a working row, with the member's and the manager's writes of it.
struct Element
{
    const char* name;
    qint64 id;
    QString view, key;
    QString memberColumns, memberValues, managerColumns, managerValues;
    /// The stored columns, joined by "|".
    QString stored;
    QString table;
};

class SimultaneousWrites : public TreePaperOnServer
{
protected:
    SimultaneousWrites() : TreePaperOnServer("AD_AUDIT_STEP_ITEMS")
    {
        const qint64 checklist = db.scalar("select ITEM_ID from AUDIT_STEP_ITEMS where ITEM_SHIF = 'A1'").toInt64();
        const qint64 program = db.scalar("select ITEM_ID from AUDIT_STEP_ITEMS where ITEM_SHIF = 'B11'").toInt64();
        const qint64 question =
            insertRow(db, "IT_CHECKLIST_ITEMS", {{"STEPITEM_ID", checklist}, {"ITEM_NAME", "Known client?"}}, "ITEM_ID")
                .toInt64();
        const qint64 procedure =
            insertRow(db, "IT_PROGRAM_ITEMS", {{"STEPITEM_ID", program}, {"ITEM_NAME", "Count the till"}}, "ITEM_ID")
                .toInt64();
        formTeam();
        // A question added to the engagement's checklist after the copy has no row until it is first written.
        db.execute("delete from AD_IT_CHECKLIST_ITEMS where ITEM_ID = :ID", {{"ID", question}});
        const auto id = [&](const QString& table, const QString& prefix, const QString& code) {
            return db
                .scalar(
                    QString("select %2_ID from %1 where %2_SHIF = :CODE and AUDIT_ID = :AUDIT_ID").arg(table, prefix),
                    {{"CODE", code}, {"AUDIT_ID", auditID}})
                .toInt64();
        };
        const QString marks = "COMPLETED, COMPLETED_BY, CHECKED_BY_MANAGER, CHECKED_BY_MANAGER_BY";
        const qint64 paper = id("AS_AUDIT_STEP_ITEMS", "ITEM", "B21");
        // The texts go to a paper that nobody signs here: one that another member completed or checked is the
        // controllers' to change.
        const qint64 texts = id("AS_AUDIT_STEP_ITEMS", "ITEM", "B11");
        elements = {
            {"paper", paper, "VIEW_USER_AD_AUDIT_STEP_ITEMS", "ITEM_ID", "COMPLETED, COMPLETED_ON, COMPLETED_BY",
             QString("1, current_timestamp, %1").arg(member),
             "CHECKED_BY_MANAGER, CHECKED_BY_MANAGER_ON, CHECKED_BY_MANAGER_BY",
             QString("1, current_timestamp, %1").arg(manager), marks + ", COMMENT", "AD_AUDIT_STEP_ITEMS"},
            {"section", id("AS_AUDIT_STEPS", "STEP", "B.2"), "VIEW_USER_AD_AUDIT_STEPS", "STEP_ID",
             "COMPLETED, COMPLETED_ON, COMPLETED_BY", QString("1, current_timestamp, %1").arg(member),
             "CHECKED_BY_MANAGER, CHECKED_BY_MANAGER_ON, CHECKED_BY_MANAGER_BY",
             QString("1, current_timestamp, %1").arg(manager), marks, "AD_AUDIT_STEPS"},
            {"procedure", procedure, "VIEW_USER_AD_IT_PROGRAM_ITEMS", "ITEM_ID", "ITEM_NOTE", "'Counted'",
             "CHECKED_BY_MANAGER, CHECKED_BY_MANAGER_ON, CHECKED_BY_MANAGER_BY", "1, null, null",
             "ITEM_NOTE, CHECKED_BY_MANAGER, CHECKED_BY_MANAGER_BY", "AD_IT_PROGRAM_ITEMS"},
            {"question", question, "VIEW_USER_AD_IT_CHECKLIST_ITEMS", "ITEM_ID", "ITEM_VALUE", "1", "ITEM_NOTE",
             "'Asked the bank'", "ITEM_VALUE, ITEM_NOTE", "AD_IT_CHECKLIST_ITEMS"},
            {"note", texts, "VIEW_DOC_NOTES", "ITEM_ID", "DOCUMENT_NOTE", "'Seen the lease'", "DOCUMENT_NOTE",
             "'Seen the lease and the deeds'", "DOCUMENT_NOTE", "AD_DOCUMENT_NOTES"},
            {"issues", texts, "VIEW_DOC_TEAM_QUESTIONS", "ITEM_ID", "QUESTIONS", "'Ask about the lease'",
             "QUESTIONS_DISCUSSED", "1", "QUESTIONS, QUESTIONS_DISCUSSED", "AD_DOCUMENT_TEAM_QUESTIONS"},
            {"workbook", id("AS_AUDIT_STEP_ITEMS", "ITEM", "B22"), "VIEW_USER_AD_IT_SPREADSHEET_DET", "ITEM_ID",
             "SPREADSHEET_DATA", "'Ageing by month'", "SPREADSHEET_SIZE", "15", "SPREADSHEET_DATA, SPREADSHEET_SIZE",
             "AD_IT_SPREADSHEET_DETAILS"},
            {"schedule", id("AS_AUDIT_STEP_ITEMS", "ITEM", "B12"), "VIEW_USER_AD_IT_LS_DETAILS", "ITEM_ID",
             "LS_DATA, LS_TYPE", "'Cash at bank', 2", "LS_REPORT_LEVEL", "-1", "LS_DATA, LS_TYPE, LS_REPORT_LEVEL",
             "AD_IT_LEADSCHEDULE_DETAILS"},
            {"questionnaire", id("AS_AUDIT_STEP_ITEMS", "ITEM", "A11"), "VIEW_USER_AD_IT_QUESTNAIRE_DET", "ITEM_ID",
             "QUESTIONNAIRE_ANSWERS", "'Board meets monthly'", "QUESTIONNAIRE_SCORE", "7",
             "QUESTIONNAIRE_ANSWERS, QUESTIONNAIRE_SCORE", "AD_IT_QUESTIONNAIRE_DETAILS"},
        };
    }

    static QString writeOf(const Element& element, const QString& columns, const QString& values)
    {
        return QString(
                   "update or insert into %1 (%2, AUDIT_ID, %3) values (:ID, :AUDIT_ID, %4) matching (%2, AUDIT_ID)")
            .arg(element.view, element.key, columns, values);
    }
    static QString memberWrite(const Element& element)
    {
        return writeOf(element, element.memberColumns, element.memberValues);
    }
    static QString managerWrite(const Element& element)
    {
        return writeOf(element, element.managerColumns, element.managerValues);
    }

    QString stored(const Element& element)
    {
        QStringList columns = element.stored.split(", ");
        for (QString& column : columns)
            column = QString("coalesce(cast(%1 as varchar(100)), '-')").arg(column);
        return db
            .rows(QString("select %1 from %2 where %3 = :ID and AUDIT_ID = :AUDIT_ID")
                      .arg(columns.join(" || '|' || "), element.table, element.key),
                  {{"ID", element.id}, {"AUDIT_ID", auditID}})
            .join(' ');
    }

    /// What the element holds once both the member's and the manager's writes are stored.
    QString both(const Element& element) const
    {
        const QString marks = QString("1|%1|1|%2").arg(member).arg(manager);
        const std::map<std::string, QString> expected{{"paper", marks + "|-"},
                                                      {"section", marks},
                                                      {"procedure", QString("Counted|1|%1").arg(manager)},
                                                      {"question", "1|Asked the bank"},
                                                      {"note", "Seen the lease and the deeds"},
                                                      {"issues", "Ask about the lease|1"},
                                                      {"workbook", "Ageing by month|15"},
                                                      {"schedule", "Cash at bank|2|-1"},
                                                      {"questionnaire", "Board meets monthly|7"}};
        return expected.at(element.name);
    }

    /// The login's write in a transaction of its own that waits up to ten seconds for a row that another holds, on a
    /// thread of its own; it is committed when it is stored.
    std::future<std::string> waitingWrite(const QString& login, const QString& sql, qint64 id)
    {
        return std::async(std::launch::async, [options = db.options(login), sql, id, audit = auditID] {
            Connection connection(options);
            Transaction transaction(connection, {.lockTimeout = 10});
            return outcomeOf([&] {
                transaction.execute(SqlText::dynamic(sql), {{"ID", id}, {"AUDIT_ID", audit}});
                transaction.commit();
            });
        });
    }

    /// Fails unless the write is still waiting a moment after it began, so that it truly met the other's row.
    static void expectWaiting(std::future<std::string>& write)
    {
        ASSERT_EQ(write.wait_for(std::chrono::milliseconds(600)), std::future_status::timeout)
            << "the second write did not wait for the first: " << write.get();
    }

    const Element& named(const std::string& name) const
    {
        return *std::ranges::find_if(elements, [&](const Element& element) { return element.name == name; });
    }

    std::vector<Element> elements;
};

TEST_F(SimultaneousWrites, ASecondFirstWriteThatWaitsForTheFirstGoesOnTopOfIt)
{
    for (const Element& element : elements) {
        SCOPED_TRACE(element.name);
        Connection first(db.options("MEMBER"));
        Transaction open(first);
        open.execute(SqlText::dynamic(memberWrite(element)), {{"ID", element.id}, {"AUDIT_ID", auditID}});
        std::future<std::string> second = waitingWrite("MANAGER", managerWrite(element), element.id);
        expectWaiting(second);
        open.commit();
        EXPECT_EQ(second.get(), "stored");
        EXPECT_EQ(stored(element), both(element));
    }
}

TEST_F(SimultaneousWrites, ASecondFirstWriteThatCannotWaitIsToldToTryAgainAndThenGoesOnTop)
{
    TServerMessages::RegisterCoreExceptions();
    for (const Element& element : elements) {
        SCOPED_TRACE(element.name);
        Connection first(db.options("MEMBER"));
        Transaction open(first);
        open.execute(SqlText::dynamic(memberWrite(element)), {{"ID", element.id}, {"AUDIT_ID", auditID}});

        // The program's own transactions do not wait: the manager is told, in plain words, and nothing of his is kept.
        Connection second(db.options("MANAGER"));
        const Params key{{"ID", element.id}, {"AUDIT_ID", auditID}};
        try {
            second.defaultTransaction().execute(SqlText::dynamic(managerWrite(element)), key);
            ADD_FAILURE() << "the second write was stored beside an uncommitted first one";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(TServerMessages::GetTranslatedMessage(error),
                      "Another user changed the same data at the same moment, and your change was not stored. "
                      "Please try again.")
                << error.message().toStdString();
        }
        open.commit();
        EXPECT_EQ(outcomeOf([&] { second.defaultTransaction().execute(SqlText::dynamic(managerWrite(element)), key); }),
                  "stored");
        EXPECT_EQ(stored(element), both(element));
    }
}

TEST_F(SimultaneousWrites, AChangeCommittedWhileAnotherWriteOfTheRowIsUnderWayIsKeptAndTheOtherToldToTryAgain)
{
    // The manager's write of each view reads the row, and then stops until the member's change of another column is
    // committed. What the manager's write read is no longer there: it must neither put the member's column back nor
    // be reported as stored.
    db.execute("create table HOLD (ID integer primary key)");
    db.execute("grant insert on HOLD to public");
    for (const Element& element : elements) {
        const QString hold = QString("HOLD_%1").arg(QString(element.name).toUpper());
        db.execute(QString("create trigger %1 for %2 before update position 50 as begin "
                           "if (current_user = 'MANAGER') then begin insert into HOLD (ID) values (1); "
                           "when any do begin end end end")
                       .arg(hold, element.view));
        db.execute("grant insert on HOLD to trigger " + hold);
    }
    for (const Element& element : elements) {
        SCOPED_TRACE(element.name);
        const Params key{{"ID", element.id}, {"AUDIT_ID", auditID}};
        runAs("MEMBER", QString("insert into %1 (%2, AUDIT_ID) values (:ID, :AUDIT_ID)").arg(element.view, element.key),
              {{"ID", element.id}});
        Connection first(db.options("MEMBER"));
        Transaction open(first);
        open.execute(Sql{"insert into HOLD (ID) values (1)"});
        std::future<std::string> second = waitingWrite("MANAGER", managerWrite(element), element.id);
        expectWaiting(second);
        open.execute(SqlText::dynamic(memberWrite(element)), key);
        open.commit();
        const QString memberOnly = stored(element);
        EXPECT_EQ(second.get(), "ChangedByAnotherUser");
        EXPECT_EQ(stored(element), memberOnly);

        // Tried again, the write reads the row as it is and goes on top of the member's change.
        EXPECT_EQ(waitingWrite("MANAGER", managerWrite(element), element.id).get(), "stored");
        EXPECT_EQ(stored(element), both(element));
        db.execute("delete from HOLD");
    }
}

TEST_F(SimultaneousWrites, TwoMembersAttachingToOneElementAtOnceShareItsOneFolder)
{
    // Each element once without a working row, and once with one that the member's work made before.
    const std::tuple<const char*, QString, bool> procedures[] = {{"paper", "GET_FOLDER_ID_STEP_ITEM", false},
                                                                 {"question", "GET_FOLDER_ID_CHECKLIST_ITEM", false},
                                                                 {"paper", "GET_FOLDER_ID_STEP_ITEM", true},
                                                                 {"question", "GET_FOLDER_ID_CHECKLIST_ITEM", true}};
    for (const auto& [name, procedure, worked] : procedures) {
        SCOPED_TRACE(QString("%1%2").arg(worked ? "worked " : "", name).toStdString());
        const Element& element = named(name);
        db.execute(QString("delete from %1 where %2 = :ID and AUDIT_ID = :AUDIT_ID").arg(element.table, element.key),
                   {{"ID", element.id}, {"AUDIT_ID", auditID}});
        if (worked)
            runAs("MEMBER", memberWrite(element), {{"ID", element.id}});
        const QString sql = QString("select FOLDER_ID from %1(:ID, :AUDIT_ID)").arg(procedure);
        const Value foldersBefore = db.scalar("select count(*) from AD_ATTACHMENT_FOLDERS");
        Connection first(db.options("MEMBER"));
        Transaction open(first);
        const Value folder = open.scalar(SqlText::dynamic(sql), {{"ID", element.id}, {"AUDIT_ID", auditID}});
        std::future<std::string> second = std::async(std::launch::async, [&, options = db.options("MANAGER")] {
            Connection connection(options);
            Transaction transaction(connection, {.lockTimeout = 10});
            std::string found;
            const std::string outcome = outcomeOf([&] {
                found = transaction.scalar(SqlText::dynamic(sql), {{"ID", element.id}, {"AUDIT_ID", auditID}})
                            .toString()
                            .toStdString();
                transaction.commit();
            });
            return outcome == "stored" ? found : outcome;
        });
        expectWaiting(second);
        open.commit();
        EXPECT_EQ(second.get(), folder.toString().toStdString());
        EXPECT_EQ(db.scalar("select count(*) from AD_ATTACHMENT_FOLDERS").toInt64(), foldersBefore.toInt64() + 1);
    }
}

TEST_F(SimultaneousWrites, TwoMembersLinkingOnePaperToOneTickmarkAtOnceMakeOneLink)
{
    TServerMessages::RegisterCoreExceptions();
    db.execute("insert into NOM_TICKMARKS (TICKMARK_SYMBOLS, TICKMARK_CODE) values ('v', 'AGREED')");
    Connection author(db.options("MEMBER"));
    const qint64 tickmark =
        author.defaultTransaction()
            .scalar(Sql{"select NEW_TICKMARK_ID from ADD_AD_AUDIT_STEP_ITEMS_TM(null, :I, :A, 'v', 'Agreed')"},
                    {{"I", named("paper").id}, {"A", auditID}})
            .toInt64();
    author.defaultTransaction().commit();
    const QString link =
        QString("update or insert into VIEW_USER_AD_TICKMARKS_ITEMS_S (TICKMARK_ID, AUDIT_ID, ITEM_ID) "
                "values (%1, :AUDIT_ID, :ID) matching (TICKMARK_ID, AUDIT_ID, ITEM_ID)")
            .arg(tickmark);
    const Params key{{"ID", named("workbook").id}, {"AUDIT_ID", auditID}};

    Connection first(db.options("MEMBER"));
    Transaction open(first);
    open.execute(SqlText::dynamic(link), key);
    // While the member's link is not committed, the manager's own transaction, which does not wait, is told in plain
    // words; one that waits finds the committed link, which is the one it asked for.
    Connection second(db.options("MANAGER"));
    try {
        second.defaultTransaction().execute(SqlText::dynamic(link), key);
        ADD_FAILURE() << "the second link was stored beside an uncommitted first one";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(TServerMessages::GetTranslatedMessage(error),
                  "Another user changed the same data at the same moment, and your change was not stored. "
                  "Please try again.")
            << error.message().toStdString();
    }
    std::future<std::string> waiting = waitingWrite("MANAGER", link, named("workbook").id);
    expectWaiting(waiting);
    open.commit();
    EXPECT_EQ(waiting.get(), "stored");
    EXPECT_EQ(db.scalar("select count(*) from AD_TICKMARKS_ITEMS where TICKMARK_ID = :T and AUDIT_ID = :A",
                        {{"T", tickmark}, {"A", auditID}})
                  .toInt64(),
              1);
}

} // namespace
} // namespace quenley::test
