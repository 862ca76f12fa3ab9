// The device factory on the simulated board's stack: what it builds per slot, what it sends,
// how it wires the board-wide controllers, and what is left after a failure or after its tabs
// are gone.
#include "BoardLink.h"
#include "CmdNames.h"
#include "LiveObjects.h"
#include "ModalAnswerer.h"
#include "SlotRequests.h"
#include "basic/BasicTab.h"
#include "factory/DeviceFactory.h"
#include "playback/PlaybackController.h"
#include "registers/RegistersView.h"
#include "tabs/FunctionTabs.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <stdexcept>

namespace {

Board::Meta boardWith(const QVector<Device::Meta>& devices)
{
    Board::Meta board;
    board.devices = devices;
    return board;
}

// Slots A and C hold chips, B is empty.
const QVector<Device::Meta> slotsAandC{{true, 0x4114, 0}, {false, 0x4114, 1}, {true, 0x31, 2}};

} // namespace

class TestDeviceFactory : public QObject
{
    Q_OBJECT

    std::unique_ptr<SimulatedBoard> board;
    std::unique_ptr<Communication::Stack> stack;

    QList<SlotRequest> requestsAfter(int count)
    {
        board->waitFrames(count);
        QTest::qWait(200); // nothing more may follow
        return slotRequestsOf(board->frames());
    }

private slots:
    void init() { QVERIFY(openBoardLink(board, stack)); }
    void cleanup() { closeBoardLink(board, stack); }

    void buildsEveryEnabledSlot()
    {
        DeviceFactory factory(*stack, boardWith(slotsAandC));
        QCOMPARE(factory.connectionCount, 4u);
        QCOMPARE(factory.getDeviceVector().size(), 3);
        QVERIFY(factory.getBasicTabs(slotsAandC[0]) && factory.getRegisterTabs(slotsAandC[0]));
        QVERIFY(!factory.getBasicTabs(slotsAandC[1]) && !factory.getRegisterTabs(slotsAandC[1]));
        QVERIFY(factory.getBasicTabs(slotsAandC[2]) && factory.getRegisterTabs(slotsAandC[2]));
        // The slot index is the key, not the chip.
        QCOMPARE(factory.getBasicTabs({true, 0x6A, 2}), factory.getBasicTabs(slotsAandC[2]));
        // Each Registers tab reads its chip once; the Basic tabs wait for the panel to ask.
        QCOMPARE(requestsAfter(2), (QList<SlotRequest>{{CMD_READ_REGISTER, 0}, {CMD_READ_REGISTER, 2}}));
        // Nobody took the tabs over: they are the test's to delete.
        for (const Device::Meta& device : slotsAandC) {
            delete factory.getBasicTabs(device);
            delete factory.getRegisterTabs(device);
        }
    }

    void aBoardWithoutChips()
    {
        DeviceFactory factory(*stack, boardWith({{false, 0x4114, 0}, {false, 0, 1}}));
        QCOMPARE(factory.connectionCount, 0u);
        QVERIFY(!factory.getBasicTabs({true, 0x4114, 0}));
        QTest::qWait(300);
        QVERIFY(board->frames().isEmpty());
    }

    void anUnknownChipLeavesNothing()
    {
        ModalAnswerer user;
        const auto build = [this] {
            try {
                DeviceFactory factory(*stack, boardWith({{true, 0x4114, 0}, {true, 0x4114, 1}, {true, 7, 2}}));
            } catch (const std::invalid_argument& error) {
                return QString(error.what());
            }
            return QString();
        };
        QCOMPARE(build(), QString("Invalid Chip ID"));
        QCOMPARE(user.boxes().size(), 1);
        QCOMPARE(user.boxes()[0].icon, QMessageBox::Critical);
        QCOMPARE(user.boxes()[0].title, QString("Error"));
        QCOMPARE(user.boxes()[0].text, QString("An invalid chip ID was detected. Please verify connection to the IC."));
        QCOMPARE(user.boxes()[0].buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});

        // The tabs of the two good slots went with the controllers. (Counted on a second run:
        // the first box and the first write leave shared objects of Qt's behind.)
        LiveObjects live;
        const LiveObjects::Census before = live.census();
        QCOMPARE(build(), QString("Invalid Chip ID"));
        const QStringList leftOver = LiveObjects::difference(before, live.census());
        QVERIFY2(leftOver.isEmpty(), qPrintable(leftOver.join(", ")));
    }

    void aSlotReportedTwiceIsBuiltOnce()
    {
        const auto build = [this] {
            DeviceFactory factory(*stack, boardWith({{true, 0x4114, 0}, {true, 0x31, 0}}));
            QCOMPARE(factory.connectionCount, 2u);
            Tabs::FunctionTabs page(factory, {true, 0x4114, 0});
        };
        build();
        // Counted on a second run: the serial line makes its write notifier on the first write.
        LiveObjects live;
        const LiveObjects::Census before = live.census();
        build();
        const QStringList leftOver = LiveObjects::difference(before, live.census());
        QVERIFY2(leftOver.isEmpty(), qPrintable(leftOver.join(", ")));
    }

    void memoryLoadReloadsEveryBasicTab()
    {
        DeviceFactory factory(*stack, boardWith(slotsAandC));
        Tabs::FunctionTabs pageA(factory, slotsAandC[0]);
        Tabs::FunctionTabs pageC(factory, slotsAandC[2]);
        board->waitFrames(2);
        QVERIFY(board->clearFrames());
        // Whatever slots the load names.
        factory.getConfigMemoryBoxController().loadConfig(QByteArray(1, 0));
        QCOMPARE(requestsAfter(7), (QList<SlotRequest>{{CMD_LOAD_CONFIG, -1},
                                                   {CMD_GET_WAVEFORM_CONFIG, 0}, {CMD_GET_TRIGGER, 0},
                                                   {CMD_GET_SENSING_CONFIG, 0},
                                                   {CMD_GET_WAVEFORM_CONFIG, 2}, {CMD_GET_TRIGGER, 2},
                                                   {CMD_GET_SENSING_CONFIG, 2}}));
    }

    void syncReachesEveryPlaybackController()
    {
        DeviceFactory factory(*stack, boardWith(slotsAandC));
        Tabs::FunctionTabs pageA(factory, slotsAandC[0]);
        Tabs::FunctionTabs pageC(factory, slotsAandC[2]);
        auto* basicC = factory.getBasicTabs(slotsAandC[2]);
        SyncController& sync = factory.getSyncBoxController();
        QSignalSpy activated(&sync, &SyncController::activateSync);
        sync.enableSync(true, QByteArray::fromHex("0002"));
        // The follower's tab is locked while the leader plays for both.
        QVERIFY(!basicC->isEnabled());
        QVERIFY(factory.getBasicTabs(slotsAandC[0])->isEnabled());
        sync.enableSync(false, QByteArray::fromHex("0002"));
        QVERIFY(basicC->isEnabled());

        // A stored waveform's sync flag reaches the sync button's controller.
        QVERIFY(board->setReply(CMD_GET_WAVEFORM_CONFIG, 0,
                                QByteArray::fromHex("00000001" "0014") + "PlaybackController-0" + QByteArray::fromHex("0007")
                                    + "default" + QByteArray::fromHex("01" "01" "00" "01" "0000" "1770" "445C" "00000001"
                                                                      "00000008" "0064")));
        factory.getBasicTabs(slotsAandC[0])->loadConfig();
        QTRY_COMPARE(activated.count(), 1);
        QCOMPARE(activated[0][0].toBool(), true);
    }

    // After a disconnection the factory outlives the panel that showed its tabs: nothing it
    // still does may reach them, and its slots answer as they do with their tabs.
    void theFactoryOutlivesItsTabs()
    {
        DeviceFactory factory(*stack, boardWith(slotsAandC));
        auto pageA = std::make_unique<Tabs::FunctionTabs>(factory, slotsAandC[0]);
        auto pageC = std::make_unique<Tabs::FunctionTabs>(factory, slotsAandC[2]);
        QPointer<Tabs::Basic> basicA = factory.getBasicTabs(slotsAandC[0]);
        QPointer<Tabs::RegistersView> registersA = factory.getRegisterTabs(slotsAandC[0]);
        pageA.reset();
        pageC.reset();
        QVERIFY(!basicA && !registersA);
        for (const Device::Meta& device : slotsAandC)
            QVERIFY(!factory.getBasicTabs(device) && !factory.getRegisterTabs(device));

        board->waitFrames(2);
        QVERIFY(board->clearFrames());
        factory.getConfigMemoryBoxController().resetConfig(QByteArray::fromHex("0002"));
        factory.getSyncBoxController().enableSync(true, QByteArray::fromHex("0002"));
        factory.getSyncBoxController().enableSync(false, QByteArray::fromHex("0002"));
        QCOMPARE(requestsAfter(11), (QList<SlotRequest>{{CMD_RESET_CONFIG, -1}, {CMD_LOAD_CONFIG, -1},
                                                    {CMD_GET_WAVEFORM_CONFIG, 0}, {CMD_GET_TRIGGER, 0},
                                                    {CMD_GET_SENSING_CONFIG, 0}, {CMD_GET_WAVEFORM_CONFIG, 2},
                                                    {CMD_GET_TRIGGER, 2}, {CMD_GET_SENSING_CONFIG, 2},
                                                    {CMD_ENABLE_SYNC, -1}, {CMD_ENABLE_SYNC, -1},
                                                    {CMD_SET_WAVEFORM, 2}}));
    }
};

QTEST_MAIN(TestDeviceFactory)
#include "tst_devicefactory.moc"
