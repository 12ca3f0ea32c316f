#include "engagement/files/files_fixture.h"
#include "engagement/items/items.h"
#include "engagement/items/link_items.h"
#include "engagement/views/popup_menus.h"
#include "methodology/item_editors/link_items/link_item.h"
#include "platform/system/desktop.h"
#include "platform/system/files.h"
#include "platform/xml/xml.h"
#include "ui/settings/vel_properties.h"

#include <QMenu>
#include <QSettings>

namespace quenley::test {
namespace {

/// B13 links to a web page, B14 to a document of the legal database, B15 is a report placeholder.
class LinkPapers : public FilesFixture
{
protected:
    LinkPapers()
    {
        RegisterEngagementMenus();
        RegisterEngagementItems();
        const Value cash =
            db.scalar("select STEP_ID from AS_AUDIT_STEPS where STEP_SHIF = 'B.1' and AUDIT_ID = :A", {{"A", auditID}});
        add(cash, "sitLink", "B13", "iltShell", "https://bank.example/statements");
        // The identifier comes from the methodology: it must not be able to add to the address or the command.
        add(cash, "sitLink", "B14", "iltCiela", "12&category=x #frag");
        add(cash, "sitReport", "B15", {}, {});
        QSettings().setValue(kLegalDatabaseHostKey, "legal.example");
        services.restart("ANNA");
    }

    void add(const Value& step, const QString& kind, const QString& code, const QString& type, const QString& url)
    {
        const Value item =
            db.scalar("insert into AS_AUDIT_STEP_ITEMS (AUDIT_ID, STEP_ID, ITEM_NO, ITEM_TYPE, ITEM_SHIF, "
                      "ITEM_NAME) values (:A, :S, 9, :K, :C, :C) returning ITEM_ID",
                      {{"A", auditID}, {"S", step}, {"K", kind}, {"C", code}});
        if (!type.isEmpty())
            db.execute(
                "insert into AS_IT_LINK_DETAILS (ITEM_ID, AUDIT_ID, LINK_URL, LINK_TYPE) values (:I, :A, :U, :T)",
                {{"I", item}, {"A", auditID}, {"U", url}, {"T", type}});
    }

    TAuditDataItemLink& link(const QString& code) { return dynamic_cast<TAuditDataItemLink&>(paper("B.1", code)); }
};

TEST_F(LinkPapers, ALegalDocumentsIdentifierIsEncodedInTheAddressAndOneArgumentOfTheProgram)
{
    AppProperties().LinkProperties.CielaType = ctcNet;
    EXPECT_EQ(link("B14").GetURL(), "http://legal.example/Document.aspx?id=12%26category%3Dx%20%23frag&category=normi");
    EXPECT_EQ(link("B14").GetExecCommand(), link("B14").GetURL());
    EXPECT_TRUE(link("B14").GetExecParams().isEmpty());

    AppProperties().LinkProperties.CielaType = ctcDesktop;
    AppProperties().LinkProperties.CielaDesktopLocation = "/opt/legal/viewer";
    EXPECT_EQ(link("B14").GetExecCommand(), "/opt/legal/viewer");
    EXPECT_EQ(link("B14").GetExecParams(), (QStringList{"o", "0", "12&category=x #frag"}));
    AppProperties().LinkProperties.CielaType = ctcNet;
}

TEST_F(LinkPapers, EditingOpensTheLinkAndTheShortcutFileCarriesWhatTheEngagementFileDoes)
{
    DesktopInterceptor desktop;
    UiDriver::action(*link("B13").PopupMenu(), "miItemEdit").trigger();
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened[0].toString(), "https://bank.example/statements");

    const QString shortcut = folder.filePath("bank.url");
    link("B13").SaveToFile(shortcut);
    EXPECT_EQ(QSettings(shortcut, QSettings::IniFormat).value("InternetShortcut/URL").toString(),
              "https://bank.example/statements");
    xml::Document document;
    link("B13").WriteXMLProperties(document.ensureRoot("StepItem"));
    EXPECT_EQ(document.root().attribute("URL"), "https://bank.example/statements");

    // A shortcut read in changes the paper only, never the database.
    QSettings other(folder.filePath("other.url"), QSettings::IniFormat);
    other.setValue("InternetShortcut/URL", "https://other.example");
    other.sync();
    link("B13").LoadFromFile(folder.filePath("other.url"));
    EXPECT_EQ(link("B13").URL(), "https://other.example");
    link("B13").LoadFromFile(folder.filePath("missing.url"));
    EXPECT_EQ(link("B13").URL(), "https://other.example");
    EXPECT_EQ(db.rows("select LINK_URL from AS_IT_LINK_DETAILS where LINK_TYPE = 'iltShell'"),
              QStringList{"https://bank.example/statements"});
}

// A shortcut file is read by the programs that open shortcuts, which take the rest of the line: an address with a
// semicolon or a comma is written and read whole, unquoted.
TEST_F(LinkPapers, AShortcutFileHoldsTheWholeAddressAsTheProgramsThatOpenShortcutsReadIt)
{
    const QString address = "https://bank.example/statements;session=7?months=1,2,3";
    const Value cash =
        db.scalar("select STEP_ID from AS_AUDIT_STEPS where STEP_SHIF = 'B.1' and AUDIT_ID = :A", {{"A", auditID}});
    add(cash, "sitLink", "B16", "iltShell", address);
    services.restart("ANNA");
    const QString shortcut = folder.filePath("statements.url");
    link("B16").SaveToFile(shortcut);
    EXPECT_EQ(QString::fromUtf8(readFile(shortcut)), "[InternetShortcut]\r\nURL=" + address + "\r\n");
    xml::Document document;
    link("B16").WriteXMLProperties(document.ensureRoot("StepItem"));
    EXPECT_EQ(document.root().attribute("URL"), address) << "the same text as the engagement file's";

    const QString other = writeFile("other.url", "[{000214A0-0000-0000-C000-000000000046}]\r\nProp3=19,11\r\n"
                                                 "[InternetShortcut]\r\nIDList=\r\nURL=https://other.example/a;b,c\r\n"
                                                 "IconIndex=0\r\n");
    link("B16").LoadFromFile(other);
    EXPECT_EQ(link("B16").URL(), "https://other.example/a;b,c");
}

// A locked engagement takes no data from a link's template, as it takes none from a section's links: the entry is
// off rather than refused once chosen, while writing the data out only reads the paper.
TEST_F(LinkPapers, ALockedEngagementsLinkOffersItsTemplateDataOnlyToBeWrittenOut)
{
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :A", {{"A", auditID}});
    audits().UnloadCurrent();
    ASSERT_TRUE(engagement().Completed());
    QMenu& menu = *link("B13").PopupMenu();
    UiDriver::settle();
    EXPECT_FALSE(UiDriver::action(menu, "miLoadTemplateData").isEnabled());
    EXPECT_TRUE(UiDriver::action(menu, "miSaveTemplateData").isEnabled());
}

// The target comes from the methodology: a file that the desktop would start as a program, or an address that a
// program of its own takes as its command, is refused and nothing reaches the desktop; a document or a page opens.
TEST_F(LinkPapers, ALinkOpensDocumentsAndPagesButNeverStartsAProgram)
{
    const QString script = writeFile("close.sh", "#!/bin/sh\nrm -rf \"$HOME/Documents\"\n");
    const QString noName = writeFile("statements", "#!/usr/bin/env python3\nprint('run')\n");
    const QString launcher = writeFile("ledger.desktop", "[Desktop Entry]\nType=Application\nExec=xterm\n");
    const QString notes = writeFile("notes.txt", "Agreed with the bank");
    const struct
    {
        QString target;
        const char* refusal; // empty where the target opens
        QString opened;
    } cases[] = {
        {script, "is a program", {}},
        {QUrl::fromLocalFile(script).toString(), "is a program", {}},
        {noName, "is a program", {}},
        {launcher, "is a program", {}},
        {"ssh://bank.example/statements", "is not opened", {}},
        {"javascript:alert(1)", "is not opened", {}},
        {notes, "", QUrl::fromLocalFile(notes).toString()},
        {"mailto:auditor@bank.example", "", "mailto:auditor@bank.example"},
        {"www.bank.example/statements", "", "http://www.bank.example/statements"},
    };
    const Value cash =
        db.scalar("select STEP_ID from AS_AUDIT_STEPS where STEP_SHIF = 'B.1' and AUDIT_ID = :A", {{"A", auditID}});
    int n = 0;
    for (const auto& each : cases)
        add(cash, "sitLink", QString("L%1").arg(++n), "iltShell", each.target);
    services.restart("ANNA");
    n = 0;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.target.toStdString());
        DesktopInterceptor desktop;
        TAuditDataItemLink& paper = link(QString("L%1").arg(++n));
        if (*each.refusal)
            ui.expectError(each.refusal);
        UiDriver::action(*paper.PopupMenu(), "miItemView").trigger();
        EXPECT_EQ(desktop.opened.size(), *each.refusal ? 0 : 1);
        if (!*each.refusal && !desktop.opened.isEmpty()) {
            EXPECT_EQ(desktop.opened[0].toString(), each.opened);
        }
    }
}

TEST_F(LinkPapers, TheMenuOffersTheTemplateCommandsAfterPreviewAndAReportOffersNothingToOpen)
{
    QStringList entries;
    for (QAction* entry : link("B13").PopupMenu()->actions())
        entries << (entry->isSeparator() ? QString("-") : entry->objectName());
    ASSERT_GE(entries.size(), 4);
    EXPECT_EQ(entries.mid(0, 4), (QStringList{"miItemEdit", "miItemView", "miLoadTemplateData", "miSaveTemplateData"}));
    UiDriver::settle();
    EXPECT_EQ(UiDriver::action(*link("B13").PopupMenu(), "miLoadTemplateData").isEnabled(),
              UiDriver::action(*link("B13").PopupMenu(), "miItemEdit").isEnabled());
    // A web address is no template file: nothing happens.
    UiDriver::action(*link("B13").PopupMenu(), "miSaveTemplateData").trigger();

    // The report paper is a placeholder: its menu offers neither Edit nor Preview, and they open nothing.
    QMenu& report = *paper("B.1", "B15").PopupMenu();
    UiDriver::settle();
    EXPECT_FALSE(UiDriver::action(report, "miItemEdit").isEnabled());
    EXPECT_FALSE(UiDriver::action(report, "miItemView").isEnabled());
    EXPECT_TRUE(UiDriver::action(*link("B13").PopupMenu(), "miItemView").isEnabled());
    DesktopInterceptor desktop;
    paper("B.1", "B15").Edit();
    paper("B.1", "B15").View();
    EXPECT_TRUE(desktop.opened.isEmpty());
}

} // namespace
} // namespace quenley::test
