#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QSerialPortInfo>

// The one owner of a serial line to a board: 115200 baud, 8N1, no flow control.
class SerialController : public QObject
{
    Q_OBJECT

public:
    // The link layer takes received bytes in chunks no larger than this.
    static constexpr qint64 maxReadChunk = 1500;

    explicit SerialController(QObject* parent = nullptr);

    // false when the port is already open (its settings then stay as they were) or cannot be opened.
    bool connectSerialPort(const QSerialPortInfo& info);
    // The same by port name or device path ("ttyACM0", "/dev/pts/3"): pseudo-terminals have no
    // QSerialPortInfo of their own.
    bool connectSerialPort(const QString& portName);
    void disconnectSerialPort();
    bool isOpen() const;
    void sendData(const QByteArray& data);

signals:
    void dataRx(QByteArray data);
    // The device went away; emitted once per loss, the line is closed by then.
    void deviceDisconnected();

private slots:
    void readyRead();
    void errorOccurred(QSerialPort::SerialPortError error);

private:
    QSerialPort port;
};
