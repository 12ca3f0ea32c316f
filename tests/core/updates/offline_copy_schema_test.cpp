#include "core/updates/offline_copy_schema.h"
#include "support/database/copy_engagement.h"
#include "support/database/every_column.h"
#include "support/database/test_database.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace quenley::test {
namespace {

// The tables of the merges that held an offline package's key as a 32-bit integer in the build before.
const QStringList kMergeTables{"CORE_OFFLINE_RETURNS", "CORE_OFFLINE_RETURN_LEFT", "CORE_OFFLINE_ID_PAIRS",
                               "CORE_OFFLINE_RETURNED_ROWS", "GTT_OFFLINE_MERGES"};

/// Takes the database back to what the build before made of the merges' tables: their package's key an integer. The
/// engine narrows no column, so the tables are made again as that build made them, the code that reads them emptied
/// first (the bring-up makes all code again).
void mergesOfTheBuildBefore(TestDatabase& db)
{
    const TOfflineCopySchema::TSchema& schema = TOfflineCopySchema::Shipped();
    const QRegularExpression routine(R"(^create or alter (procedure|function) (\w+)\b)",
                                     QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression header(R"(\n\s*as\s*\n)", QRegularExpression::CaseInsensitiveOption);
    const QStringList dependent = db.rows(
        "select distinct trim(RDB$DEPENDENT_NAME) || ' ' || RDB$DEPENDENT_TYPE from RDB$DEPENDENCIES "
        "where RDB$DEPENDED_ON_NAME in ('CORE_OFFLINE_RETURNS', 'CORE_OFFLINE_RETURN_LEFT', 'CORE_OFFLINE_ID_PAIRS', "
        "'CORE_OFFLINE_RETURNED_ROWS', 'GTT_OFFLINE_MERGES') and RDB$DEPENDENT_TYPE in (2, 5, 15)");
    for (const QString& object : dependent) {
        const QString name = object.section(' ', 0, 0);
        if (object.endsWith(" 2")) {
            // The tables' own triggers, and the engine's, go with them.
            if (db.scalar("select count(*) from RDB$TRIGGERS where RDB$TRIGGER_NAME = :N and (RDB$RELATION_NAME in "
                          "('CORE_OFFLINE_RETURNS', 'CORE_OFFLINE_RETURN_LEFT', 'CORE_OFFLINE_ID_PAIRS', "
                          "'CORE_OFFLINE_RETURNED_ROWS', 'GTT_OFFLINE_MERGES') or coalesce(RDB$SYSTEM_FLAG, 0) <> 0)",
                          {{"N", name}})
                    .toInt64() == 0)
                db.execute(QString("drop trigger %1").arg(name));
            continue;
        }
        bool emptied = false;
        for (const TOfflineCopySchema::TEntry& entry : schema.Entries) {
            const auto found = routine.match(entry.Statement);
            if (entry.Kind != "code" || !found.hasMatch() || found.captured(2).toUpper() != name)
                continue;
            const qsizetype body = entry.Statement.indexOf(header);
            ASSERT_GT(body, 0) << name.toStdString();
            db.execute(entry.Statement.left(body) +
                       (found.captured(1).toLower() == "function" ? "\nas begin return null; end" : "\nas begin end"));
            emptied = true;
        }
        ASSERT_TRUE(emptied) << name.toStdString();
    }
    for (const char* table : {"CORE_OFFLINE_RETURN_LEFT", "CORE_OFFLINE_RETURNED_ROWS", "CORE_OFFLINE_ID_PAIRS",
                              "CORE_OFFLINE_RETURNS", "GTT_OFFLINE_MERGES"})
        db.execute(QString("drop table %1").arg(table));
    for (const TOfflineCopySchema::TEntry& entry : schema.Entries)
        if (entry.Kind == "table" && kMergeTables.contains(entry.Names.value(0))) {
            QString made = entry.Statement;
            made.replace(QRegularExpression(R"(\bPACKAGE_ID\s+DOM_ID\b)"), "PACKAGE_ID integer");
            db.execute(made);
        }
}

QString typeOfThePackagesKey(TestDatabase& db)
{
    return db
        .rows("select trim(C.RDB$RELATION_NAME) || ' ' || F.RDB$FIELD_TYPE from RDB$RELATION_FIELDS C "
              "join RDB$FIELDS F on F.RDB$FIELD_NAME = C.RDB$FIELD_SOURCE where C.RDB$FIELD_NAME = 'PACKAGE_ID' "
              "and C.RDB$RELATION_NAME in ('CORE_OFFLINE_RETURNS', 'CORE_OFFLINE_ID_PAIRS', "
              "'CORE_OFFLINE_RETURNED_ROWS', 'GTT_OFFLINE_MERGES') order by 1")
        .join(',');
}

// A database that the build before made holds its merges' package keys as 32-bit integers, which a package drawn past
// that range could not be merged into. Brought up, those columns take the key's own domain, under their keys made
// again, and every stored merge's row stays as it was; a key past the range is then stored.
TEST(OfflineCopySchema, WidensTheMergesPackageKeyOfTheBuildBeforeAndKeepsTheirRows)
{
    TestDatabase db;
    mergesOfTheBuildBefore(db);
    ASSERT_EQ(typeOfThePackagesKey(db), QString("CORE_OFFLINE_ID_PAIRS 8,CORE_OFFLINE_RETURNED_ROWS 8,"
                                                "CORE_OFFLINE_RETURNS 8,GTT_OFFLINE_MERGES 8"));
    const qint64 audit = 4101;
    addCopysEngagement(db, audit);
    const Params a{{"A", audit}};
    db.execute("insert into CORE_OFFLINE_RETURNS (AUDIT_ID, RETURN_ID, PACKAGE_ID, MERGED_ON, APPLIED) "
               "values (:A, 'R-1', 2147483647, current_timestamp, 1)",
               a);
    db.execute("insert into CORE_OFFLINE_RETURN_LEFT (AUDIT_ID, RETURN_ID, TABLE_NAME, KEY1, VALUE1) "
               "values (:A, 'R-1', 'AD_DOCUMENT_NOTES', 'ITEM_ID', '31')",
               a);
    db.execute("insert into CORE_OFFLINE_ID_PAIRS (AUDIT_ID, PACKAGE_ID, OBJECT, OLD_ID, NEW_ID) "
               "values (:A, 2147483647, 'AD_TICKMARKS', 900001, 17)",
               a);
    db.execute("insert into CORE_OFFLINE_RETURNED_ROWS (AUDIT_ID, PACKAGE_ID, OBJECT, ROW_KEY) "
               "values (:A, 2147483647, 'AD_RISK_CONTROL_ACTIONS', '5,6')",
               a);
    QStringList before;
    for (const QString& table : kMergeTables)
        before << EveryColumn(db, table, {"CREATEDON", "MODIFIEDON"});

    TOfflineCopySchema::BringUp(db.admin(), TOfflineCopySchema::Shipped());

    EXPECT_EQ(typeOfThePackagesKey(db), QString("CORE_OFFLINE_ID_PAIRS 16,CORE_OFFLINE_RETURNED_ROWS 16,"
                                                "CORE_OFFLINE_RETURNS 16,GTT_OFFLINE_MERGES 16"));
    QStringList after;
    for (const QString& table : kMergeTables)
        after << EveryColumn(db, table, {"CREATEDON", "MODIFIEDON"});
    EXPECT_EQ(after, before);
    // The keys stand again: a second pair of the same copy's row is refused.
    EXPECT_ANY_THROW(db.execute("insert into CORE_OFFLINE_ID_PAIRS (AUDIT_ID, PACKAGE_ID, OBJECT, OLD_ID, NEW_ID) "
                                "values (:A, 2147483647, 'AD_TICKMARKS', 900001, 18)",
                                a));
    db.execute("insert into CORE_OFFLINE_ID_PAIRS (AUDIT_ID, PACKAGE_ID, OBJECT, OLD_ID, NEW_ID) "
               "values (:A, 2147483660, 'AD_TICKMARKS', 900001, 18)",
               a);
    EXPECT_EQ(db.rows("select PACKAGE_ID from CORE_OFFLINE_ID_PAIRS where AUDIT_ID = :A order by 1", a),
              (QStringList{"2147483647", "2147483660"}));
    // The merge's code is this build's again.
    EXPECT_EQ(db.scalar("select count(*) from RDB$PROCEDURES where RDB$PROCEDURE_NAME = 'OFFLINE_MERGE_START' "
                        "and RDB$PROCEDURE_SOURCE containing 'CORE_OFFLINE_ID_PAIRS'")
                  .toInt64(),
              1);
}

} // namespace
} // namespace quenley::test
