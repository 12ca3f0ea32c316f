#include "platform/system/http.h"
#include "support/error_text.h"
#include "support/http/http_server.h"

#include <QBuffer>
#include <QThread>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::HasSubstr;

struct Http : testing::Test
{
    Http() { download.open(QIODevice::WriteOnly); }

    HttpServer server;
    QBuffer download;
};

TEST_F(Http, PostsABodyAndReturnsAnyStatus)
{
    server.serve("/report", {.body = "refused", .status = 422, .headers = {{"X-Why", "late"}}});
    const HttpResponse response = sendHttp({.url = server.url("/report"),
                                            .method = "POST",
                                            .headers = {{"Content-Type", "application/json"}},
                                            .body = "{}",
                                            .target = &download});

    EXPECT_EQ(server.requests().at(0).body, "{}");
    EXPECT_EQ(server.requests().at(0).headers["content-type"], "application/json");
    EXPECT_EQ(response.body, "refused");
    EXPECT_EQ(response.headers["x-why"], "late");
    EXPECT_EQ(download.size(), 0) << "an error page is no download";
    EXPECT_THAT(errorOf([&] { response.requireSuccess(); }), HasSubstr("422"));
}

TEST_F(Http, FollowsARedirectionAndStreamsWithProgress)
{
    const QByteArray content(3'000'000, 'x');
    server.serve("/old", {.body = "moved", .status = 302, .headers = {{"Location", "/new"}}});
    server.serve("/new", {.body = content});

    std::pair<qint64, qint64> last;
    const auto progress = [&](qint64 received, qint64 total) {
        last = {received, total};
        return true;
    };
    EXPECT_TRUE(sendHttp({.url = server.url("/old"), .target = &download, .progress = progress}).succeeded());
    EXPECT_EQ(download.data(), content);
    EXPECT_EQ(last, std::pair(qint64(content.size()), qint64(content.size())));
}

TEST_F(Http, ASilentServerCanBeCancelledAndTimesOut)
{
    server.serve("/", [](const ServedRequest&) {
        QThread::msleep(600);
        return ServedAnswer{};
    });
    EXPECT_TRUE(sendHttp({.url = server.url(), .progress = [](qint64, qint64) { return false; }}).cancelled());
    EXPECT_THAT(errorOf([&] { sendHttp({.url = server.url(), .timeout = std::chrono::milliseconds(100)}); }),
                HasSubstr("does not answer"));
}

// An answer was read whole into memory, however large: a server that sent gigabytes took the program down with it.
TEST_F(Http, AnAnswerLargerThanTheLimitIsRefusedHeldOrStreamed)
{
    const QByteArray content(3'000'000, 'x');
    server.serve("/large", {.body = content});
    server.serve("/claims", {.body = "short", .headers = {{"Content-Length", "5000000000"}}});
    server.serve("/error", {.body = content, .status = 500});
    // In chunks, whose length the header does not give: the length it gives is not the one that counts.
    server.serve("/chunked", {.body = "2dc6c0\r\n" + content + "\r\n0\r\n\r\n",
                              .headers = {{"Transfer-Encoding", "chunked"}, {"Content-Length", "100"}}});
    const struct
    {
        QString path;
        QIODevice* target;
    } refused[] = {{"/large", nullptr},   {"/claims", nullptr},   {"/error", &download},
                   {"/large", &download}, {"/claims", &download}, {"/chunked", nullptr}};
    for (const auto& [path, target] : refused) {
        EXPECT_THAT(errorOf([&] { sendHttp({.url = server.url(path), .target = target, .limit = 1 << 20}); }),
                    HasSubstr("127.0.0.1 sent an answer of more than 1.00 MB, larger than any"))
            << path.toStdString();
    }
    EXPECT_EQ(download.size(), 0);

    // One that grows past the limit as it is streamed is broken off there.
    EXPECT_THAT(errorOf([&] { sendHttp({.url = server.url("/chunked"), .target = &download, .limit = 1 << 20}); }),
                HasSubstr("sent an answer of more than 1.00 MB"));
    EXPECT_LE(download.size(), 1 << 20);
    download.buffer().clear();
    download.seek(0);

    // Within the limit it is taken whole, held or streamed.
    EXPECT_EQ(sendHttp({.url = server.url("/large"), .limit = 3'000'000}).body, content);
    EXPECT_TRUE(sendHttp({.url = server.url("/large"), .target = &download, .limit = 3'000'000}).succeeded());
    EXPECT_EQ(download.data(), content);
}

TEST_F(Http, HalfAnAnswerNoServerAndALocalFileAreErrors)
{
    server.serve("/", {.body = "half", .headers = {{"Content-Length", "100"}}});
    EXPECT_THROW(sendHttp({.url = server.url()}), HttpError);
    EXPECT_THROW(sendHttp({.url = QUrl("http://127.0.0.1:1/")}), HttpError);
    EXPECT_THROW(sendHttp({.url = QUrl::fromLocalFile("/etc/passwd")}), HttpError);

    // The query of an address may carry a service's key, and a message shows none of it.
    const auto message = [](const QUrl& url) {
        try {
            sendHttp({.url = url});
        } catch (const HttpError& error) {
            return error.message();
        }
        return QString();
    };
    for (const QUrl& url : {server.url("/?key=s3cret"), QUrl("http://user:s3cret@127.0.0.1:1/?key=s3cret"),
                            QUrl("ftp://127.0.0.1/?key=s3cret")}) {
        const QString shown = message(url);
        EXPECT_FALSE(shown.isEmpty()) << url.toString().toStdString();
        EXPECT_FALSE(shown.contains("s3cret")) << shown.toStdString();
    }
}

} // namespace
} // namespace quenley::test
