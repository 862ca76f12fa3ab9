#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class TextLogger;

namespace PythonWrapper {
class pyVisaIntf;
}

// The bench power supply of the rack (Agilent E3646A or Keithley 2231A) over VISA: lists and
// opens the instruments, identifies them, powers the two channels for a run, takes them to 0 V
// and switches the output off. Every instruction and answer goes into the text log.
class TestEquipment
{
public:
    TestEquipment();
    ~TestEquipment();

    TestEquipment(const TestEquipment&) = delete;
    TestEquipment& operator=(const TestEquipment&) = delete;

    QStringList getResources(const QString& query);
    // Opens the resource when it is not the open one, and returns its "*IDN?" answer.
    QString getIdentification(const QString& name);
    bool openResource(const QString& name);
    bool closeResource();
    bool isInitialized() const;
    bool isKeithley() const { return keithley; }

    // A query returns its answer; a write returns an empty text.
    QString command(const QString& command);
    QString formatCurrentVoltageCommand(const QString& pattern, const QString& value);
    // Each is true only when the supply took the instruction.
    bool setup();
    bool shutdown();
    bool closeOutput();
    QStringList getCommands() const;

private:
    bool open(const QString& name);
    // Sends one instruction; false when the bridge reported a failure.
    bool send(const QString& command, QString* answer);
    bool sendSequence(const QStringList& parts);

    std::unique_ptr<PythonWrapper::pyVisaIntf> bridge;
    QString resourceName;
    bool sessionOpen = false;
    bool keithley = false;
    TextLogger* logger;
};
