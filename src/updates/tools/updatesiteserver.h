#pragma once
// An update site for tests and for trying the updater by hand: serves a
// folder over HTTP on the loopback address, publishes a site in it (the two
// version databases with every file's size and SHA-256, each database signed
// with a given key), and on request answers 302, 404 or 500, stalls,
// truncates or corrupts, answers 500 with a body without end, or trickles.
#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHttpServerResponder>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class UpdateSiteServer : public QAbstractHttpServer
{
public:
    enum class Fault { None, Redirect, NotFound, ServerError, Stall, Truncate, Corrupt, EndlessFailure, Trickle };

    // Serves root: a request for "/a/b" answers the file root/a/b.
    explicit UpdateSiteServer(const QString &root);
    ~UpdateSiteServer() override;

    quint16 Listen(quint16 port = 0);
    // "http://127.0.0.1:<port>/apps/veroze/versions/"
    QString BaseUrl() const;
    // The folder below root that BaseUrl names.
    QString VersionsFolder() const;

    // Requests whose path ends in suffix (every request for an empty suffix) get the fault.
    void SetFault(const QString &suffix, Fault fault);
    void ClearFaults() { mFaults.clear(); }
    // Every path requested, in order.
    QStringList requests;

    // EndlessFailure sends a 500 whose body runs until the client hangs up
    // or streamLimit bytes went out; Trickle sends the file one byte every
    // trickleIntervalMs.
    qint64 streamLimit = qint64(1) << 30;
    int trickleIntervalMs = 20000;
    // Body bytes EndlessFailure sent, and its answers the client hung up on.
    qint64 streamedBytes = 0;
    int hungUpStreams = 0;

    // What Publish puts on the site.
    struct Publication {
        QByteArray secretKey;       // 64 bytes; empty signs nothing
        int appVersion = 1140;
        int filesVersion = 1;
        QString archiveName;        // a zip below VersionsFolder(), or empty
        bool beta = false;          // also the "_beta" databases and data_files_beta
    };
    // Writes and signs the databases for the files below VersionsFolder()/data_files,
    // whose first folder is the data folder ("data_files/VellomarData/Main_Data/...").
    bool Publish(const Publication &publication);
    // Writes path + ".sig": the detached signature of the file.
    static bool SignFile(const QString &path, const QByteArray &secretKey);
    static QByteArray SecretKeyFromHex(const QString &hex);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    Fault faultFor(const QString &path) const;
    void streamEndlessFailure(QHttpServerResponder &responder, QTcpSocket *socket);
    void trickle(QHttpServerResponder &responder, QTcpSocket *socket, const QByteArray &body);

    QString mRoot;
    quint16 mPort = 0;
    std::vector<std::pair<QString, Fault>> mFaults;
    std::vector<std::unique_ptr<QHttpServerResponder>> mStalled;
};
