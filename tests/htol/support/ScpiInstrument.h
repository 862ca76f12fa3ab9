#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

// Our SCPI bench supply simulator (tools/scpi-simulator) on 127.0.0.1, as one of the two models
// the monitor knows, and its record of every line received.
class ScpiInstrument
{
public:
    struct Line {
        QString text;
        double time = 0;
    };

    explicit ScpiInstrument(const QString& model);
    ~ScpiInstrument();

    ScpiInstrument(const ScpiInstrument&) = delete;
    ScpiInstrument& operator=(const ScpiInstrument&) = delete;

    bool isReady() const { return port != 0; }
    // The VISA resource name of the instrument.
    QString resource() const;
    QList<Line> lines();
    QStringList texts();
    bool clear();
    // Ends the instrument, as when it is switched off or its cable pulled.
    void stop();

    // Names the instrument in the user's VISA configuration (under $HOME), as an operator would.
    static bool configure(const QStringList& resources);

private:
    QJsonObject control(const QJsonObject& request);

    QProcess process;
    int port = 0;
};
