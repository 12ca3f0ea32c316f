/*
 * Follows tickmarks from the symbol picker into the table and out to the XML and raw exports, and
 * back in again. The window is driven through app.ui and GridDriver, while exports and imports go
 * straight to the tickmarks service of AuditApp; both work on the same table, which Stored reads
 * as text. The last test checks that the service opens no window for a user without the right.
 */
#include "core/database/db_connection.h"
#include "core/modules/nomenclatures.h"
#include "core/services/vel_services.h"
#include "platform/grid/view/grid_view.h"
#include "practice/people/tickmarks/tickmarks_form.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"

#include <QBuffer>
#include <QScrollBar>
#include <QTemporaryDir>

namespace quenley::test {
namespace {

TNomTickmarksFormEdit& Open(TestApp& app)
{
    return app.open<TNomTickmarksFormEdit>("acNomTickmarks");
}

// A missing description is read as empty text, so such a row ends with a bar, as in ¶|B|. The
// order by symbol makes the result independent of the order of insertion.
QStringList Stored(TestApp& app)
{
    return app.database().rows(
        "select TICKMARK_SYMBOLS, TICKMARK_CODE, coalesce(TICKMARK_DESCRIPTION, '') from NOM_TICKMARKS order by 1");
}

// The data is set before the buffer is opened, because QBuffer does not accept new data while it
// is open.
void Import(const QByteArray& xml)
{
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    AuditApp->NomTickmarks().LoadXMLFromStream(buffer);
}

TEST(Tickmarks, ASymbolPickedFromTheGridIsStoredAndReachesTheXml)
{
    TestApp app;
    INomTickmarks& tickmarks = AuditApp->NomTickmarks();
    const QString database = VelServices->GetDBConnection().ID();
    // With no tickmarks the export is still a complete document: an empty root element with its
    // namespaces and the ID of the database.
    EXPECT_EQ(tickmarks.GetTickmarkXML(),
              QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<Tickmarks xmlns=\"%1\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                      "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" database=\"%2\"/>")
                  .arg(TickmarksNamespace, database));

    TNomTickmarksFormEdit& form = Open(app);
    // The handler is registered first because it runs while acSymbols is being triggered, when the
    // picker is on screen.
    app.ui.expectDialog<TNomTickmarksFormSymbols>([&](TNomTickmarksFormSymbols& picker) {
        GridDriver symbols(picker.grSymbols);
        // Twenty codes to a row, starting at 33 for the exclamation mark, so the next row starts
        // at 53, the digit 5. The codes from 33 to 65535 are 65503 in number and fill 3275 rows
        // and part of one more.
        EXPECT_EQ(symbols->dataSet()->rowCount(), 3276);
        EXPECT_EQ(symbols.cell(0, "C0"), "!");
        EXPECT_EQ(symbols.cell(1, "C0"), "5");
        // The picker opened too narrow for its twenty columns, and a scroll bar hid the last seven.
        EXPECT_EQ(picker.grSymbols.view().horizontalScrollBar()->maximum(), 0);
        app.ui.screenshot(picker, "tickmark_symbols");
        // Column 1 of the first row is code 34, the double quote, which the XML below has to write
        // as an entity inside its attribute.
        symbols.doubleClick(0, "C1");
    });
    app.ui.trigger(form, "acSymbols");
    EXPECT_EQ(form.ibdsMain["TICKMARK_SYMBOLS"], "\"");
    GridDriver grid(form);
    grid.type("TICKMARK_CODE", "T1");
    grid.type("TICKMARK_DESCRIPTION", "Agreed to the ledger");
    grid.post();
    app.ui.screenshot(app.mainWindow(), "tickmarks");
    app.ui.trigger(form, "acSave");
    EXPECT_EQ(Stored(app), QStringList{"\"|T1|Agreed to the ledger"});
    EXPECT_TRUE(tickmarks.GetTickmarkXML().contains(
        "<Tickmark symbols=\"&quot;\" code=\"T1\" description=\"Agreed to the ledger\"/>"));

    // The stored symbols stay; the picker's choice is dropped with the rest of a change to them.
    TNomTickmarksFormEdit& again = Open(app);
    // Column 5 is code 38, the ampersand; the row stored below must still show the double quote.
    app.ui.expectDialog<TNomTickmarksFormSymbols>(
        [&](TNomTickmarksFormSymbols& picker) { GridDriver(picker.grSymbols).doubleClick(0, "C5"); });
    app.ui.trigger(again, "acSymbols");
    GridDriver(again).type("TICKMARK_CODE", "T2");
    GridDriver(again).post();
    app.ui.trigger(again, "acSave");
    EXPECT_EQ(Stored(app), QStringList{"\"|T2|Agreed to the ledger"});
    EXPECT_TRUE(tickmarks.GetTickmarkXML().contains("code=\"T2\""));
}

// A cell whose code has no character that shows is empty, and picking it chooses nothing: a control character, a
// space or a soft hyphen would be an invisible tickmark, and half a surrogate pair was stored as a question mark.
TEST(Tickmarks, ACodeWithoutAVisibleCharacterIsNoSymbol)
{
    TestApp app;
    TNomTickmarksFormEdit& form = Open(app);
    // Opens the picker, double-clicks the cell of the given code and returns the text the cell
    // showed. The cell is found by division: 0x2713 is 10003, 9970 past the first code 33, which
    // gives row 498 and column C10.
    const auto pick = [&](int code) {
        const int index = code - TNomTickmarksFormSymbols::FirstCode;
        const int row = index / TNomTickmarksFormSymbols::ColumnCount;
        const QString column = QString("C%1").arg(index % TNomTickmarksFormSymbols::ColumnCount);
        QString shown;
        app.ui.expectDialog<TNomTickmarksFormSymbols>([&](TNomTickmarksFormSymbols& picker) {
            GridDriver symbols(picker.grSymbols);
            shown = symbols.cell(row, column);
            symbols.doubleClick(row, column);
        });
        app.ui.trigger(form, "acSymbols");
        return shown;
    };
    // The last two are the ends of the surrogate range. All picks go to the same record, so the
    // visible symbol has to come after this loop: once it is set, the null check would fail.
    for (const int code : {0x7F, 0x85, 0xA0, 0xAD, 0x2028, 0xD800, 0xDFFF}) {
        EXPECT_EQ(pick(code), "") << std::hex << code;
        EXPECT_TRUE(form.ibdsMain["TICKMARK_SYMBOLS"].isNull()) << std::hex << code;
    }
    EXPECT_EQ(pick(0x2713), QString(QChar(0x2713)));
    EXPECT_EQ(form.ibdsMain["TICKMARK_SYMBOLS"], QString(QChar(0x2713)));
}

TEST(Tickmarks, XmlAndRawFilesRestoreWhatWasExported)
{
    TestApp app;
    INomTickmarks& tickmarks = AuditApp->NomTickmarks();
    app.database().execute(
        "insert into NOM_TICKMARKS (TICKMARK_SYMBOLS, TICKMARK_CODE, TICKMARK_DESCRIPTION) values ('✓', 'A', 'Agreed')");
    app.database().execute("insert into NOM_TICKMARKS (TICKMARK_SYMBOLS, TICKMARK_CODE) values ('¶', 'B')");
    const QByteArray xml = tickmarks.GetTickmarkXML().toUtf8();
    // The folder is deleted with this object, so it has to live until the raw file has been read
    // back at the end.
    const QTemporaryDir folder;
    tickmarks.ExportToRawFile(folder.filePath("tickmarks.raw"));
    const QStringList before = Stored(app);
    // Stops the test if the start is not as expected; with an empty list the comparisons below
    // would prove nothing.
    ASSERT_EQ(before, QStringList({"¶|B|", "✓|A|Agreed"}));

    // The root element has another name, so the tickmark inside it is not taken in.
    Import("<Other><Tickmark symbols='x' code='X'/></Other>");
    EXPECT_EQ(Stored(app), before);

    // The table is emptied before the import, so that the rows found afterwards can only have come
    // from the XML.
    app.database().execute("delete from NOM_TICKMARKS");
    Import(xml);
    EXPECT_EQ(Stored(app), before);

    // A row that the database refuses is left out, and the others are kept.
    app.database().execute("delete from NOM_TICKMARKS");
    // The first element has no symbols and is the one refused; the second has no description,
    // which is no obstacle.
    Import("<Tickmarks><Tickmark code='X'/><Tickmark symbols='ok' code='Y'/></Tickmarks>");
    EXPECT_EQ(Stored(app), QStringList{"ok|Y|"});

    app.database().execute("delete from NOM_TICKMARKS");
    tickmarks.ImportFromRawFile(folder.filePath("tickmarks.raw"));
    EXPECT_EQ(Stored(app), before);
    EXPECT_TRUE(tickmarks.GetTickmarkXML().contains("symbols=\"✓\" code=\"A\""));
}

TEST(Tickmarks, NeedTheNomenclaturesRight)
{
    TestApp app(TestApp::Server);
    // The user may read the staff lists but has no access to nomenclatures, so it is the second
    // right that keeps the window shut.
    app.addUser("ANNA", {{"HR", aclRead}, {"Nomenclatures", aclNone}});
    app.restart("ANNA");
    AuditApp->NomTickmarks().Edit();
    EXPECT_EQ(TFormUtils::FindForm<TNomTickmarksFormEdit>(), nullptr);
}

} // namespace
} // namespace quenley::test
