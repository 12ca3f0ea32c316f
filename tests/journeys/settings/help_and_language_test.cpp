/*
 * Drives a running application through its help, its interface language and its list of legal
 * documents, the way a user would with keys, commands and dialogs. Steps inside a dialog are
 * handed to the driver as a function before the command that opens the dialog, and that function
 * also has to close it. Help windows are then found by their type and told apart by their titles.
 * Settings and the interface language outlive a single application object, so tests that change
 * them either put them back through a scope guard or end in the ordinary state.
 */
#include "core/services/help.h"
#include "platform/archive/archive.h"
#include "platform/office/conversion.h"
#include "platform/office/view/painted_window.h"
#include "platform/system/desktop.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/system/process.h"
#include "services/legal_database/ciela.h"
#include "support/app/test_app.h"
#include "support/sandbox.h"
#include "ui/dialogs/language_form.h"
#include "ui/editors/office/rich_text_editor.h"
#include "ui/editors/vel_editors.h"
#include "ui/help/help_system.h"
#include "ui/help/help_viewer.h"
#include "ui/options/settings_form.h"
#include "util/downloads/publisher.h"
#include "util/languages/interface_language.h"
#include "util/procs/compression.h"

#include <QApplication>
#include <QScopeGuard>
#include <QSettings>
#include <QTextBrowser>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

// Compiles one and the same Bulgarian source into a translation file for whatever code is given.
// Installed for "he", it still holds Bulgarian texts, which is enough where only the language code
// and the writing direction are checked.
void installTranslation(const QString& code)
{
    const QString folder = makeFolder(productFolder(StandardFolder::UserData) + "/translations");
    const QStringList arguments{sourcePath("tests/journeys/settings/fixtures/quenley_bg.ts"), "-qm",
                                QString("%1/quenley_%2.qm").arg(folder, code)};
    ASSERT_TRUE(runProcess({.program = "/usr/lib/qt6/bin/lrelease", .arguments = arguments}).succeeded());
}

TEST(Help, F1OpensTheTopicOfAModalWindowAndLinksLeadOn)
{
    TestApp app;
    // The settings window is modal, so its steps are registered before acServiceOptions is
    // triggered and run while it is open. The last of them closes it, which lets the trigger
    // return.
    app.ui.expectDialog<TVelFormProperties>([&](TVelFormProperties& settings) {
        app.ui.press(settings, "F1");
        ASSERT_EQ(app.ui.windows<TSimpleHelpHtmlViewerForm>().size(), 1);
        auto& viewer = *app.ui.windows<TSimpleHelpHtmlViewerForm>().first();
        EXPECT_EQ(viewer.windowTitle(), "Help - Settings");
        EXPECT_FALSE(app.ui.isEnabled(viewer, "acBack"));
        app.ui.screenshot(viewer, "help");

        // Tab walks the links of a text browser only while the browser has the focus, so the focus
        // is set first. Tab then reaches the first link and Return follows it.
        app.ui.find<QTextBrowser>(viewer).setFocus();
        app.ui.press(viewer, "Tab, Return");
        EXPECT_EQ(viewer.windowTitle(), "Help - Languages");
        app.ui.trigger(viewer, "acBack");
        EXPECT_EQ(viewer.windowTitle(), "Help - Settings");
        // Back has left "Languages" ahead of "Settings", so forward would lead there. Opening the
        // contents from "Settings" starts a new branch and drops that page, hence acForward is
        // disabled afterwards.
        app.ui.trigger(viewer, "acToc");
        EXPECT_TRUE(app.ui.find<QTextBrowser>(viewer).toPlainText().contains("The main window"));
        EXPECT_FALSE(app.ui.isEnabled(viewer, "acForward"));
        app.ui.trigger(settings, "acClose");
    });
    app.trigger("acServiceOptions");
}

// The keys go where the focus is: a window opened from the ribbon, whose buttons take no focus, must take it, or F1
// opens the help of the main window, as it did in the first window opened after the logon.
TEST(Help, F1InAWindowJustOpenedFromTheRibbonOpensThatWindowsTopic)
{
    TestApp app;
    for (const auto& [command, title] : {std::pair<const char*, QString>{"acSPlanYearPlans", "Help - Annual planning"},
                                         {"acNomAuditUniverses", "Help - Audit universe"},
                                         {"acAllAudits", "Help - All engagements"}}) {
        SCOPED_TRACE(command);
        // A widget that still has the focus from before would hide a window that fails to take it,
        // so each round begins with none focused.
        if (QWidget* current = QApplication::focusWidget())
            current->clearFocus();
        app.trigger(command);
        // The key is sent by way of the main window and not to the new list, so the title shows
        // which window really held the focus.
        app.ui.press(app.mainWindow(), "F1");
        const QList<TSimpleHelpHtmlViewerForm*> viewers = app.ui.windows<TSimpleHelpHtmlViewerForm>();
        ASSERT_EQ(viewers.size(), 1);
        EXPECT_EQ(viewers.first()->windowTitle(), title);
        // The next round expects exactly one viewer again, so this one has to be gone, with its
        // pending events handled, before the next command.
        viewers.first()->close();
        app.ui.settle();
    }
}

// The help button of one of the office's own dialogs, the document editor's table of contents here, opens the topic
// of the editor that the dialog belongs to.
TEST(Help, TheHelpButtonOfAnOfficeDialogOpensTheTopicOfItsEditor)
{
    TestApp app;
    // EditZStream takes its document compressed, so the letter is made from HTML, converted to
    // Docx and then packed.
    QByteArray letter = CompressStream(convertDocument("<p>Dear client</p>", OfficeFormat::Html, OfficeFormat::Docx));
    app.ui.expectDialog<TVelEditorRichviewForm>([&](TVelEditorRichviewForm& form) {
        // The editor's session can come later than its form. The command for the table of contents
        // works on the loaded document, so it has to wait for the session.
        ASSERT_TRUE(app.ui.waitUntil([&] { return form.Editor().session(); }));
        app.ui.trigger(form, "acInsertMultiIndex");
        // The office dialog is painted by the office and shows up some time after the command.
        // Being listed is not enough: it must be visible and wider than 100 pixels before keys are
        // sent to it.
        ASSERT_TRUE(app.ui.waitUntil([] {
            const auto dialogs = UiDriver::windows<PaintedWindow>();
            return !dialogs.isEmpty() && dialogs.first()->isVisible() && dialogs.first()->width() > 100;
        }));
        PaintedWindow& dialog = *UiDriver::windows<PaintedWindow>().first();
        UiDriver::settle();
        app.ui.press(dialog, "Alt+H");
        ASSERT_TRUE(app.ui.waitUntil([&] { return !app.ui.windows<TSimpleHelpHtmlViewerForm>().isEmpty(); }));
        TSimpleHelpHtmlViewerForm& viewer = *app.ui.windows<TSimpleHelpHtmlViewerForm>().first();
        EXPECT_EQ(viewer.windowTitle(), "Help - Document editor");
        // The windows are closed from the inside out: the help, then the office dialog, and the
        // editor is saved only once the dialog has really gone.
        viewer.close();
        app.ui.press(dialog, "Escape");
        EXPECT_TRUE(app.ui.waitUntil([] { return UiDriver::windows<PaintedWindow>().isEmpty(); }));
        app.ui.trigger(form, "acSave");
    });
    VelServices->GetEditors().RichView().EditZStream(letter, "letter.docx");
}

// The help closed and asked for again before the program turns to other work opens anew and stays, where the closed one
// on its way out was shown and then went.
TEST(Help, ClosedAndAskedForAgainAtOnceItStaysOpen)
{
    TestApp app;
    app.trigger("acHelpContents");
    ASSERT_EQ(app.ui.windows<TSimpleHelpHtmlViewerForm>().size(), 1);
    app.ui.windows<TSimpleHelpHtmlViewerForm>().first()->close();
    // No events are handled between the close and this second request, which is the very case
    // under test. The settle after it lets whatever the close left pending run, and the viewer
    // must survive that.
    app.trigger("acHelpContents");
    UiDriver::settle();
    const auto viewers = app.ui.windows<TSimpleHelpHtmlViewerForm>();
    EXPECT_TRUE(viewers.size() == 1 && viewers.first()->isVisible()) << viewers.size() << " viewers, none shown";
}

TEST(Help, AMissingPictureDoesNotHideItsPage)
{
    TestApp app;
    const QString file = QDir::temp().filePath("pages.help");
    // The names in the archive differ in case from the ones asked for: "Guide/Page.HTML" is opened
    // as "guide/page.html", and the link to "Next.html" has to find "guide/next.html". The first
    // page refers to a picture that the archive lacks, and its title holds an entity that must
    // show as a plain "&".
    replaceFile(file, packArchive({{"Guide/Page.HTML", "<title>A &amp; B</title><img src='gone.png'><p>Still here"
                                                       "<p><a href='Next.html'>Next</a>"},
                                   {"guide/next.html", "<title>Next</title><img src='pictures/seal.svg'>"},
                                   {"guide/pictures/seal.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='40'"
                                                               " height='30'/>"}},
                                  ArchiveFormat::Zip));
    auto& viewer = *new TSimpleHelpHtmlViewerForm(VelServices->GetHelp(), file, &app.mainWindow());
    app.ui.show(viewer);
    viewer.ShowPage("guide/page.html");
    EXPECT_EQ(viewer.windowTitle(), "Help - A & B");
    auto& browser = app.ui.find<QTextBrowser>(viewer);
    EXPECT_TRUE(browser.toPlainText().contains("Still here"));

    // A link and a picture of a page in a folder are found beside it.
    browser.setFocus();
    app.ui.press(viewer, "Tab, Return");
    EXPECT_EQ(viewer.windowTitle(), "Help - Next");
    // The picture is named relative to the page shown, so from guide/next.html "pictures/seal.svg"
    // has to lead to guide/pictures/seal.svg.
    EXPECT_FALSE(browser.loadResource(QTextDocument::ImageResource, QUrl("pictures/seal.svg")).toByteArray().isEmpty());
    // An address that is no page of the archive ends at the "Topic not found" title and not at the
    // contents of a file on disk.
    viewer.ShowPage("file:///etc/passwd");
    EXPECT_EQ(viewer.windowTitle(), "Help - Topic not found");
    viewer.close();
}

TEST(Help, BackGoesAsFarAsTheTenLatestPages)
{
    TestApp app;
    auto& viewer =
        *new TSimpleHelpHtmlViewerForm(VelServices->GetHelp(), resourcePath("Quenley.help"), &app.mainWindow());
    app.ui.show(viewer);
    // Eleven pages are opened, 0 to 10, one more than the history holds. Page 0 drops out, so from
    // page 10 there are nine steps back, ending at page 1, "The main window". An unlimited history
    // would give ten steps.
    for (int page = 0; page < 11; ++page)
        viewer.ShowPage(QString("%1.html").arg(page));
    int steps = 0;
    // The limit of 20 ends the loop even if acBack stayed enabled for ever, so that the test fails
    // on the count and doesn't hang.
    while (app.ui.isEnabled(viewer, "acBack") && steps < 20) {
        app.ui.trigger(viewer, "acBack");
        ++steps;
    }
    EXPECT_EQ(steps, 9);
    EXPECT_EQ(viewer.windowTitle(), "Help - The main window");
    viewer.close();
}

TEST(Help, TheChoiceBetweenOnlineAndOfflineActsAtOnceAndIsKept)
{
    // The help of the tests after this one is the program's own.
    const auto offline = qScopeGuard([] { QSettings().remove(TPublisher::OnlineHelpKey); });
    // The application is created without being started, so that the online address is already in
    // the settings when it starts. The guard above was declared earlier and therefore runs after
    // the application has ended.
    TestApp app(TestApp::Embedded, TestApp::NotStarted);
    QSettings().setValue(TPublisher::OnlineHelpKey, "https://example.org/help/{page}");
    app.start();
    const DesktopInterceptor desktop;
    app.trigger("acHelpContents");
    // The contents are page 1, and {page} is replaced by that number together with the language
    // key.
    EXPECT_THAT(desktop.opened, testing::ElementsAre(QUrl("https://example.org/help/1?languageKey=en")));

    app.ui.expectDialog<TVelFormProperties>([&](TVelFormProperties& settings) {
        settings.SelectPage("General", "Help");
        app.ui.click(settings, "Offline");
        app.ui.trigger(settings, "acClose");
    });
    // Closing the settings must already be enough for the next request to stay offline, and the
    // one after the restart shows that the choice was stored. The list of opened addresses
    // therefore stays at the one from the start, and the single viewer is the one opened after the
    // restart.
    app.trigger("acServiceOptions");
    app.trigger("acHelpContents");
    app.restart();
    app.trigger("acHelpContents");
    EXPECT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(app.ui.windows<TSimpleHelpHtmlViewerForm>().size(), 1);
}

// The cases give the order of preference: the name with the code appended, then the plain name,
// then the name with the code in the middle. With BG and all three present, "Quenley.helpBG" wins.
// If none fits, as for EN with only the Bulgarian file, the plain name is returned though no such
// file exists.
TEST(Help, TheFileFollowsTheLanguageWhereThereIsOne)
{
    const std::tuple<QStringList, QString, QString> cases[] = {
        {{"Quenley.help"}, "BG", "Quenley.help"},
        {{"Quenley.BG.help"}, "BG", "Quenley.BG.help"},
        {{"Quenley.help", "Quenley.BG.help"}, "BG", "Quenley.help"},
        {{"Quenley.helpBG", "Quenley.help", "Quenley.BG.help"}, "BG", "Quenley.helpBG"},
        {{"Quenley.BG.help"}, "EN", "Quenley.help"},
    };
    for (const auto& [present, language, chosen] : cases) {
        // Every case gets a folder of its own, so no file of an earlier case counts. The files are
        // empty because only their presence decides.
        const QTemporaryDir folder;
        for (const QString& name : present)
            replaceFile(folder.filePath(name), "");
        EXPECT_EQ(TVelHelp::GetHelpFileName(folder.path(), language), folder.filePath(chosen))
            << qPrintable(present.join(", ") + " in " + language);
    }
}

TEST(Language, TheChosenOneShowsAfterARestart)
{
    // The tests after this one speak the system's language again.
    const auto system = qScopeGuard([] {
        SetChosenLanguage({});
        StartInterfaceLanguage();
    });
    TestApp app;
    installTranslation("bg");
    app.ui.expectDialog<TVelI18NForm>([&](TVelI18NForm& form) {
        app.ui.check(form, "cbUseSystem", false);
        app.ui.type(form, "cbLanguage", "Български");
        app.ui.trigger(form, "acOK");
    });
    app.ui.expectMessage("Restart the application to change the language.");
    app.trigger("acServiceLanguages");
    // The choice alone changes nothing in the running program: the caption stays English until the
    // restart.
    EXPECT_EQ(UiDriver::action(app.mainWindow(), "acServiceOptions").text(), "Settings");

    // The restart is done in separate steps because the language must be started between them,
    // while the old windows are gone and the new ones, which take their texts from it, are not yet
    // made.
    app.stop();
    StartInterfaceLanguage();
    app.start();
    EXPECT_EQ(UiDriver::action(app.mainWindow(), "acServiceOptions").text(), "Настройки");
    app.ui.expectDialog<TVelFormProperties>([&](TVelFormProperties& settings) {
        // Groups and pages are selected by their translated names, so the English ones would not
        // do here.
        settings.SelectPage("Изглед", "Печат");
        EXPECT_EQ(app.ui.text(settings, "lblPage"), "Печат");
        app.ui.trigger(settings, "acClose");
    });
    app.trigger("acServiceOptions");
}

TEST(Language, TheSystemsIsUsedWhereThereIsAFileForIt)
{
    installTranslation("bg");
    installTranslation("he");
    SetChosenLanguage({});
    // Arabic is written from right to left but has no file, so the program falls back to English
    // and to left to right: the direction follows the language in use and not the system's.
    // Bulgarian after Hebrew shows that the direction is also turned back, and the last case
    // leaves English for the tests that follow.
    const std::tuple<QLocale, QString, bool> cases[] = {
        {QLocale::Hebrew, "HE", true}, {QLocale::Bulgarian, "BG", false}, {QLocale::Arabic, "EN", false}};
    for (const auto& [system, code, rightToLeft] : cases) {
        StartInterfaceLanguage(system);
        EXPECT_EQ(CurrentLanguageCode(), code);
        EXPECT_EQ(QApplication::isRightToLeft(), rightToLeft) << qPrintable(code);
    }
}

TEST(LegalDatabase, ADocumentIsFoundByAnyPartOfItsTitle)
{
    TestApp app;
    const SqlText insert = SqlText::dynamic("insert into CIELA_NORM_ID values (:ID, :NAME)");
    VelDM->fdtVel.execute(insert, {{"ID", 1}, {"NAME", "Commerce Act"}});
    VelDM->fdtVel.execute(insert, {{"ID", 2135}, {"NAME", "Закон за счетоводството"}});

    app.ui.expectDialog<TCielaNormDocsList>([&](TCielaNormDocsList& list) {
        app.ui.screenshot(list, "legal_documents");
        // The filter is in capitals and matches the middle of a title written in small letters, so
        // both the case and the position have to be ignored for document 2135 to be found.
        app.ui.find<QLineEdit>(list, "edFilter").insert("СЧЕТОВ");
        app.ui.press(list, "Return, F5");
    });
    EXPECT_EQ(TCiela::GetNormDocID(), 2135);
    // A cancelled choice gives null, which callers can tell from an ID. An unknown ID likewise
    // gives a null title below.
    app.ui.expectMessage("Ciela documents", "Cancel");
    EXPECT_TRUE(TCiela::GetNormDocID().isNull());
    EXPECT_EQ(TCiela::GetTextByID(1), "Commerce Act");
    EXPECT_TRUE(TCiela::GetTextByID(3).isNull());
}

} // namespace
} // namespace quenley::test
