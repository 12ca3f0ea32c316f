#pragma once

#include "core/database/vel_dm.h"
#include "methodology/model/root/audit_method.h"
#include "methodology/reference_editors/reference_editors.h"
#include "support/database/test_database.h"
#include "support/sample/sample_methodology.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>

namespace quenley::test {

/// The sample methodology in the test database, opened with the program's reference editors, as a reader of a
/// methodology's own files finds it.
struct OpenMethodology
{
    OpenMethodology()
        : id((RegisterReferenceEditors(), addSampleMethodology())), method(TAuditStructMethods::GetMethod(id))
    {
    }

    /// One of its reference lists, loaded.
    template <class List>
    List& list(TReferenceList kind) const
    {
        auto& list = dynamic_cast<List&>(*method->SystemItem(kind));
        list.Load();
        return list;
    }

    const qint64 id;
    const std::unique_ptr<TAuditMethod> method;
};

/// While armed, the database refuses every write to one table after the first, as a server refuses a save that breaks
/// one of its rules halfway: a save that kept the rows it wrote before the refusal shows in what is stored.
///
/// Make it before the program first writes to the table. The trigger is made on the test's own connection, and a
/// connection of the program's that has written to the table may go on writing without it, whatever statements it
/// releases: the project plan, saved once before the trigger was made, met its first refusal only after some 550
/// inputs.
class RefusedWrites
{
public:
    RefusedWrites(TestDatabase& db, const QString& table) : m_db(db)
    {
        db.execute("create table FUZZ_REFUSED_WRITES (ARMED smallint)");
        db.execute("create sequence FUZZ_WRITES");
        db.execute("create exception FUZZ_WRITE_REFUSED 'The database refused the write.'");
        db.execute(QString("create trigger FUZZ_REFUSE_WRITES for %1 active before insert or update or delete as "
                           "begin if (exists(select 1 from FUZZ_REFUSED_WRITES) and gen_id(FUZZ_WRITES, 1) > 0) "
                           "then exception FUZZ_WRITE_REFUSED; end")
                       .arg(table));
        // A statement that the program prepared before the trigger was made writes without it.
        VelDM->cnVel.releaseStatements();
    }

    void arm(bool armed)
    {
        m_db.execute("delete from FUZZ_REFUSED_WRITES");
        m_db.execute("alter sequence FUZZ_WRITES restart with -1");
        if (armed)
            m_db.execute("insert into FUZZ_REFUSED_WRITES values (1)");
    }

private:
    TestDatabase& m_db;
};

/// Where a methodology's list stores its rows: each is shown by its key and then `shown`, in the order of its keys.
struct StoredList
{
    QString table;
    QString key;
    QString shown;
};

/// Every tenth input that a reference list took in and grew by is saved too: the list is stored whole, or the save is
/// refused and the database keeps what it held. What a saved input added is taken away again, so that the list stays
/// as it began. `stored` lists the stored rows, each led by its key, in the order of their keys; `forgetAfter` deletes
/// the stored rows after that key.
class SavesEveryTenth
{
public:
    /// With `refusing`, every other save meets a database that refuses its writes after the first.
    SavesEveryTenth(std::function<QStringList()> stored, std::function<void(qint64 last)> forgetAfter,
                    RefusedWrites* refusing = nullptr)
        : m_stored(std::move(stored)), m_forgetAfter(std::move(forgetAfter)), m_refusing(refusing), original(m_stored())
    {
    }

    /// For the list of the methodology `method` stored in `list`, every other save of which meets `refusing`.
    SavesEveryTenth(TestDatabase& db, const StoredList& list, qint64 method, RefusedWrites& refusing)
        : SavesEveryTenth(
              [&db, list, method] {
                  return db.rows(QString("select %1 || ' ' || %2 from %3 where STEP_ID = :M order by %1")
                                     .arg(list.key, list.shown, list.table),
                                 {{"M", method}});
              },
              [&db, list, method](qint64 last) {
                  db.execute(QString("delete from %1 where STEP_ID = :M and %2 > :LAST").arg(list.table, list.key),
                             {{"M", method}, {"LAST", last}});
              },
              &refusing)
    {
    }

    /// After an input was read into the list, which held `before` rows and now holds `loaded`: saves it when it is
    /// one to save, and unloads the list in every case. A refused save is thrown on, as the input's refusal.
    void after(qsizetype before, qsizetype loaded, const std::function<void()>& save,
               const std::function<void()>& unload)
    {
        if (++m_number % 10 != 0 || loaded == before) {
            unload();
            return;
        }
        const QStringList was = m_stored();
        const bool refuse = m_refusing && m_number % 20 == 0;
        if (refuse)
            m_refusing->arm(true);
        try {
            save();
        } catch (...) {
            if (refuse)
                m_refusing->arm(false);
            unload();
            EXPECT_EQ(m_stored(), was) << "a refused save changed what was stored";
            ++refused;
            forget();
            throw;
        }
        if (refuse)
            m_refusing->arm(false);
        unload();
        EXPECT_EQ(m_stored().size(), loaded) << "the saved list holds " << loaded << " rows";
        ++saved;
        forget();
    }

private:
    void forget()
    {
        m_forgetAfter(original.isEmpty() ? 0 : original.back().section(' ', 0, 0).toLongLong());
        EXPECT_EQ(m_stored(), original) << "what a saved input added or changed stayed stored";
    }

    std::function<QStringList()> m_stored;
    std::function<void(qint64)> m_forgetAfter;
    RefusedWrites* m_refusing;
    int m_number = 0;

public:
    /// Tells how many saves were stored and refused: a run must have met both.
    void expectSavedAndRefused() const
    {
        std::cout << saved << " saved, " << refused << " refused to save" << std::endl;
        EXPECT_GT(saved, 0);
        EXPECT_GT(refused, 0) << "no save met a refusal";
    }

    const QStringList original; ///< what was stored before the first input
    int saved = 0;
    int refused = 0;
};

} // namespace quenley::test
