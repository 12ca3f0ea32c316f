#include "engagement/model/archive_settings.h"
#include "engagement_file_fixture.h"
#include "platform/system/files.h"
#include "support/browser/headless_browser.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <deque>
#include <set>

namespace quenley::test {
namespace {

using testing::IsEmpty;

/// The cells of the page's tables whose text is larger than the page's own, each as its text and size; a page read in
/// the browser's quirks mode gives its tables the browser's default size.
const QString kLargerCells =
    "var body = parseFloat(getComputedStyle(document.body).fontSize);"
    "return Array.from(document.querySelectorAll('td, th')).filter(function (c) {"
    "  return c.textContent.trim() != '' && parseFloat(getComputedStyle(c).fontSize) > body + 0.01; })"
    ".slice(0, 3).map(function (c) { return c.textContent.trim().slice(0, 30) + ' ' + getComputedStyle(c).fontSize; });";

/// Names from the database that no file system takes as they stand: a paper's name as long as it may be with a way
/// out of its folder, an attached file's name longer than a file's may be, and a document whose stored name has an
/// extension that an address would cut.
class ViewerInBrowser : public EngagementFileRun
{
protected:
    ViewerInBrowser()
    {
        TestDatabase& db = app.database();
        // An engagement whose start is not yet known.
        db.execute("update AUDIT_AUDITS set AUDIT_START_DATE = null where AUDIT_ID = :AUDIT_ID",
                   {{"AUDIT_ID", firm.engagement}});
        db.execute("update AS_AUDIT_STEP_ITEMS set ITEM_NAME = :NAME where AUDIT_ID = :AUDIT_ID and ITEM_SHIF = :SHIF",
                   {{"NAME", "../../" + QString(244, u'p')}, {"AUDIT_ID", firm.engagement}, {"SHIF", "A2"}});
        db.execute(
            "update AD_ATTACHMENT_FILES set FILE_NAME = :NAME where FOLDER_ID = (select FOLDER_ID from "
            "AD_AUDIT_STEP_ITEMS D join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = D.ITEM_ID and I.AUDIT_ID = "
            "D.AUDIT_ID where D.AUDIT_ID = :AUDIT_ID and I.ITEM_SHIF = :SHIF)",
            {{"NAME", "../../#1 " + QString(233, u'a') + " 100%.txt"}, {"AUDIT_ID", firm.engagement}, {"SHIF", "A2"}});
        db.execute(
            "update AS_IT_FILE_DETAILS set FILE_NAME = '../up/Letter.t#t', FILE_TYPE = 'aftCustom' where AUDIT_ID = "
            ":AUDIT_ID and ITEM_ID = (select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :AUDIT_ID "
            "and ITEM_SHIF = 'C2')",
            {{"AUDIT_ID", firm.engagement}});
        engagement().Unload();
    }

    /// A file address of the written folder as the path of its file; empty for one outside the folder.
    QString fileOf(const QString& address) const
    {
        const QString path = QDir::cleanPath(QUrl(address).toLocalFile());
        return path.startsWith(QDir(target).absolutePath() + '/') ? path : QString();
    }
};

// Chromium opens the written folder from disk: the tree shows every paper, the search list narrows to what matches,
// and every link of the viewer and of each page it reaches names a file that is there, with no script error on the
// way.
TEST_F(ViewerInBrowser, ShowsTheTreeTheSearchListAndEveryPageFromDisk)
{
    const WrittenFile file = write({});
    EXPECT_THAT(besideTarget(), testing::ElementsAre("Calder Mills 2025"));
    HeadlessBrowser browser;
    browser.open(QUrl::fromLocalFile(target + "/index.html"));
    ASSERT_EQ(browser.run("return document.body.getAttribute('data-ready');").toString(), "true");
    EXPECT_EQ(browser.run("return document.querySelectorAll('#tree li.paper').length;").toInt(), file.papers().size());
    EXPECT_TRUE(browser.run("return document.getElementById('page').src;").toString().endsWith("items/common.html"));
    browser.run("document.querySelectorAll('#tree details').forEach(function (d) { d.open = true; });");
    QThread::msleep(300);
    browser.screenshot("engagement-file-viewer");
    const int listed = browser.run("return document.querySelectorAll('#results li').length;").toInt();
    EXPECT_GT(listed, file.papers().size());
    const int matching = browser
                             .run("var q = document.getElementById('query'); q.value = 'lead schedule';"
                                  "q.dispatchEvent(new Event('input'));"
                                  "return document.querySelectorAll('#results li:not([hidden])').length;")
                             .toInt();
    browser.run("document.getElementById('tabSearch').click();");
    browser.screenshot("engagement-file-viewer-search");
    EXPECT_GE(matching, 1);
    EXPECT_LT(matching, listed);

    // Every page is opened once, from the viewer's own links on; what a page links to must be there.
    const QString links = "return Array.from(document.querySelectorAll('a[href], script[src], link[href], img[src], "
                          "iframe[src]')).map(function (e) { return e.href || e.src; });";
    std::set<QString> seen;
    std::deque<QString> pages{QUrl::fromLocalFile(target + "/index.html").toString()};
    int opened = 0;
    while (!pages.empty()) {
        const QString page = pages.front();
        pages.pop_front();
        if (!seen.insert(page).second)
            continue;
        browser.open(QUrl(page));
        ++opened;
        EXPECT_THAT(browser.errors(), IsEmpty()) << page.toStdString();
        // A date that is not there reads as nothing, not as the zero date the pages' data carry for it.
        EXPECT_THAT(browser.run("return document.body ? document.body.innerText : '';").toString().toStdString(),
                    testing::Not(testing::HasSubstr("1899")))
            << page.toStdString();
        EXPECT_THAT(browser.run(kLargerCells).toVariant().toStringList(), IsEmpty()) << page.toStdString();
        for (const QJsonValue& value : browser.run(links).toArray()) {
            const QUrl address(value.toString());
            if (address.scheme() != "file")
                continue;
            const QString path = fileOf(address.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery).toString());
            ASSERT_FALSE(path.isEmpty()) << page.toStdString() << " links outside: " << value.toString().toStdString();
            EXPECT_TRUE(QFileInfo(path).isFile()) << page.toStdString() << " links to " << path.toStdString();
            if (path.endsWith(".html"))
                pages.push_back(QUrl::fromLocalFile(path).toString());
        }
    }
    EXPECT_GT(opened, file.papers().size());

    // The names from the database became single names inside the folder, and the links found them.
    EXPECT_TRUE(file.has("items/files/Item_" +
                         app.database()
                             .scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = 'C2'",
                                     {{"A", firm.engagement}})
                             .toString() +
                         ".t#t"));
    const QStringList attached = QDir(target + "/items/attachments").entryList(QDir::Files);
    ASSERT_EQ(attached.size(), 1);
    EXPECT_TRUE(attached[0].contains("_.._.._#1 aaa") && attached[0].endsWith(".txt")) << attached[0].toStdString();
    EXPECT_LE(attached[0].size(), 230);
}

// Left as XML, each page is turned into HTML by the browser itself through the style sheet it names, once the browser
// is let to read one file of a folder from another: the viewer and every page then show without a script error.
TEST_F(ViewerInBrowser, TheXMLFileShowsEveryPageThroughItsStyleSheets)
{
    const WrittenFile file = write({.TemplateName = "simple", .CreateHTMLFiles = false});
    HeadlessBrowser browser({"--allow-file-access-from-files"});
    browser.open(QUrl::fromLocalFile(target + "/index.html"));
    ASSERT_EQ(browser.run("return document.body.getAttribute('data-ready');").toString(), "true");
    EXPECT_EQ(browser.run("return document.querySelectorAll('#tree li.paper').length;").toInt(), file.papers().size());
    EXPECT_THAT(browser.errors(), IsEmpty());

    QStringList pages{"common.xml"};
    for (const QJsonObject& paper : file.papers())
        pages << "Item_" + paper["ID"].toString() + ".xml";
    for (const QString& page : pages) {
        browser.open(QUrl::fromLocalFile(target + "/items/" + page));
        EXPECT_THAT(browser.errors(), IsEmpty()) << page.toStdString();
        // A page the browser could not transform has no document, or shows its XML tree without the page's heading.
        EXPECT_TRUE(browser.run("var h = document.querySelector('h1'); return !!h && h.textContent.trim().length > 0;")
                        .toBool())
            << page.toStdString();
        EXPECT_THAT(browser.run(kLargerCells).toVariant().toStringList(), IsEmpty()) << page.toStdString();
    }
    browser.open(QUrl::fromLocalFile(target + "/items/" + pages[1]));
    browser.screenshot("engagement-file-xml-page");
}

// Whatever a paper's code, name, type or file holds, the viewer's script of files stays a script that the browser runs,
// and gives each text back as it was, every kind of line break as one line feed.
TEST(ViewerFilesScript, HoldsEveryTextWholeForTheBrowser)
{
    QString controls;
    for (char16_t code = 0; code < 0x20; ++code)
        controls += QChar(code);
    const QStringList texts{"A1 \"Cash\" \\ 'count' \\\"", controls + u"\x7f\u2028\u2029"_qs,
                            u"Бета 𝄞 </script><!--"_qs, "one\r\ntwo\rthree\nfour"};
    const QTemporaryDir folder;
    TAuditDataArchiveSettings settings;
    settings.SetDestFolder(folder.path());
    for (int number = 0; const QString& text : texts)
        settings.AddFile(QString::number(++number), text, text, text, text + ".pdf", text, text);
    settings.SaveJSON();
    replaceFile(folder.filePath("index.html"),
                R"(<!DOCTYPE html><html><head><meta charset="utf-8">)"
                R"(<script src="js/files_json.js"></script></head><body></body></html>)");

    HeadlessBrowser browser;
    browser.open(QUrl::fromLocalFile(folder.filePath("index.html")));
    EXPECT_THAT(browser.errors(), IsEmpty());
    const QJsonArray rows = browser.run("return window.files.aaData;").toArray();
    ASSERT_EQ(rows.size(), texts.size());
    for (int number = 0; const QString& text : texts) {
        const QString read = QString(text).replace("\r\n", "\n").replace('\r', '\n');
        const QJsonArray row = rows[number++].toArray();
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(row[column].toString(), read) << number << " " << column;
        EXPECT_EQ(row[4].toArray()[0].toObject()["file"].toString(), read + ".pdf") << number;
    }
}

} // namespace
} // namespace quenley::test
