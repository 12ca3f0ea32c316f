#include "rights_sweep_fixture.h"

#include "platform/data/transaction.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::IsEmpty;

/// Who made a row and when is the server's to say, as who last changed it is: a change that sends other stamps,
/// through any table or view that a login may change, keeps them. Each login sends them to one row of every relation
/// that has them, and commits what the server lets through.
TEST_F(RightsSweepOnServer, NoChangeRewritesWhoMadeARowOrWhen)
{
    QStringList relations, tables;
    for (const SweptObject& object : objects)
        if ((object.kind == SweptObject::Table || object.kind == SweptObject::View) && !object.temporary &&
            object.columns.contains("CREATEDBY") && object.columns.contains("CREATEDON")) {
            relations << object.name;
            if (object.kind == SweptObject::Table)
                tables << object.name;
        }
    const QStringList logins{"HARLOW", "OKAFOR", "NAIR", "MEMBER", "READER", "OUTSIDER", "TASKER", "NEWCOMER"};
    for (const QString& login : logins) {
        Connection connection(db.options(login));
        for (const QString& name : relations) {
            Transaction change(connection);
            try {
                change.start();
                change.execute(SqlText::dynamic(QString("update \"%1\" set CREATEDBY = 'FORGED', "
                                                        "CREATEDON = '2001-01-01 00:00' rows 1")
                                                    .arg(name)));
                change.commit();
            } catch (const Error&) {
                if (change.isActive())
                    change.rollback();
            }
        }
    }
    QStringList forged, changed;
    for (const QString& name : tables) {
        const QString stored = QString("select count(*) from \"%1\" where %2").arg(name);
        if (db.scalar(stored.arg("CREATEDBY = 'FORGED' or CREATEDON = '2001-01-01 00:00'")).toInt() > 0)
            forged << name;
        if (db.scalar(stored.arg("MODIFIEDBY in ('" + logins.join("', '") + "')")).toInt() > 0)
            changed << name;
    }
    EXPECT_THAT(forged, IsEmpty());
    EXPECT_GE(changed.size(), 30) << "the logins changed rows of only " << changed.join(", ").toStdString();
}

} // namespace
} // namespace quenley::test
