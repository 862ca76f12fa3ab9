// One slot's page of the right panel: named after the slot's label, the slot's Basic and
// Registers tabs in this order, and owning them.
#include "StackRecorder.h"
#include "basic/BasicTab.h"
#include "factory/DeviceFactory.h"
#include "registers/RegistersView.h"
#include "tabs/FunctionTabs.h"

#include <QPointer>
#include <QTabBar>
#include <QtTest>

#include <memory>

// One recorder serves every test; each test builds its own DeviceFactory on its stack.
class TestFunctionTabs : public QObject
{
    Q_OBJECT

    StackRecorder recorder;

private slots:
    void initTestCase() { QVERIFY(recorder.isReady()); }

    void lettersAndTabs_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("name");
        // Slot numbers 0 to 25 are named by the letters A to Z.
        QTest::newRow("A") << 0 << "A";
        QTest::newRow("C") << 2 << "C";
        QTest::newRow("D") << 3 << "D";
        QTest::newRow("Z") << 25 << "Z";
        // Past "Z" a slot goes by its number.
        QTest::newRow("26") << 26 << "26";
        QTest::newRow("255") << 255 << "255";
    }
    void lettersAndTabs()
    {
        QFETCH(int, slot);
        QFETCH(QString, name);
        // Chip id 0x4114 for every row; only the slot number varies.
        const Device::Meta device{true, 0x4114, uint8_t(slot)};
        Board::Meta board;
        board.devices = {device};
        DeviceFactory factory(recorder.stack, board);
        Tabs::FunctionTabs page(factory, device);
        QCOMPARE(page.getName(), name);
        QCOMPARE(page.objectName(), QString("FunctionTabsHolder"));
        auto* tabs = page.findChild<QTabWidget*>("FunctionTabs");
        QVERIFY(tabs);
        QCOMPARE(tabs->tabBar()->objectName(), QString("FunctionTabsBar"));
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(0), QString("Basic"));
        QCOMPARE(tabs->tabText(1), QString("Registers"));
        // The tabs are the factory's own widgets, compared by pointer.
        QCOMPARE(tabs->widget(0), static_cast<QWidget*>(factory.getBasicTabs(device)));
        QCOMPARE(tabs->widget(1), static_cast<QWidget*>(factory.getRegisterTabs(device)));
        // The Basic tab is the one shown first.
        QCOMPARE(tabs->currentIndex(), 0);
    }

    void thePageOwnsItsTabs()
    {
        const Device::Meta device{true, 0x31, 1};
        Board::Meta board;
        board.devices = {device};
        DeviceFactory factory(recorder.stack, board);
        auto page = std::make_unique<Tabs::FunctionTabs>(factory, device);
        // QPointer becomes null when its widget is deleted, so the check below proves the page
        // deleted both tabs.
        QPointer<QWidget> basic = factory.getBasicTabs(device);
        QPointer<QWidget> registers = factory.getRegisterTabs(device);
        page.reset();
        QVERIFY(!basic && !registers);
    }

    void aSlotWithoutTabsGivesAnEmptyPage()
    {
        Board::Meta board;
        // The board lists slot 0 with false as its first field.
        board.devices = {{false, 0x4114, 0}};
        DeviceFactory factory(recorder.stack, board);
        // The page is asked for that slot with true, and the factory still gives no tabs for it.
        Tabs::FunctionTabs page(factory, {true, 0x4114, 0});
        QCOMPARE(page.findChild<QTabWidget*>("FunctionTabs")->count(), 0);
    }
};

QTEST_MAIN(TestFunctionTabs)
#include "tst_functiontabs.moc"
