/*
 * Drives a two-channel power supply through pyVisaIntf. The first getResources builds the bridge
 * and opens a VISA session. open selects one resource and closes any earlier one first.
 * getIdentification reads "*IDN?" and sets `keithley`, which chooses the channel-selection and
 * wrapping commands. send routes any instruction holding '?' to a query and anything else to a
 * write; setup, shutdown and closeOutput build on it. The required order is getResources, then
 * open, then commands; each step fails quietly if the earlier one has not succeeded. Every
 * exchange is logged through the TextLogger instance.
 */
#include "supply/TestEquipment.h"

#include "log/TextLogger.h"
#include "supply/PyVisaIntf.h"

namespace {

// This placeholder stands in command patterns and is replaced by formatCurrentVoltageCommand.
const QString valueStr = QStringLiteral("<value>");
const QString commandSeparatorStr = QStringLiteral(";");
const QString queryIdentification = QStringLiteral("*IDN?");
const QString queryInstrumentSelected = QStringLiteral("INSTrument:SELect?");
const QString queryCurrent = QStringLiteral("CURRent?");
const QString queryVoltage = QStringLiteral("VOLTage?");
const QString commandOutputAllOn = QStringLiteral("OUTPut on");
const QString commandOutputAllOff = QStringLiteral("OUTPut off");
const QString commandSetCurrentMAmp = QStringLiteral("CURRent ") + valueStr;
const QString commandSetVoltage = QStringLiteral("VOLTage ") + valueStr;

const QString commandAgilentE364xAInstrumentSelectOutput1 = QStringLiteral("INSTrument:SELect OUTPut1");
const QString commandAgilentE364xAInstrumentSelectOutput2 = QStringLiteral("INSTrument:SELect OUTPut2");

const QString identificationKeithley2231AStr = QStringLiteral("Keithley instruments, 2231A");
const QString commandKeithley2231ASystemRemote = QStringLiteral("SYSTem:REMote");
const QString commandKeithley2231ASystemLocal = QStringLiteral("SYSTem:LOCal");
const QString commandKeithley2231ASelectChannel1 = QStringLiteral("INSTrument:SELect CH1");
const QString commandKeithley2231ASelectChannel2 = QStringLiteral("INSTrument:SELect CH2");
const QString commandKeithley2231ASelectChannel3 = QStringLiteral("INSTrument:SELect CH3");

// These lists are what getCommands offers: the common list plus one of the two channel lists.
const QStringList CommandsCommon{queryIdentification, queryInstrumentSelected, queryCurrent, queryVoltage,
                                 commandOutputAllOn,  commandOutputAllOff,     commandSetCurrentMAmp,
                                 commandSetVoltage};
const QStringList CommandsAgilentE364xA{commandAgilentE364xAInstrumentSelectOutput1,
                                        commandAgilentE364xAInstrumentSelectOutput2};
const QStringList CommandsKeithley2231A{commandKeithley2231ASystemRemote, commandKeithley2231ASystemLocal,
                                        commandKeithley2231ASelectChannel1, commandKeithley2231ASelectChannel2,
                                        commandKeithley2231ASelectChannel3};

// Channel 1 at 4 V with a 3 A limit, channel 2 at 3.5 V with a 2.5 A limit.
const QString channel1Voltage = QStringLiteral("4");
const QString channel1Current = QStringLiteral("3");
const QString channel2Voltage = QStringLiteral("3.5");
const QString channel2Current = QStringLiteral("2.5");
const QString noVoltage = QStringLiteral("0");
// This is passed unchanged to the bridge's openSession.
const char* const visaBackend = "@py";

} // namespace

TestEquipment::TestEquipment()
    : logger(TextLogger::getInstance())
{
}

TestEquipment::~TestEquipment()
{
    // No message box while the panel goes: a nested event loop during teardown.
    if (bridge)
        bridge->setInteractive(false);
    // closeResource returns early when no resource is named. A name is only set once a session
    // exists, so `bridge` is non-null whenever it gets further.
    closeResource();
}

QStringList TestEquipment::getResources(const QString& query)
{
    if (!sessionOpen) {
        // A fresh bridge is built on every call until a session opens. After a failed openSession,
        // `sessionOpen` stays false, so the next call replaces the bridge and tries again.
        bridge = std::make_unique<PythonWrapper::pyVisaIntf>();
        if (!bridge->openSession(visaBackend))
            return {};
        sessionOpen = true;
    }
    return bridge->getListResources(query.toLocal8Bit().constData());
}

bool TestEquipment::open(const QString& name)
{
    // Reopening the current resource is a no-op. An empty name while nothing is open also matches
    // here, which is why openResource rejects empty names first.
    if (name == resourceName)
        return true;
    if (!sessionOpen)
        return false;
    // If the old resource cannot be closed, the bridge still holds it and refuses the new one, so
    // open fails.
    closeResource();
    if (!bridge->openResource(name))
        return false;
    resourceName = name;
    logger->info(QStringLiteral("Establish communication with equipment - %1").arg(name));
    return true;
}

QString TestEquipment::getIdentification(const QString& name)
{
    // An empty name means the resource that is already open.
    const QString target = name.isEmpty() ? resourceName : name;
    if (target.isEmpty() || !open(target))
        return QString();
    const QString identification = command(queryIdentification);
    // A substring match, so an identification with extra fields such as a serial number still sets
    // the flag.
    if (identification.contains(identificationKeithley2231AStr))
        keithley = true;
    return identification;
}

bool TestEquipment::openResource(const QString& name)
{
    return !name.isEmpty() && open(name);
}

bool TestEquipment::closeResource()
{
    // With nothing open, nothing is closed or logged.
    if (resourceName.isEmpty())
        return false;
    logger->info(QStringLiteral("Stop communication with equipment - %1").arg(resourceName));
    // A resource the bridge could not close is still open there: keep its name, so that the
    // two sides agree.
    if (!bridge->closeResource(resourceName))
        return false;
    resourceName.clear();
    keithley = false;
    return true;
}

bool TestEquipment::isInitialized() const
{
    return !resourceName.isEmpty();
}

bool TestEquipment::send(const QString& instruction, QString* answer)
{
    if (resourceName.isEmpty() || instruction.isEmpty())
        return false;
    // A '?' anywhere sends the whole text as one query. For example, "VOLTage 4;VOLTage?" is
    // queried, not written.
    if (instruction.contains(QLatin1Char('?'))) {
        *answer = bridge->query(instruction);
        logger->info(
            QStringLiteral("Equipment Instruction(s) - Query: %1\n       answer: %2").arg(instruction, *answer));
        return true;
    }
    // While `keithley` is set, a write is bracketed by the remote and local commands. For example,
    // "OUTPut off" becomes "SYSTem:REMote;OUTPut off;SYSTem:LOCal".
    const QString sent = keithley ? QStringList{commandKeithley2231ASystemRemote, instruction,
                                                commandKeithley2231ASystemLocal}
                                        .join(commandSeparatorStr)
                                  : instruction;
    // A failed write is logged as an error. The cause has already gone into the bridge's captured
    // Python output.
    if (!bridge->write(sent)) {
        logger->error(QStringLiteral("Equipment Instruction(s) - Write failed: %1").arg(sent));
        return false;
    }
    logger->info(QStringLiteral("Equipment Instruction(s) - Write: %1").arg(sent));
    return true;
}

QString TestEquipment::command(const QString& instruction)
{
    QString answer;
    send(instruction, &answer);
    return answer;
}

// The parts go out as one instruction joined by ';', so a sequence is a single write, or a single
// query if any part holds '?'.
bool TestEquipment::sendSequence(const QStringList& parts)
{
    QString answer;
    return send(parts.join(commandSeparatorStr), &answer);
}

QString TestEquipment::formatCurrentVoltageCommand(const QString& pattern, const QString& value)
{
    // The pattern must contain "<value>". For example, "VOLTage <value>" with "3.5" gives "VOLTage
    // 3.5". A bad request is logged and yields an empty part.
    if (pattern.isEmpty() || value.isEmpty() || !pattern.contains(valueStr)) {
        logger->warning(QStringLiteral("Equipment, Invalid command transformation request (%1)").arg(pattern));
        return QString();
    }
    return QString(pattern).replace(valueStr, value);
}

bool TestEquipment::setup()
{
    if (!isInitialized())
        return false;
    // Without the flag, this joins to "INSTrument:SELect OUTPut1;VOLTage 4;CURRent
    // 3;INSTrument:SELect OUTPut2;VOLTage 3.5;CURRent 2.5;OUTPut on". The limits of each channel
    // are set before the outputs are switched on.
    return sendSequence({
        keithley ? commandKeithley2231ASelectChannel1 : commandAgilentE364xAInstrumentSelectOutput1,
        formatCurrentVoltageCommand(commandSetVoltage, channel1Voltage),
        formatCurrentVoltageCommand(commandSetCurrentMAmp, channel1Current),
        keithley ? commandKeithley2231ASelectChannel2 : commandAgilentE364xAInstrumentSelectOutput2,
        formatCurrentVoltageCommand(commandSetVoltage, channel2Voltage),
        formatCurrentVoltageCommand(commandSetCurrentMAmp, channel2Current),
        commandOutputAllOn,
    });
}

bool TestEquipment::shutdown()
{
    if (!isInitialized())
        return false;
    logger->info(QStringLiteral("Shutdown equipment"));
    // Both channel voltages are set to 0, but the outputs stay on; closeOutput is the call that
    // switches them off.
    return sendSequence({
        keithley ? commandKeithley2231ASelectChannel1 : commandAgilentE364xAInstrumentSelectOutput1,
        formatCurrentVoltageCommand(commandSetVoltage, noVoltage),
        keithley ? commandKeithley2231ASelectChannel2 : commandAgilentE364xAInstrumentSelectOutput2,
        formatCurrentVoltageCommand(commandSetVoltage, noVoltage),
    });
}

bool TestEquipment::closeOutput()
{
    if (!isInitialized())
        return false;
    QString answer;
    // The answer is ignored; it stays empty, because this instruction is written, not queried.
    return send(commandOutputAllOff, &answer);
}

QStringList TestEquipment::getCommands() const
{
    if (!isInitialized())
        return {};
    // The command list follows the instrument found by getIdentification; before that call, the
    // second list is the default.
    return CommandsCommon + (keithley ? CommandsKeithley2231A : CommandsAgilentE364xA);
}
