/*
 * Drives the application's update window and remote support command against a test HTTP server,
 * with a key pair made afresh for each test. The fixture points the settings at that server and at
 * the public key, then the helpers serve a version list and a signed shell script standing in for
 * the downloaded program. Dialog and message expectations are queued first, because the trigger
 * that follows is what opens the windows they answer. Whether a download was accepted shows in the
 * file the script writes when it runs, and in what is left in the installer folder.
 */
#include "app/maintenance/update_form.h"
#include "app/maintenance/version_list.h"
#include "core/services/app_update.h"
#include "platform/data/data_set.h"
#include "platform/data/table_file.h"
#include "platform/system/files.h"
#include "platform/system/process.h"
#include "support/app/test_app.h"
#include "support/error_text.h"
#include "support/http/http_server.h"
#include "util/downloads/publisher.h"
#include "util/progress/progress_dialog.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QThread>
#include <QTimer>

#include <memory>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

const QString kInstaller = "/Quenley/updates/QuenleyUpdate-Win64-2.5.10.exe";
const QString kSupportTool = "/TeamViewer/Quenley_TeamViewerQS.exe";

struct Downloads : testing::Test
{
    Downloads()
    {
        // Both owners get a private key, but the settings receive the public half of "publisher"
        // alone. A file signed by "stranger" therefore carries a well-formed signature that does
        // not verify.
        for (const char* owner : {"publisher", "stranger"})
            openssl({"ecparam", "-name", "prime256v1", "-genkey", "-out", owner});
        openssl({"ec", "-in", "publisher", "-pubout", "-out", "publisher.pem"});
        QSettings().setValue(TPublisher::PublicKeyFileKey, folder.filePath("publisher.pem"));
        QSettings().setValue(TPublisher::DownloadServerKey, server.url().toString());
    }

    // The bare file names in the arguments resolve inside the temporary folder, which is the
    // working folder. A failed ASSERT_TRUE returns from this helper and not from its caller.
    void openssl(const QStringList& arguments) const
    {
        ASSERT_TRUE(
            runProcess({.program = "openssl", .arguments = arguments, .workingFolder = folder.path()}).succeeded());
    }

    // Each number becomes a row for version 2.5.x, so {10, 4} lists 2.5.10 and 2.5.4. The row
    // order is that of the argument.
    void listVersions(const QList<int>& releases)
    {
        DataSet versions;
        versions.createTable({Field{"MAJOR_VERSION", FieldType::Integer}, Field{"MINOR_VERSION", FieldType::Integer},
                              Field{"RELEASE_VERSION", FieldType::Integer},
                              Field{"CHANGES_URL", FieldType::String, 99}});
        for (const int release : releases)
            versions.append({{"MAJOR_VERSION", 2},
                             {"MINOR_VERSION", 5},
                             {"RELEASE_VERSION", release},
                             {"CHANGES_URL", "https://example.org/changes"}});
        server.serve("/Quenley/updates/versions.free.xml", ServedAnswer{toTableXml(versions)});
    }

    /// A program that leaves its arguments in the file started(). Returns what is served.
    QByteArray publish(const QString& path, const QString& signer = "publisher",
                       const QByteArray& addedAfterSigning = {})
    {
        const QByteArray program = "#!/bin/sh\necho \"$@\" > " + started().toUtf8() + '\n';
        replaceFile(folder.filePath("program"), program);
        // The signature covers the program without addedAfterSigning. Passing any extra bytes thus
        // makes the served file differ from the signed one, while the signature itself stays
        // genuine.
        openssl({"dgst", "-sha256", "-sign", signer, "-out", "program.sig", "program"});
        server.serve(path, ServedAnswer{program + addedAfterSigning});
        server.serve(path + ".sig", ServedAnswer{readFile(folder.filePath("program.sig"))});
        return program + addedAfterSigning;
    }

    QString started() const { return folder.filePath("started"); }
    bool waitForStart() const
    {
        // The shell creates the file before echo writes to it, so the wait is for a size above
        // zero and not for mere existence.
        return UiDriver::waitUntil([this] { return QFileInfo(started()).size() > 0; });
    }

    // Needs a served list whose newest release is 10. Update has to be disabled until the check
    // has found a version, so the order of the two triggers matters.
    void expectCheckAndUpdate()
    {
        app.ui.expectDialog<TVelUpdateForm>([this](TVelUpdateForm& form) {
            EXPECT_FALSE(app.ui.isEnabled(form, "acUpdate"));
            app.ui.trigger(form, "acCheck");
            EXPECT_EQ(app.ui.text(form, "edAvailable"), "2.5.10");
            app.ui.screenshot(form, "update_available");
            app.ui.trigger(form, "acUpdate");
        });
    }

    // The filter matches the end of the name, so an installer counts but a signature ending in
    // ".exe.sig" does not.
    static QStringList installers() { return QDir(TPublisher::InstallerFolder()).entryList({"*.exe"}); }

    TestApp app;
    HttpServer server;
    QTemporaryDir folder;
};

TEST_F(Downloads, ANewerVersionIsDownloadedAndStarted)
{
    // Compared as text, 9 would beat 10, and 9 is also the last row. Offering 2.5.10 rules out
    // both ways of choosing.
    listVersions({10, 4, 9});
    const QByteArray installer = publish(kInstaller);
    // Replaces the plain answer that publish set for this path; its signature stays served. The
    // 300 ms delay keeps the progress window up for many ticks of the 10 ms watcher.
    server.serve(kInstaller, [installer](const ServedRequest&) {
        QThread::msleep(300);
        return ServedAnswer{installer};
    });
    QStringList shown;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        for (const TryProgressForm* progress : UiDriver::windows<TryProgressForm>()) {
            const auto* cancel = progress->findChild<QPushButton*>();
            for (const QLabel* label : progress->findChildren<QLabel*>()) {
                // A label counts only while the window and its button are both visible, so the
                // file name found later was on show together with a way to cancel.
                if (progress->isVisible() && cancel && cancel->isVisible() && !label->text().isEmpty())
                    shown << label->text();
            }
        }
    });
    watcher.start(10);
    expectCheckAndUpdate();
    app.ui.expectMessage("Close the application to proceed with the update.");
    app.trigger("acServiceCheckUpdate");
    ASSERT_TRUE(waitForStart());
    EXPECT_EQ(readFile(started()), "--UPDATE-CURRENT\n");
    EXPECT_TRUE(shown.contains("QuenleyUpdate-Win64-2.5.10.exe")) << qPrintable(shown.join(", "));
}

TEST_F(Downloads, AnInstallerThatThePublisherDidNotSignIsDeleted)
{
    listVersions({10});
    // The first pair is the right signer with bytes added afterwards, the second an untouched file
    // from the wrong signer. The addition is a shell comment, so the script would still run and
    // write its file if it were started.
    for (const auto& [signer, tampering] : {std::pair{"publisher", "# more"}, {"stranger", ""}}) {
        publish(kInstaller, signer, tampering);
        expectCheckAndUpdate();
        app.ui.expectError("Unable to open the update file.");
        app.trigger("acServiceCheckUpdate");
        EXPECT_THAT(installers(), testing::IsEmpty());
    }
    EXPECT_FALSE(QFile::exists(started()));
}

TEST_F(Downloads, ACancelledDownloadLeavesNothing)
{
    listVersions({10});
    publish(kInstaller);
    // The server's thread may still be in the handler when the test ends, so its flags outlive the test's frame.
    const auto requested = std::make_shared<std::atomic<bool>>(false);
    const auto cancelled = std::make_shared<std::atomic<bool>>(false);
    server.serve(kInstaller, [requested, cancelled](const ServedRequest&) {
        *requested = true;
        // Holds the answer back until the cancel has gone through, but for 1000 × 20 ms = 20 s at
        // most, so a cancel that never comes cannot block the handler for good.
        for (int waited = 0; waited < 1000 && !*cancelled; ++waited)
            QThread::msleep(20);
        return ServedAnswer{};
    });
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        const auto windows = UiDriver::windows<TryProgressForm>();
        // Waiting for the request makes the cancel land in the middle of the download and not
        // before it has begun.
        if (*requested && !windows.isEmpty())
            windows.last()->reject();
    });
    user.start(10);

    // The handler is registered under the name with 2.5.10, so the request reaches it only if the
    // fourth number is left out of the file name.
    EXPECT_THROW(VelServices->Get<IVelUpdate>().UpdateVersion("2.5.10.3"), Abort);
    *cancelled = true;
    EXPECT_THAT(installers(), testing::IsEmpty());
}

// The version list is held in memory and a signature is some hundred bytes: an answer that says it is larger than any
// such is refused before its body is read, rather than read to its claimed end.
TEST_F(Downloads, AVersionListOrASignatureLargerThanAnyIsNotRead)
{
    // The body has five bytes, so a refusal for size can come only from the length claimed in the
    // header.
    const ServedAnswer huge{.body = "short", .headers = {{"Content-Length", "5000000000"}}};
    server.serve("/Quenley/updates/versions.free.xml", huge);
    try {
        TVelUpdateDM().RefreshVersions();
        ADD_FAILURE() << "read";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), "Unable to check for update.");
        // The outer error holds the general message and the cause is nested in it, so it is
        // rethrown to read its text.
        EXPECT_THAT(errorOf([&] { std::rethrow_if_nested(error); }),
                    testing::HasSubstr("sent an answer of more than 1.00 MB, larger than any it is asked for"));
    }

    publish(kSupportTool);
    // The program stays correctly served and only its signature is replaced, which ties the
    // failure to the signature's own, smaller limit.
    server.serve(kSupportTool + TPublisher::SignatureSuffix, huge);
    const QString tool = folder.filePath("tool.exe");
    EXPECT_THAT(errorOf([&] { TPublisher::Download(kSupportTool, tool); }),
                testing::HasSubstr("sent an answer of more than 64.00 kB"));
    EXPECT_FALSE(QFile::exists(tool + TPublisher::SignatureSuffix));
}

TEST_F(Downloads, TheCheckSaysWhyItFindsNothing)
{
    app.ui.expectDialog<TVelUpdateForm>([this](TVelUpdateForm& form) {
        app.ui.expectError("Unable to check for update.");
        app.ui.trigger(form, "acCheck");

        // The same window stays open through all three checks. The first ran with no list served,
        // this one finds nothing newer, and the last shows that the server address is read again
        // at each check.
        listVersions({3, 4});
        app.ui.expectMessage("There are no available updates.");
        app.ui.trigger(form, "acCheck");

        QSettings().remove(TPublisher::DownloadServerKey);
        app.ui.expectError("The address of the download server is not set.");
        app.ui.trigger(form, "acCheck");
        app.ui.trigger(form, "acClose");
    });
    app.trigger("acServiceCheckUpdate");
}

/// The place in `window` of the shown button whose caption is `text`, or an empty one.
QRect ButtonRect(QWidget& window, const QString& text)
{
    // Captions may hold an ampersand marking the shortcut key, which is removed before comparing.
    // The position is mapped to the window, so buttons in different containers can be compared.
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (button->isVisible() && button->text().remove(u'&') == text)
            return {button->mapTo(&window, QPoint()), button->size()};
    return {};
}

// The window is as high as what it shows: the versions and, once a check has found a version with its changes, the
// link to them, which makes it grow and stands whole above the buttons.
TEST_F(Downloads, TheWindowIsAsHighAsWhatItShows)
{
    listVersions({10});
    app.ui.expectDialog<TVelUpdateForm>([this](TVelUpdateForm& form) {
        UiDriver::settle();
        // Distances are measured in text lines, so the limits follow the font in use and not a
        // fixed number of pixels.
        const int line = form.fontMetrics().lineSpacing();
        const auto& available = app.ui.find(form, "edAvailable");
        const int versionsEnd = available.mapTo(&form, QPoint(0, available.height())).y();
        // No room is kept for the link before there is one.
        EXPECT_LT(ButtonRect(form, "Check for update").top() - versionsEnd, line);

        app.ui.trigger(form, "acCheck");
        UiDriver::settle();
        const QRect link = ButtonRect(form, "List of changes");
        ASSERT_FALSE(link.isEmpty());
        EXPECT_GE(link.height(), line);
        EXPECT_GT(link.top(), versionsEnd);
        EXPECT_GT(ButtonRect(form, "Check for update").top(), link.bottom());
        EXPECT_LT(ButtonRect(form, "Check for update").top() - link.bottom(), 2 * line);
        app.ui.trigger(form, "acClose");
    });
    app.trigger("acServiceCheckUpdate");
}

TEST_F(Downloads, TheSupportToolIsFetchedOnceAndCheckedEachTime)
{
    publish(kSupportTool, "stranger");
    app.ui.expectMessage("Download and run remote support software?", "Yes");
    app.ui.expectMessage("Remote support could not be started.");
    app.trigger("acHelpSupport");

    // The question is expected again, since the refused file must not be kept as a usable copy.
    publish(kSupportTool);
    app.ui.expectMessage("Download and run remote support software?", "Yes");
    app.trigger("acHelpSupport");
    ASSERT_TRUE(waitForStart());

    // Without this the next wait would be met at once by the file from the previous run.
    QFile::remove(started());
    const qsizetype requests = server.requests().size();
    app.trigger("acHelpSupport");
    EXPECT_TRUE(waitForStart());
    // An unchanged request count, with no question expected, shows that the stored copy was
    // started without asking the server.
    EXPECT_EQ(server.requests().size(), requests);

    // With the key gone even the stored copy is refused, so its signature is checked at every
    // start and not just after the download.
    QSettings().remove(TPublisher::PublicKeyFileKey);
    app.ui.expectError("The publisher's key is not set");
    app.trigger("acHelpSupport");
}

} // namespace
} // namespace quenley::test
