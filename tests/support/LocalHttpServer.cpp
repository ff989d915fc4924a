#include "support/LocalHttpServer.h"

#include <QElapsedTimer>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

TLocalHttpServer::TLocalHttpServer()
{
    std::atomic<quint16> port {0};
    FThread = std::thread([this, &port] { Run(&port); });
    while (port.load() == 0)
        QThread::msleep(1);
    FPort = port.load();
}

TLocalHttpServer::~TLocalHttpServer()
{
    FStop = true;
    FThread.join();
}

QString TLocalHttpServer::Address(const QString& path) const
{
    return QString("http://127.0.0.1:%1%2").arg(FPort).arg(path);
}

void TLocalHttpServer::Serve(const QString& path, const QByteArray& body)
{
    QMutexLocker lock(&FMutex);
    FFiles[path] = body;
}

void TLocalHttpServer::Stall(const QString& path)
{
    QMutexLocker lock(&FMutex);
    FStalled << path;
}

void TLocalHttpServer::Remove(const QString& path)
{
    QMutexLocker lock(&FMutex);
    FFiles.remove(path);
}

QStringList TLocalHttpServer::Requests() const
{
    QMutexLocker lock(&FMutex);
    return FRequests;
}

QList<QByteArray> TLocalHttpServer::PostedBodies() const
{
    QMutexLocker lock(&FMutex);
    return FPostedBodies;
}

void TLocalHttpServer::Run(std::atomic<quint16>* port)
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        *port = 1;
        return;
    }
    *port = server.serverPort();
    while (!FStop) {
        if (!server.waitForNewConnection(20))
            continue;
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            Answer(*socket);
            delete socket;
        }
    }
}

namespace {

qsizetype ContentLength(const QByteArray& header)
{
    for (const QByteArray& line : header.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.toLower().startsWith("content-length:"))
            return trimmed.mid(15).trimmed().toLongLong();
    }
    return 0;
}

} // namespace

void TLocalHttpServer::Answer(QTcpSocket& socket)
{
    QByteArray request;
    QElapsedTimer clock;
    clock.start();
    while (!request.contains("\r\n\r\n") && clock.elapsed() < 5000 && !FStop) {
        if (socket.waitForReadyRead(20))
            request += socket.readAll();
        else if (socket.state() != QAbstractSocket::ConnectedState)
            return;
    }
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    if (words.size() < 2)
        return;
    const QString method = QString::fromLatin1(words[0]);
    const QString path = QString::fromLatin1(QByteArray::fromPercentEncoding(words[1]));
    const qsizetype headerEnd = request.indexOf("\r\n\r\n") + 4;
    const qsizetype bodyLength = ContentLength(request.left(headerEnd));
    while (request.size() - headerEnd < bodyLength && clock.elapsed() < 5000 && !FStop) {
        if (socket.waitForReadyRead(20))
            request += socket.readAll();
        else if (socket.state() != QAbstractSocket::ConnectedState)
            return;
    }
    bool found = false;
    bool stalled = false;
    QByteArray body;
    {
        QMutexLocker lock(&FMutex);
        FRequests << method + " " + path;
        if (method == "POST")
            FPostedBodies << request.mid(headerEnd, bodyLength);
        found = FFiles.contains(path);
        body = FFiles.value(path);
        stalled = FStalled.contains(path);
    }
    QByteArray answer;
    if (stalled) {
        answer = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\nConnection: close\r\n\r\n";
        if (method != "HEAD")
            answer += QByteArray(10, 'x');
    } else if (found) {
        answer =
            "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
        if (method != "HEAD")
            answer += body;
    } else {
        const QByteArray page = "<html><body>Not Found</body></html>";
        answer = "HTTP/1.1 404 Not Found\r\nContent-Length: " + QByteArray::number(page.size()) +
            "\r\nConnection: close\r\n\r\n";
        if (method != "HEAD")
            answer += page;
    }
    socket.write(answer);
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(1000)) { }
    if (stalled && method == "GET") {
        // Hold the connection open, sending nothing, until the client gives up.
        while (!FStop && socket.state() == QAbstractSocket::ConnectedState)
            socket.waitForReadyRead(20);
    }
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(1000);
}

quint16 UnusedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}
