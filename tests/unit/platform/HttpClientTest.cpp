#include "support/LocalHttpServer.h"

#include "platform/http/HttpClient.h"
#include "platform/http/HttpError.h"

#include <gtest/gtest.h>

using namespace vitralo;

namespace {

QString ErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const EHttpError& error) {
        return error.Message();
    }
    return "no error";
}

} // namespace

TEST(HttpClient, GetsBodiesAndContentLengths)
{
    TLocalHttpServer server;
    QByteArray body(70000, 'v');
    body[0] = '\0';
    server.Serve("/f/a b.bin", body);
    THttpClient http;
    qint64 lastReceived = 0;
    http.SetProgress([&](qint64 received) {
        lastReceived = received;
        return true;
    });
    EXPECT_EQ(http.ContentLength(server.Address("/f/a%20b.bin")), body.size());
    EXPECT_EQ(http.Get(server.Address("/f/a%20b.bin"), 1 << 20), body);
    EXPECT_EQ(lastReceived, body.size());
    EXPECT_TRUE(ErrorOf([&] { http.Get(server.Address("/f/a%20b.bin"), 1000); }).contains("longer than 1000"));
}

TEST(HttpClient, HttpErrorsAreErrorsAndTheirBodyIsNeverHandedOn)
{
    TLocalHttpServer server;
    THttpClient http;
    bool sinkCalled = false;
    EXPECT_EQ(
        ErrorOf([&] { http.Get(server.Address("/missing"), [&](const char*, size_t) { return sinkCalled = true; }); }),
        "HTTP/1.1 404 Not Found");
    EXPECT_FALSE(sinkCalled);
    EXPECT_EQ(ErrorOf([&] { http.Get(server.Address("/missing"), 1 << 20); }), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(ErrorOf([&] { http.ContentLength(server.Address("/missing")); }), "HTTP/1.1 404 Not Found");
}

TEST(HttpClient, RefusedConnectionsAndOtherProtocolsFail)
{
    THttpClient http;
    const QString down = ErrorOf([&] { http.Get(QString("http://127.0.0.1:%1/x").arg(UnusedPort()), 100); });
    EXPECT_NE(down, "no error");
    EXPECT_FALSE(down.isEmpty());
    EXPECT_NE(ErrorOf([&] { http.Get("file:///etc/hostname", 1 << 20); }), "no error");
}

TEST(HttpClient, StalledTransferTimesOut)
{
    TLocalHttpServer server;
    server.Stall("/slow");
    THttpTimeouts timeouts;
    timeouts.lowSpeedSeconds = 1;
    timeouts.lowSpeedBytesPerSecond = 1000;
    THttpClient http(timeouts);
    EXPECT_NE(ErrorOf([&] { http.Get(server.Address("/slow"), 1 << 20); }), "no error");
}

TEST(HttpClient, ProgressKeepsBeingCalledWhileStalledAndCanCancel)
{
    TLocalHttpServer server;
    server.Stall("/slow");
    THttpClient http; // the default timeouts would fail with another text after half a minute
    int calls = 0;
    http.SetProgress([&](qint64) { return ++calls < 3; });
    EXPECT_EQ(ErrorOf([&] { http.Get(server.Address("/slow"), 1 << 20); }), "Operation aborted.");

    http.SetProgress({});
    http.Cancel();
    EXPECT_EQ(ErrorOf([&] { http.Get(server.Address("/slow"), 1 << 20); }), "Operation aborted.");
}

TEST(HttpClient, PostsTheBodyWholeAndRefusedPostsAreErrors)
{
    TLocalHttpServer server;
    server.Serve("/reports", "thanks");
    QByteArray body = QString("Mesaj: împărțire\r\n").toUtf8() + QByteArray(70000, 'r');
    body[5] = '\0';
    THttpClient http;
    http.Post(server.Address("/reports"), body, "text/plain; charset=utf-8");
    EXPECT_EQ(server.Requests(), QStringList {"POST /reports"});
    EXPECT_EQ(server.PostedBodies(), QList<QByteArray> {body});
    EXPECT_EQ(ErrorOf([&] { http.Post(server.Address("/missing"), "x", "text/plain"); }), "HTTP/1.1 404 Not Found");
}
