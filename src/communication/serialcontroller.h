#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QTimer>

// The one owner of a serial line to a board: 115200 baud, 8N1, no flow control.
class SerialController : public QObject
{
    Q_OBJECT

public:
    // The link layer takes received bytes in chunks no larger than this.
    static constexpr qint64 maxReadChunk = 1500;
    // How long the line must stay silent after received bytes before it counts as quiet. A byte
    // takes 87 us at 115200 baud, so this is some 230 byte times: a board writes each frame in
    // one go, and its USB link delivers at least every 1 ms frame, so no frame pauses that long
    // half-way; it is also above the 16 ms that USB-serial bridge chips may hold back a frame's
    // tail. A false start is then given up some 20 ms after the noise, not after a 10 s time-out.
    static constexpr int quietIntervalMs = 20;

    explicit SerialController(QObject* parent = nullptr);

    // false when the port is already open (its settings then stay as they were) or cannot be opened.
    bool connectSerialPort(const QSerialPortInfo& info);
    // The same by port name or device path ("ttyACM0", "/dev/pts/3"): pseudo-terminals have no
    // QSerialPortInfo of their own.
    bool connectSerialPort(const QString& portName);
    void disconnectSerialPort();
    bool isOpen() const;
    // Received bytes that the port holds and dataRx has not handed up yet: the rest of a burst
    // larger than one read.
    bool hasBufferedBytes() const;
    void sendData(const QByteArray& data);
    // The same for bytes that the caller owns: the port copies them, nothing else does.
    void sendData(const char* data, qint64 size);

signals:
    void dataRx(QByteArray data);
    // The device went away; emitted once per loss, the line is closed by then.
    void deviceDisconnected();
    // Nothing has arrived for quietIntervalMs since the last received bytes, and the line is
    // still open: a frame that is incomplete now will not be completed.
    void lineQuiet();

private slots:
    void readyRead();
    void errorOccurred(QSerialPort::SerialPortError error);
    void checkQuiet();

private:
    void closeLine();

    QSerialPort port;
    // Armed by received bytes, not restarted by each of them: when it runs out it looks at how
    // long ago the last bytes came.
    QTimer quietTimer;
    QElapsedTimer sinceLastBytes;
};
