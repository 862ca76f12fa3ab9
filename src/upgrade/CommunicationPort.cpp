/*
 * Drives one serial line through identification and, when needed, a firmware upgrade. open sends a
 * firmware information request; its answer moves the state from Identifying to FirmwareReceived
 * and is checked against image files under the firmware folder. The line then connects, offers an
 * upgrade or closes. connected asks for board information, whose answer moves the state to
 * Connected. Time-outs, refusals and unreadable replies close the line and tell the listener.
 * connectionAttempt counts opens, so code resuming after a modal dialog can tell whether the line
 * it asked about is still the current one.
 */
#include "CommunicationPort.h"

#include "BoardInformationCommand.h"
#include "CommunicationStack.h"
#include "FirmwareInformationCommand.h"
#include "FirmwareUpgradeManager.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QMessageBox>
#include <QMetaEnum>

#include <sstream>

namespace Communication {

// When true, any identified firmware is accepted without the compatibility check.
bool Port::skipFwValidation = false;

namespace {

const char* const firmwareFolder = "firmware";
const char* const imageExtensions[] = {"cyacd2", "hex"};

// A firmware image's own name (folders aside) without its extension, which names the board
// type and the version it holds: "KEY-2_12_2". Empty for a file of another kind.
QString imageName(const QString& path)
{
    // Example: "firmware/x/KEY-2_12_2.HEX" gives "KEY-2_12_2", because extensions match
    // case-insensitively; a name without a dot gives an empty string.
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf('.');
    if (dot < 0)
        return QString();
    const QStringRef extension = name.midRef(dot + 1);
    for (const char* known : imageExtensions)
        if (extension.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return name.left(dot);
    return QString();
}

QMessageBox::StandardButton askUser(QMessageBox::Icon icon, const QString& title, const QString& text,
                                    QMessageBox::StandardButtons buttons)
{
    // Versions and keys come from the board: shown as they are, never interpreted as markup.
    QMessageBox box(icon, title, text, buttons);
    box.setTextFormat(Qt::PlainText);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString statusText(ResponseStatus status)
{
    std::ostringstream text;
    // Renders the status through its stream operator.
    text << status;
    return QString::fromStdString(text.str());
}

} // namespace

Port::Port()
    : stack(std::make_unique<Stack>())
    , boardInformation(std::make_unique<QueryCmd::BoardInformation>(stack.get()))
    , firmwareInformation(std::make_unique<QueryCmd::FirmwareInformation>(stack.get()))
{
    connect(boardInformation.get(), &QueryCmd::BoardInformation::dataReady, this, &Port::rxBoardInformation);
    connect(boardInformation.get(), &QueryCmd::BoardInformation::requestTimeout, this, &Port::connectionTimeout);
    connect(firmwareInformation.get(), &QueryCmd::FirmwareInformation::dataReady, this, &Port::rxFirmwareInformation);
    connect(firmwareInformation.get(), &QueryCmd::FirmwareInformation::requestTimeout, this, &Port::connectionTimeout);
    // A lost device closes the line just as an explicit disconnect does.
    connect(stack.get(), &Stack::deviceDisconnected, this, &Port::disconnect);
    // Identification must end, one way or the other: a refusal or a garbled answer ends it as
    // a time-out does.
    connect(firmwareInformation.get(), &QueryCmd::FirmwareInformation::requestError, this,
            &Port::identificationRefused);
    connect(firmwareInformation.get(), &QueryCmd::FirmwareInformation::malformedReply, this,
            &Port::identificationMalformed);
    connect(boardInformation.get(), &QueryCmd::BoardInformation::requestError, this, &Port::identificationRefused);
}

Port::~Port()
{
    // The handlers and the upgrade go before the stack they are built on.
    upgradeManager.reset();
    firmwareInformation.reset();
    boardInformation.reset();
    stack.reset();
}

bool Port::connectTo(const QSerialPortInfo& info, ICommandListener<State>* newListener)
{
    return connectTo(info.portName(), newListener);
}

bool Port::connectTo(const QString& name, ICommandListener<State>* newListener)
{
    // The name is kept even when opening fails; the listener is replaced only on success and only
    // by a non-null one.
    portName = name;
    if (!open())
        return false;
    if (newListener)
        listener = newListener;
    return true;
}

bool Port::open()
{
    // Each open starts a new attempt, which rxFirmwareInformation compares against to tell whether
    // a dialog's answer still concerns this line.
    ++connectionAttempt;
    setConnectionStatus(Identifying);
    // A failed open emits Identifying and then Disconnected.
    if (!stack->connectTo(portName)) {
        closeLine();
        return false;
    }
    firmwareInformation->request();
    return true;
}

bool Port::disconnect()
{
    closeLine();
    return true;
}

void Port::closeLine()
{
    // What was asked on this line is not answered on it any more: neither a late reply nor a
    // time-out of this connection may act on the next one.
    firmwareInformation->cancel();
    boardInformation->cancel();
    stack->disconnect();
    setConnectionStatus(Disconnected);
}

QString Port::name() const
{
    // Empty until identification completes, and again after any close.
    return state == Connected ? portName : QString();
}

void Port::rxFirmwareInformation(Board::FirmwareInfo info)
{
    if (state == Disconnected)
        return; // a late answer on a line that is closed by now
    firmwareInfo = info;
    // From here the state is FirmwareReceived, including while any dialog below is open.
    incrementConnectionStatus();
    const QStringList files = getFirmwareVersionStringList();
    // official records whether an image named exactly after this board type and version exists.
    firmwareInfo.official = validateCompatibility(firmwareInfo, files);
    if (skipFwValidation || firmwareInfo.official) {
        connected();
        return;
    }

    // The dialogs run a nested event loop, during which the line may be closed or reopened; the
    // saved attempt number detects that.
    const unsigned attempt = connectionAttempt;
    const QString corresponding = findCorrespondingFwFromList(firmwareInfo, files);
    if (corresponding.isEmpty()) {
        askUser(QMessageBox::Warning, QStringLiteral("Error"),
                QStringLiteral("The detected firmware is not supported by this application. Please verify the proper "
                               "device is connected."),
                QMessageBox::Ok);
        // While the warning was open the line may have been closed or reopened; only the same,
        // still-open attempt is closed here.
        if (attempt == connectionAttempt && state != Disconnected)
            closeLine();
        return;
    }

    // Example: a KEY board at 2.10.0 with image KEY-2_12_2.cyacd2 shows "KEY 2.10.0" and "KEY
    // 2.12.2.cyacd2".
    const QString prompt = QStringLiteral("The detected firmware is incompatible with this application.\n"
                                          "Current firmware:        ")
                           + boardTypeKey(firmwareInfo.boardType) + " " + firmwareInfo.bspVersion
                           + "\nCompatible firmware: " + showPrettyFwVersion(corresponding)
                           + "\n\nDo you wish to update the firmware?";
    const auto answer = askUser(QMessageBox::Warning, QStringLiteral("Warning"), prompt,
                                QMessageBox::Yes | QMessageBox::Ignore | QMessageBox::Cancel);
    // The board may have gone while the box was open: its answer then concerns nothing.
    if (attempt != connectionAttempt || state == Disconnected)
        return;
    // Yes upgrades, Ignore accepts the firmware as it is, and any other answer closes the line.
    if (answer == QMessageBox::Yes)
        doUpgrade(corresponding);
    else if (answer == QMessageBox::Ignore)
        connected();
    else
        closeLine();
}

void Port::connected()
{
    // Board information is requested only now, and its answer completes the connection, so the
    // listener hears of success while the state is still FirmwareReceived.
    boardInformation->request();
    emit firmwareInformationReceived(firmwareInfo);
    if (listener)
        listener->onSuccess(state);
}

void Port::rxBoardInformation(Board::Meta info)
{
    // Stored whatever the state; the state only advances from the two identification steps.
    boardMeta = info;
    incrementConnectionStatus();
}

void Port::doUpgrade(const QString& file)
{
    // A new upgrade replaces any earlier manager; on completion the line is reopened so the board
    // is identified again with its new firmware.
    upgradeManager = std::make_unique<FirmwareUpgradeManager>(stack.get(), file);
    connect(upgradeManager.get(), &FirmwareUpgradeManager::upgradeComplete, this, &Port::reconnect);
    upgradeManager->start();
}

void Port::reconnect()
{
    // Closing first cancels pending queries, so their replies cannot act on the new connection.
    closeLine();
    open();
}

void Port::connectionTimeout()
{
    // Both identification requests count: a board that never describes itself is not usable.
    if (state != Identifying && state != FirmwareReceived)
        return;
    failIdentification(&ICommandListener<State>::onTimeOut,
                       QStringLiteral("Failed to connect to the serial port. The device didn't respond to the "
                                      "identification request. Please select the DevKit's communication port."));
}

void Port::identificationRefused(ResponseStatus status)
{
    if (state != Identifying && state != FirmwareReceived)
        return;
    failIdentification(&ICommandListener<State>::onFailure,
                       QStringLiteral("Failed to connect to the serial port. The device refused the identification "
                                      "request (%1). Please select the DevKit's communication port.")
                           .arg(statusText(status)));
}

void Port::identificationMalformed()
{
    // Only the firmware query reports malformed replies, and it is pending only while Identifying.
    if (state != Identifying)
        return;
    failIdentification(&ICommandListener<State>::onFailure,
                       QStringLiteral("Failed to connect to the serial port. The device's answer to the "
                                      "identification request could not be read. Please select the DevKit's "
                                      "communication port."));
}

void Port::failIdentification(void (ICommandListener<State>::*report)(), const QString& message)
{
    // The line is closed first so that replies arriving while the message box is open are ignored,
    // and the listener learns of the failure before the user dismisses the box.
    closeLine();
    if (listener)
        (listener->*report)();
    askUser(QMessageBox::Warning, QString(), message, QMessageBox::Ok);
}

void Port::setConnectionStatus(State newState)
{
    // Every transition is emitted, even when the state does not change.
    state = newState;
    emit connectionStatus(state);
}

void Port::incrementConnectionStatus()
{
    // Only advances: from Connected or Disconnected nothing happens, so a late or duplicate answer
    // cannot skip a step.
    if (state == Identifying)
        setConnectionStatus(FirmwareReceived);
    else if (state == FirmwareReceived)
        setConnectionStatus(Connected);
}

QStringList Port::getFirmwareVersionStringList()
{
    // The relative folder resolves against the current working directory; .cyacd2 images come
    // before .hex ones.
    const QString folder = QString::fromLatin1(firmwareFolder);
    return getFirmwareVersionStringListByFilter(folder, QStringLiteral("*.cyacd2"))
           + getFirmwareVersionStringListByFilter(folder, QStringLiteral("*.hex"));
}

QStringList Port::getFirmwareVersionStringListByFilter(const QString& folder, const QString& filter)
{
    QStringList files;
    // Subfolders are searched too.
    QDirIterator walk(folder, QStringList{filter}, QDir::Files, QDirIterator::Subdirectories);
    while (walk.hasNext())
        files << walk.next();
    return files;
}

QString Port::boardTypeKey(BoardSupportType type)
{
    // A board type with no key name yields an empty string.
    return QString::fromLatin1(QMetaEnum::fromType<QBspList>().valueToKey(int(type)));
}

bool Port::validateCompatibility(const Board::FirmwareInfo& info, const QStringList& files)
{
    const QString key = boardTypeKey(info.boardType);
    QString version = info.bspVersion;
    // Example: KEY at 2.12.2 expects an image named KEY-2_12_2, in any subfolder and with either
    // extension.
    version.replace('.', '_');
    // A board type of no known name has no image of its own, and a board that reports no
    // version runs none of them.
    if (key.isEmpty() || version.isEmpty())
        return false;
    const QString expected = key + "-" + version;
    for (const QString& file : files)
        if (imageName(file) == expected)
            return true;
    return false;
}

QString Port::findCorrespondingFwFromList(const Board::FirmwareInfo& info, const QStringList& files)
{
    const QString key = boardTypeKey(info.boardType);
    if (key.isEmpty())
        return QString();
    // The key up to its dash: a key that begins another board's key does not pick that image.
    const QString prefix = key + "-";
    for (const QString& file : files) {
        const QString name = imageName(file);
        // The first match in list order wins; a bare "KEY-" with nothing after the dash is never
        // picked.
        if (name.size() > prefix.size() && name.startsWith(prefix))
            return file;
    }
    return QString();
}

QString Port::showPrettyFwVersion(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const int dash = name.indexOf('-');
    // Example: "KEY-2_12_2.cyacd2" becomes "KEY 2.12.2.cyacd2"; a name without a dash is shown
    // twice, separated by a space.
    if (dash < 0)
        return name + " " + name;
    QString version = name.mid(dash + 1);
    version.replace('_', '.');
    return name.left(dash) + " " + version;
}

} // namespace Communication
