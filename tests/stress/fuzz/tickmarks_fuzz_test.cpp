#include "core/modules/nomenclatures.h"
#include "stress/fuzz/fuzzer.h"
#include "support/app/test_app.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <algorithm>

namespace quenley::test {
namespace {

// The tickmarks that an offline package brings from another database: its list joins ours, or it is refused with a
// message. A brought tickmark with the symbols of one of ours takes its code and description, as it is meant to; no
// symbols of ours are lost either way.
TEST(TickmarksFuzz, ABroughtListJoinsOursOrIsRefusedAndKeepsOurs)
{
    TestApp app;
    TestDatabase& db = app.database();
    db.execute("insert into NOM_TICKMARKS (TICKMARK_SYMBOLS, TICKMARK_CODE, TICKMARK_DESCRIPTION) values ('✓', 'A', "
               "'Agreed to the ledger')");
    db.execute("insert into NOM_TICKMARKS (TICKMARK_SYMBOLS, TICKMARK_CODE) values ('¶', 'B')");
    INomTickmarks& tickmarks = AuditApp->NomTickmarks();
    const QByteArray written = tickmarks.GetTickmarkXML().toUtf8();
    const auto stored = [&] { return db.rows("select TICKMARK_SYMBOLS from NOM_TICKMARKS order by 1"); };
    const QStringList ours = stored();
    ASSERT_EQ(ours.size(), 2);

    Fuzzer fuzzer("tickmarks", {written, "<Tickmarks><Tickmark symbols='x' code='X' description='Cast'/>"
                                         "<Tickmark symbols='&lt;&amp;&gt;' code='Y'/></Tickmarks>"});
    fuzzer.dictionary = {"<Tickmark ", "symbols=\"", "code=\"",   "description=\"", "&#0;",
                         "&#x1F600;",  "<!ENTITY",   "<!DOCTYPE", "xmlns=\"",       "\"/>"};
    int number = 0;
    const Fuzzer::Summary summary = fuzzer.run([&](const QByteArray& input) {
        QBuffer buffer;
        buffer.setData(input);
        buffer.open(QIODevice::ReadOnly);
        const auto keptOurs = [&] {
            const QStringList now = stored();
            for (const QString& row : ours)
                EXPECT_TRUE(now.contains(row)) << "the tickmark " << row.toStdString() << " was lost";
        };
        try {
            tickmarks.LoadXMLFromStream(buffer);
        } catch (...) {
            keptOurs();
            throw;
        }
        keptOurs();
        // What the inputs added goes again now and then, so that the list stays small.
        if (++number % 50 == 0)
            db.execute("delete from NOM_TICKMARKS where TICKMARK_SYMBOLS not in ('✓', '¶')");
    });
    expectReadAndRefused(summary);
}

} // namespace
} // namespace quenley::test
