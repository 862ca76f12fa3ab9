#include "serialcontroller.h"

#include "simulatedPorts.h"

#include <iostream>

SerialController::SerialController(QObject* parent)
    : QObject(parent)
{
    connect(&port, &QSerialPort::readyRead, this, &SerialController::readyRead);
    connect(&port, &QSerialPort::errorOccurred, this, &SerialController::errorOccurred);
    quietTimer.setSingleShot(true);
    connect(&quietTimer, &QTimer::timeout, this, &SerialController::checkQuiet);
}

bool SerialController::connectSerialPort(const QSerialPortInfo& info)
{
    return connectSerialPort(info.portName());
}

bool SerialController::connectSerialPort(const QString& portName)
{
    if (port.isOpen())
        return false;
    port.setPortName(serialDeviceLocation(portName));
    port.setBaudRate(QSerialPort::Baud115200, QSerialPort::AllDirections);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    return port.open(QIODevice::ReadWrite);
}

void SerialController::disconnectSerialPort()
{
    closeLine();
}

void SerialController::closeLine()
{
    quietTimer.stop();
    port.close();
}

bool SerialController::isOpen() const
{
    return port.isOpen();
}

bool SerialController::hasBufferedBytes() const
{
    return port.isOpen() && port.bytesAvailable() > 0;
}

void SerialController::sendData(const QByteArray& data)
{
    sendData(data.constData(), data.size());
}

void SerialController::sendData(const char* data, qint64 size)
{
    if (!port.isOpen())
        return;
    if (port.write(data, size) < 0)
        std::cout << "Error on writing in Serial Port" << std::endl;
}

void SerialController::readyRead()
{
    // Qt does not signal again for bytes it has already buffered, so everything waiting is
    // handed up now, in chunks the link layer takes.
    if (!port.isOpen() || port.bytesAvailable() <= 0) {
        emit dataRx(QByteArray());
        return;
    }
    sinceLastBytes.start();
    if (!quietTimer.isActive())
        quietTimer.start(quietIntervalMs);
    while (port.isOpen() && port.bytesAvailable() > 0)
        emit dataRx(port.read(maxReadChunk));
}

void SerialController::checkQuiet()
{
    if (!port.isOpen())
        return;
    const qint64 quietFor = sinceLastBytes.elapsed();
    if (quietFor < quietIntervalMs) {
        quietTimer.start(int(quietIntervalMs - quietFor));
        return;
    }
    // After the GUI thread was busy for a while, this time-out can come before the notice of
    // bytes that have been waiting in the driver all along: those are the frame's tail, so the
    // line was never quiet. Looking without waiting reads them and hands them up.
    if (port.waitForReadyRead(0))
        return;
    emit lineQuiet();
}

void SerialController::errorOccurred(QSerialPort::SerialPortError error)
{
    // A pulled USB device or a hung-up pseudo-terminal shows up on Linux as a read error that
    // repeats for as long as the line stays open; closing ends that spin and reports one loss.
    const bool deviceLost = error == QSerialPort::ResourceError || error == QSerialPort::ReadError;
    if (!deviceLost || !port.isOpen())
        return;
    closeLine();
    emit deviceDisconnected();
}
