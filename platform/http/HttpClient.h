#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace vitralo {

// Limits that keep a dead server or a stalled transfer from hanging the program.
struct THttpTimeouts {
    long connectSeconds = 20;
    long lowSpeedSeconds = 30; // a transfer slower than
    long lowSpeedBytesPerSecond = 1; // this for that long fails
};

// Blocking HTTP on libcurl. Any answer outside 2xx is an error: its body is never
// handed on. Failures throw EHttpError with a readable text.
class THttpClient {
public:
    // Called often while a request runs, with the bytes received so far; the caller
    // keeps its window alive here. Returning false cancels the request.
    using TProgress = std::function<bool(qint64 received)>;

    explicit THttpClient(THttpTimeouts timeouts = {});

    void SetProgress(TProgress progress) { FProgress = std::move(progress); }

    // Makes the running request (and every later one) fail.
    void Cancel() { FCancelled = true; }
    bool Cancelled() const { return FCancelled; }

    // HEAD: the announced content length, -1 when the server gives none.
    qint64 ContentLength(const QString& url);

    // GET into memory; a body longer than maxBytes is an error.
    QByteArray Get(const QString& url, qint64 maxBytes);

    // GET handing the body on in pieces; the sink returns false to fail the request
    // (its reason is then the caller's to tell).
    using TSink = std::function<bool(const char* data, size_t size)>;
    void Get(const QString& url, const TSink& sink);

    // POST of a body with its content type; the answer's body is dropped.
    void Post(const QString& url, const QByteArray& body, const QByteArray& contentType);

private:
    struct TRequest {
        bool headOnly = false;
        const QByteArray* postBody = nullptr; // POST when set
        QByteArray contentType;
    };
    void Perform(const QString& url, const TRequest& request, const TSink& sink, qint64* contentLength);

    THttpTimeouts FTimeouts;
    TProgress FProgress;
    bool FCancelled = false;
};

} // namespace vitralo
