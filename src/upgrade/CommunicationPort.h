#pragma once

#include "BoardSupportType.h"
#include "ICommandListener.h"
#include "ResponseStatus.h"

#include <QObject>
#include <QSerialPortInfo>
#include <QString>
#include <QStringList>

#include <memory>

#include "BoardMeta.h"
#include "FirmwareInfo.h"

class FirmwareUpgradeManager;

namespace QueryCmd {
class BoardInformation;
class FirmwareInformation;
} // namespace QueryCmd

namespace Communication {

class Stack;

// One connection to one board: opens the line, identifies the board, checks its firmware
// against the "firmware" folder (offering an upgrade on a mismatch) and keeps what the board
// reported for the rest of the program.
class Port : public QObject
{
    Q_OBJECT

public:
    // Held in an int: a value outside the four (from a caller or a queued signal) is defined and
    // simply matches none of them.
    enum State : int { Disconnected = 0, Identifying = 1, FirmwareReceived = 2, Connected = 3 };
    Q_ENUM(State)

    // The board types under their key texts, which name the firmware image files.
    enum class QBspList : uint32_t {
        BOARD_PCB_064 = ::BOARD_PCB_064,
        BOARD_PCB_069_DEVKIT = ::BOARD_PCB_069_DEVKIT,
        BOARD_PCB_071 = ::BOARD_PCB_071,
        BOARD_PCP_074_TestBench = ::BOARD_PCP_074_TestBench,
        QVR4120_BRD_C = ::QVR4120_BRD_C,
        BOARD_PCB_077 = ::BOARD_PCB_077,
        BOARD_PCB_079_DEVKIT = ::BOARD_PCB_079_DEVKIT,
        BOARD_PCB_080_FITNESSTRACKER = ::BOARD_PCB_080_FITNESSTRACKER,
        BOARD_PCB_086_QVR4120_DEVKIT = ::BOARD_PCB_086_QVR4120_DEVKIT,
        BOARD_PCB_087_MANUFACTURING_TEST = ::BOARD_PCB_087_MANUFACTURING_TEST,
        BOARD_PCB_092_HTOL_BT005 = ::BOARD_PCB_092_HTOL_BT005,
        BOARD_PCB_081_HTOL_BT004 = ::BOARD_PCB_081_HTOL_BT004,
        BOARD_PCB_103_FITNESSTRACKER = ::BOARD_PCB_103_FITNESSTRACKER,
        BOARD_PCB_121_QVR4120_DEVKIT = ::BOARD_PCB_121_QVR4120_DEVKIT,
        BOARD_PCB_136_B1_DEVKIT = ::BOARD_PCB_136_B1_DEVKIT,
        BOARD_PCB_160_B1_QVR4120_DEVKIT = ::BOARD_PCB_160_B1_QVR4120_DEVKIT,
        BOARD_PCB_136_B2_DEVKIT = ::BOARD_PCB_136_B2_DEVKIT,
        BOARD_PCB_101_MANUFACTURING_TEST = ::BOARD_PCB_101_MANUFACTURING_TEST,
        BOARD_PCB_187_B1_QVR7350_DEVKIT = ::BOARD_PCB_187_B1_QVR7350_DEVKIT,
        BoardSupportType_Length = ::BoardSupportType_Length,
    };
    Q_ENUM(QBspList)

    // Set at start-up by "SKIP_FW_VALIDATION": every firmware is then accepted.
    static bool skipFwValidation;

    Port();
    ~Port() override;

    bool connectTo(const QSerialPortInfo& info, ICommandListener<State>* listener = nullptr);
    // By port name, for ports Qt does not list (simulated boards).
    bool connectTo(const QString& portName, ICommandListener<State>* listener = nullptr);
    bool disconnect();

    Stack* getCommStack() const { return stack.get(); }
    Board::Meta getBoardInformation() const { return boardMeta; }
    Board::FirmwareInfo getFirmwareInformation() const { return firmwareInfo; }
    State getState() const { return state; }
    // The port's name while a board is connected, else empty.
    QString name() const;
    void disconnectListener() { listener = nullptr; }

    // The firmware images of the "firmware" folder: .cyacd2 files first, then .hex files.
    static QStringList getFirmwareVersionStringList();
    static QStringList getFirmwareVersionStringListByFilter(const QString& folder, const QString& filter);
    // Whether one of the files is the image of the board's type and firmware version: its own
    // name is exactly KEY-VERSION (dots of the version as "_") with a .cyacd2 or .hex extension.
    static bool validateCompatibility(const Board::FirmwareInfo& info, const QStringList& files);
    // The first image of the board's type (its own name begins with KEY-), or an empty string.
    static QString findCorrespondingFwFromList(const Board::FirmwareInfo& info, const QStringList& files);
    // "KEY-2_12_2.hex" shown as "KEY 2.12.2.hex".
    static QString showPrettyFwVersion(const QString& path);
    // The key text of a board type, empty for a type without one.
    static QString boardTypeKey(BoardSupportType type);

signals:
    void connectionStatus(Communication::Port::State state);
    void firmwareInformationReceived(Board::FirmwareInfo info);

private slots:
    void rxFirmwareInformation(Board::FirmwareInfo info);
    void rxBoardInformation(Board::Meta info);
    void connectionTimeout();
    void identificationRefused(ResponseStatus status);
    void identificationMalformed();

private:
    bool open();
    void connected();
    void reconnect();
    void doUpgrade(const QString& file);
    // Ends a failed identification: the line closes, the listener hears of it, the user is told.
    void failIdentification(void (ICommandListener<State>::*report)(), const QString& message);
    void closeLine();
    void setConnectionStatus(State newState);
    void incrementConnectionStatus();

    std::unique_ptr<Stack> stack;
    std::unique_ptr<QueryCmd::BoardInformation> boardInformation;
    std::unique_ptr<QueryCmd::FirmwareInformation> firmwareInformation;
    Board::Meta boardMeta;
    Board::FirmwareInfo firmwareInfo;
    std::unique_ptr<FirmwareUpgradeManager> upgradeManager;
    State state = Disconnected;
    QString portName;
    ICommandListener<State>* listener = nullptr;
    // Counts the line's openings: an answer given in a box that outlived its connection (the
    // board was lost while the box was open) is not acted on.
    unsigned connectionAttempt = 0;
};

} // namespace Communication

