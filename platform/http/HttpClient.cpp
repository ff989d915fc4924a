#include "platform/http/HttpClient.h"

#include "platform/http/HttpError.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace vitralo {

namespace {

struct TTransfer {
    const std::function<bool(const char*, size_t)>* sink = nullptr;
    const THttpClient::TProgress* progress = nullptr;
    const bool* cancelled = nullptr;
    CURL* handle = nullptr;
    QByteArray statusLine;
    bool sinkFailed = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<TTransfer*>(user);
    const size_t bytes = size * count;
    // A body only ever reaches the sink from a successful answer.
    long code = 0;
    curl_easy_getinfo(transfer->handle, CURLINFO_RESPONSE_CODE, &code);
    if (code < 200 || code > 299)
        return 0;
    if (!transfer->sink || !(*transfer->sink)(data, bytes)) {
        transfer->sinkFailed = true;
        return 0;
    }
    return bytes;
}

size_t ReadHeader(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<TTransfer*>(user);
    const QByteArray line = QByteArray(data, static_cast<qsizetype>(size * count)).trimmed();
    if (line.startsWith("HTTP/"))
        transfer->statusLine = line; // the last one wins after a redirect
    return size * count;
}

int OnTransferInfo(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t)
{
    auto* transfer = static_cast<TTransfer*>(user);
    if (*transfer->cancelled)
        return 1;
    if (*transfer->progress && !(*transfer->progress)(static_cast<qint64>(received)))
        return 1;
    return *transfer->cancelled ? 1 : 0;
}

void InitialiseCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct TCurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

struct TSlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

} // namespace

THttpClient::THttpClient(THttpTimeouts timeouts) : FTimeouts(timeouts) { InitialiseCurlOnce(); }

qint64 THttpClient::ContentLength(const QString& url)
{
    qint64 length = -1;
    Perform(url, TRequest {.headOnly = true, .postBody = nullptr, .contentType = {}}, {}, &length);
    return length;
}

QByteArray THttpClient::Get(const QString& url, qint64 maxBytes)
{
    QByteArray body;
    bool tooLong = false;
    const TSink sink = [&](const char* data, size_t size) {
        if (body.size() + static_cast<qint64>(size) > maxBytes) {
            tooLong = true;
            return false;
        }
        body.append(data, static_cast<qsizetype>(size));
        return true;
    };
    try {
        Perform(url, {}, sink, nullptr);
    } catch (const EHttpError&) {
        if (tooLong)
            throw EHttpError(QString("The answer of %1 is longer than %2 bytes.").arg(url).arg(maxBytes));
        throw;
    }
    return body;
}

void THttpClient::Get(const QString& url, const TSink& sink) { Perform(url, {}, sink, nullptr); }

void THttpClient::Post(const QString& url, const QByteArray& body, const QByteArray& contentType)
{
    const TSink dropAnswer = [](const char*, size_t) { return true; };
    Perform(url, TRequest {.postBody = &body, .contentType = contentType}, dropAnswer, nullptr);
}

void THttpClient::Perform(const QString& url, const TRequest& request, const TSink& sink, qint64* contentLength)
{
    if (FCancelled)
        throw EHttpError("Operation aborted.");
    std::unique_ptr<CURL, TCurlDeleter> handle(curl_easy_init());
    if (!handle)
        throw EHttpError("The HTTP client cannot be created.");
    CURL* curl = handle.get();

    TTransfer transfer;
    transfer.sink = &sink;
    transfer.progress = &FProgress;
    transfer.cancelled = &FCancelled;
    transfer.handle = curl;
    char errorText[CURL_ERROR_SIZE] = {};
    const QByteArray address = url.toUtf8();

    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    // Addresses come from a downloaded description: plain web addresses only.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, FTimeouts.connectSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, FTimeouts.lowSpeedSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, FTimeouts.lowSpeedBytesPerSecond);
    curl_easy_setopt(curl, CURLOPT_NOBODY, request.headOnly ? 1L : 0L);
    std::unique_ptr<curl_slist, TSlistDeleter> headers;
    if (request.postBody) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.postBody->constData());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.postBody->size()));
        // A redirected POST stays a POST rather than turning into a GET.
        curl_easy_setopt(curl, CURLOPT_POSTREDIR, CURL_REDIR_POST_ALL);
        const QByteArray contentType = "Content-Type: " + request.contentType;
        headers.reset(curl_slist_append(nullptr, contentType.constData()));
        // No "Expect: 100-continue" round trip for a small body. Appending to a
        // list keeps its head; a failed append leaves it as it was.
        if (headers)
            curl_slist_append(headers.get(), "Expect:");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, ReadHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnTransferInfo);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);

    const CURLcode result = curl_easy_perform(curl);
    long code = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);

    if (result == CURLE_ABORTED_BY_CALLBACK || FCancelled)
        throw EHttpError("Operation aborted.");
    if (result == CURLE_HTTP_RETURNED_ERROR || (result == CURLE_OK && (code < 200 || code > 299)) ||
        (result == CURLE_WRITE_ERROR && !transfer.sinkFailed)) {
        const QString status = QString::fromLatin1(transfer.statusLine);
        throw EHttpError(status.isEmpty() ? QString("HTTP error %1").arg(code) : status);
    }
    if (result != CURLE_OK) {
        const QString detail =
            errorText[0] ? QString::fromUtf8(errorText) : QString::fromUtf8(curl_easy_strerror(result));
        throw EHttpError(detail);
    }
    if (contentLength) {
        curl_off_t length = -1;
        curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        *contentLength = static_cast<qint64>(length);
    }
}

} // namespace vitralo
