#pragma once

#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <thread>

// A small HTTP/1.1 server on 127.0.0.1 in its own thread: GET and HEAD of the
// files it is given, POST to their paths (the body is kept), 404 for anything
// else, and paths that stall after a few bytes (for the timeout and cancel tests).
class TLocalHttpServer {
public:
    TLocalHttpServer();
    ~TLocalHttpServer();

    quint16 Port() const { return FPort; }
    QString Address(const QString& path) const;

    void Serve(const QString& path, const QByteArray& body);
    void Stall(const QString& path);
    void Remove(const QString& path);

    // "GET /path", "HEAD /path" and "POST /path", in the order received.
    QStringList Requests() const;
    // The bodies of the POST requests, in the order received.
    QList<QByteArray> PostedBodies() const;

private:
    void Run(std::atomic<quint16>* port);
    void Answer(class QTcpSocket& socket);

    mutable QMutex FMutex;
    QMap<QString, QByteArray> FFiles;
    QStringList FStalled;
    QStringList FRequests;
    QList<QByteArray> FPostedBodies;
    std::atomic<bool> FStop {false};
    quint16 FPort = 0;
    std::thread FThread;
};

// A port on 127.0.0.1 where nothing listens.
quint16 UnusedPort();
