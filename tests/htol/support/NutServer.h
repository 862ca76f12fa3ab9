#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A private Network UPS Tools server for one test: upsd on 127.0.0.1 on a free port and one
// dummy-ups driver per simulated UPS, all in a temporary folder, stopped with the object.
class NutServer
{
public:
    struct Ups {
        QString name;
        // "variable: value" lines of the driver's file, e.g. "ups.status: OL".
        QStringList variables;
    };

    explicit NutServer(const QList<Ups>& upses);
    ~NutServer();

    NutServer(const NutServer&) = delete;
    NutServer& operator=(const NutServer&) = delete;

    // True once upsd answers with the real status of every UPS.
    bool isReady() const { return ready; }
    // "127.0.0.1:PORT", the server address as upsc takes it.
    QString address() const;
    // What upsc reports now for one variable, as the program would read it.
    QString query(const QString& ups, const QString& variable) const;
    // Rewrites a UPS's variables and waits until upsd reports the new status.
    bool setVariables(const QString& ups, const QStringList& variables);
    // Ends upsd: the UPS is then out of reach, as on a network failure.
    void stopServer();

private:
    bool writeDeviceFile(const QString& ups, const QStringList& variables);
    bool waitForStatus(const QString& ups, const QString& status, int timeoutMs) const;
    QProcess* startDaemon(const QString& program, const QStringList& arguments);

    QTemporaryDir folder;
    uint16_t port = 0;
    bool ready = false;
    QList<std::shared_ptr<QProcess>> drivers;
    std::shared_ptr<QProcess> upsd;
    QMap<QString, QDateTime> lastWrite;
};
