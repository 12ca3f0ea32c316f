/*
 * Follows link items from their stored address to what gets opened. LinkTargetOf turns a type and
 * an address into a URL or a program with arguments, and OpenLink and the editor's preview open
 * the target. An interceptor records the URLs, so the tests can compare them. The host key in
 * QSettings and the link properties are shared between tests, so they are put back after use. A
 * report item is covered too, as one that has no editor to open.
 */
#include "content_fixture.h"

#include "methodology/item_editors/link_items/link_form.h"
#include "methodology/item_editors/link_items/link_item.h"
#include "platform/system/desktop.h"
#include "services/legal_database/ciela.h"
#include "ui/settings/vel_properties.h"

#include <QSettings>
#include <QTabWidget>

namespace quenley::test {
namespace {

using testing::HasSubstr;

class LinkItems : public ContentItems
{
protected:
    // The properties belong to the application and outlive a test. Resetting them here also works
    // when an assertion ends the test early.
    ~LinkItems() override { AppProperties().LinkProperties = {}; }
};

TEST_F(LinkItems, KeepTheirAddressAndTypeThroughASaveAndAPackage)
{
    const QString package = folder.filePath("link.brmp");
    {
        const auto method = reread();
        auto& fresh = addItem<TAuditStructLink>(*method, "C", sitLink, "L1");
        // A new link starts with an empty address and the shell type.
        EXPECT_EQ(fresh.URL(), "");
        EXPECT_EQ(fresh.LinkType(), iltShell);
        fresh.SetURL("4711");
        fresh.SetLinkType(iltCiela);
        fresh.Save();
        method->ExportItem(package, fresh, false);
    }
    EXPECT_EQ(db.rows("select LINK_URL, LINK_TYPE from IT_LINK_DETAILS"), QStringList({"4711|iltCiela"}));
    const auto method = reread();
    const std::vector<TBasicStepItem*> imported = method->ImportItemFromFile(package, sectionWithCode(*method, "A"));
    ASSERT_EQ(imported.size(), 1U);
    // A cast to a reference throws on a wrong type, so an import that made another kind of item
    // fails here.
    auto& copy = dynamic_cast<TAuditStructLink&>(*imported[0]);
    copy.Load();
    EXPECT_EQ(copy.URL(), "4711");
    EXPECT_EQ(copy.LinkType(), iltCiela) << "the window cannot change it, but the package keeps it";
    // The package has no data file named after the link's ID; address and type travel without one.
    EXPECT_FALSE(entriesOf(package).contains(QString::number(itemID("L1")) + ".dat"));
}

TEST_F(LinkItems, LeadToTheirTargetWithTheUsersTextKeptInItsPlace)
{
    EXPECT_EQ(LinkTargetOf(iltShell, "https://example.com/a b").Url, QUrl("https://example.com/a%20b"));
    const QString local = write("memo.txt", "memo");
    EXPECT_EQ(LinkTargetOf(iltShell, local).Url, QUrl::fromLocalFile(local));

    // With no host configured, the error names the setting that has to be filled in.
    EXPECT_THAT(errorOf([] { LinkTargetOf(iltCiela, "4711"); }), HasSubstr(kLegalDatabaseHostKey));
    QSettings().setValue(kLegalDatabaseHostKey, "legal.example:8080");
    EXPECT_EQ(LinkTargetOf(iltCiela, "4711").Url.toString(QUrl::FullyEncoded),
              "http://legal.example:8080/Document.aspx?id=4711&category=normi");
    // The characters &, = and # are escaped, so the user's text stays inside the id parameter and
    // cannot add a category or cut off the rest.
    EXPECT_EQ(LinkTargetOf(iltCiela, "1&category=x#y").Url.toString(QUrl::FullyEncoded),
              "http://legal.example:8080/Document.aspx?id=1%26category%3Dx%23y&category=normi");
    QSettings().remove(kLegalDatabaseHostKey);

    // The desktop type uses a program instead of the host, and needs its location set first.
    AppProperties().LinkProperties.CielaType = ctcDesktop;
    EXPECT_THAT(errorOf([] { LinkTargetOf(iltCiela, "4711"); }), HasSubstr("not set"));
    AppProperties().LinkProperties.CielaDesktopLocation = "/opt/legal/viewer";
    const TLinkTarget desktop = LinkTargetOf(iltCiela, "4711 \"; rm -rf ~");
    EXPECT_EQ(desktop.Program.program, "/opt/legal/viewer");
    // The arguments form a list and not one command line, so the quote, spaces and semicolon stay
    // within a single argument.
    EXPECT_EQ(desktop.Program.arguments, QStringList({"o", "0", "4711 \"; rm -rf ~"}));
}

TEST_F(LinkItems, TheEditorPreviewsWhatItShowsAndSelectsADocumentOrNone)
{
    db.execute("insert into CIELA_NORM_ID (NORM_ID, NORM_NAME) values (815, 'Accountancy Act')");
    const auto method = reread();
    auto& link = addItem<TAuditStructLink>(*method, "C", sitLink, "L1");
    // Leaves the link unloaded, so the editor has to work from what is stored.
    link.Unload();
    DesktopInterceptor desktop;
    app.ui.expectDialog<TAuditStructLinkForm>([&](TAuditStructLinkForm& form) {
        EXPECT_FALSE(UiDriver::isEnabled(form, "acViewLink"));
        EXPECT_FALSE(UiDriver::isShown(form, "cbLinkType"));
        EXPECT_FALSE(UiDriver::action(form, "acChoose").isVisible()) << "a shell link has no document to select";
        app.ui.type(form, "edLinkUrl", "https://example.com/guide");
        UiDriver::settle();
        // The title label is looked for on this tab, where the second sitting finds it shown, so
        // its absence below is due to the link type and not to a hidden page.
        UiDriver::find<QTabWidget>(form, "").setCurrentIndex(1);
        EXPECT_FALSE(UiDriver::isShown(form, "lbDocumentTitle")) << "a shell link names no legal document";
        app.ui.trigger(form, "acViewLink");
        // The objective is read beside the common values, not squeezed into a strip.
        EXPECT_GE(UiDriver::find<QWidget>(form, "meDescription").width(), form.width() / 3);
        app.ui.screenshot(form, "link_item_editor");
        app.ui.trigger(form, "acSave");
    });
    EXPECT_TRUE(link.Edit());
    app.ui.verify();
    EXPECT_EQ(desktop.opened, QList<QUrl>({QUrl("https://example.com/guide")}));
    EXPECT_EQ(db.rows("select LINK_URL, LINK_TYPE from IT_LINK_DETAILS where ITEM_ID = :ID", {{"ID", link.ID()}}),
              QStringList({"https://example.com/guide|iltShell"}));

    QSettings().setValue(kLegalDatabaseHostKey, "legal.example");
    // The type is set in code because the editor does not show its box. The details were unloaded
    // above, so they are loaded before the change.
    link.Load();
    link.SetLinkType(iltCiela);
    link.Save();
    link.Unload();
    app.ui.expectDialog<TAuditStructLinkForm>([&](TAuditStructLinkForm& form) {
        UiDriver::settle();
        EXPECT_TRUE(UiDriver::action(form, "acChoose").isVisible());
        app.ui.expectDialog<TCielaNormDocsList>([&](TCielaNormDocsList& list) { app.ui.trigger(list, "acSelect"); });
        // The box still holds the web address from the first sitting, which matches no document.
        EXPECT_TRUE(form.lbDocumentTitle.text().isEmpty());
        app.ui.trigger(form, "acChoose");
        EXPECT_EQ(form.edLinkUrl.text(), "815");
        EXPECT_EQ(form.lbDocumentTitle.text(), "Accountancy Act") << "the chosen document's title shows below it";
        UiDriver::find<QTabWidget>(form, "").setCurrentIndex(1);
        EXPECT_TRUE(UiDriver::isShown(form, "lbDocumentTitle"));
        // A typed identifier shows its document's title, and one that the list lacks none.
        for (const auto& [typed, title] : {std::pair("4711", ""), std::pair(" 815", "Accountancy Act"),
                                           std::pair("815x", ""), std::pair("815", "Accountancy Act")}) {
            // Clearing first keeps the typed texts from running together. A leading space is
            // tolerated, "815x" finds nothing, and the last case leaves 815 in the box for the
            // preview.
            form.edLinkUrl.clear();
            app.ui.type(form, "edLinkUrl", typed);
            EXPECT_EQ(form.lbDocumentTitle.text(), title) << typed;
        }
        // The preview opens the document that the box shows, before it is saved.
        app.ui.trigger(form, "acViewLink");
        // Cancelling the document list empties the address and its title; the earlier choice is
        // not kept.
        app.ui.expectDialog<TCielaNormDocsList>([&](TCielaNormDocsList& list) { app.ui.trigger(list, "acCancel"); });
        app.ui.trigger(form, "acChoose");
        EXPECT_EQ(form.edLinkUrl.text(), "");
        EXPECT_TRUE(form.lbDocumentTitle.text().isEmpty());
        app.ui.trigger(form, "acCancel");
    });
    EXPECT_FALSE(link.Edit());
    app.ui.verify();
    // Entry 0 is the preview of the first sitting. value(1) gives an empty URL if the second never
    // opened, so the comparison fails without an index error.
    EXPECT_EQ(desktop.opened.value(1), QUrl("http://legal.example/Document.aspx?id=815&category=normi"));
    QSettings().remove(kLegalDatabaseHostKey);
}

TEST_F(LinkItems, SayWhenNoProgramOfTheComputerOpensTheirAddress)
{
    DesktopInterceptor desktop;
    desktop.succeeds = false;
    // The failure of the desktop becomes an error that names the address, after one attempt to
    // open it.
    EXPECT_THAT(errorOf([] { OpenLink(iltShell, "https://example.com/guide"); }),
                HasSubstr("No program of this computer opens https://example.com/guide."));
    EXPECT_EQ(desktop.opened, QList<QUrl>({QUrl("https://example.com/guide")}));
}

TEST_F(LinkItems, AReportItemOpensNothingAndKeepsItsRowThroughAPackage)
{
    const QString package = folder.filePath("report.brmp");
    const auto method = reread();
    TBasicStepItem& report = addSampleItem(sectionWithCode(*method, "C"), sitReport, "R1", "Completion report");
    // No dialog is expected here: Edit returns false, as it does for a cancelled editor.
    EXPECT_FALSE(report.Edit());
    method->ExportItem(package, report, false);
    const std::vector<TBasicStepItem*> imported = method->ImportItemFromFile(package, sectionWithCode(*method, "A"));
    ASSERT_EQ(imported.size(), 1U);
    EXPECT_EQ(imported[0]->ItemType(), sitReport);
    EXPECT_EQ(imported[0]->Name(), "Completion report");
}

} // namespace
} // namespace quenley::test
