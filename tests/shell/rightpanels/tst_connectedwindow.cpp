// The connected window of every board type the simulated board can be, with IC status boxes
// raised, in the program's style sheet and fonts: each shows its tiles. With DEVKIT_SHOTS_DIR
// set, each window is also saved there as a PNG for a person to look at (run under Xvfb with a
// 1366x700 screen).
#include "CmdNames.h"
#include "ProgramLook.h"
#include "WindowOnBoard.h"
#include "basic/BasicTab.h"
#include "trigger/TriggerWidget.h"

#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>

using Slot = WindowOnBoard::Slot;

Q_DECLARE_METATYPE(QList<Slot>)

namespace {

QString shotsFolder()
{
    return qEnvironmentVariable("DEVKIT_SHOTS_DIR");
}

QGroupBox* groupTitled(const QWidget& parent, const QString& title)
{
    for (QGroupBox* box : parent.findChildren<QGroupBox*>())
        if (box->title() == title)
            return box;
    return nullptr;
}

} // namespace

class TestConnectedWindow : public QObject
{
    Q_OBJECT

private slots:
    void showsItsBoard_data()
    {
        QTest::addColumn<int>("boardType");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<Slot>>("chips");
        QTest::addColumn<QByteArray>("statusEvents");
        const QList<Slot> fourKits{{true, 0x4114}, {true, 0x4114}, {true, 0x4114}, {true, 0x4114}};
        const QList<Slot> twoQvr2280{{true, 0x6A}, {true, 0x6A}};
        const QList<Slot> fourQvr7350{{true, 0x31}, {true, 0x31}, {false, 0}, {true, 0x30}};
        const QList<Slot> oneQvr4120{{true, 0x4114}};
        // Records of code, slot, raised: over-temperature and others on several slots.
        const QByteArray three = QByteArray::fromHex("030101" "050001" "080201");
        const QByteArray one = QByteArray::fromHex("030001");
        for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 17, 18, 19, 23})
            QTest::addRow("type %d", type) << type << 1 << (type == 1 ? fourQvr7350 : fourKits) << three;
        QTest::newRow("type 20") << 20 << 1 << twoQvr2280 << three;
        QTest::newRow("type 21") << 21 << 1 << oneQvr4120 << one;
        QTest::newRow("type 22") << 22 << 1 << twoQvr2280 << one;
        QTest::newRow("type 24") << 24 << 1 << fourQvr7350 << three;
        QTest::newRow("type 8, Storage") << 8 << 4 << fourKits << one;
        QTest::newRow("type 8, slots A and C") << 8 << 1
                                              << QList<Slot>{{true, 0x4114}, {false, 0}, {true, 0x0D}, {false, 0}}
                                              << three;
    }
    void showsItsBoard()
    {
        QFETCH(int, boardType);
        QFETCH(int, mode);
        QFETCH(QList<Slot>, chips);
        QFETCH(QByteArray, statusEvents);
        WindowOnBoard fixture({"--board-type", QString::number(boardType)});
        QVERIFY(fixture.isReady());
        QVERIFY(dressLikeTheProgram(*fixture.runtime));
        QVERIFY(fixture.setSlots(chips));
        QVERIFY(fixture.setMode(mode));
        QVERIFY(fixture.connectBoard());
        QVERIFY(fixture.board->sendEvent(CMD_IC_STATUS_EVENT, statusEvents));
        const int boxes = statusEvents.size() / 3;
        QVERIFY(WindowOnBoard::waitFor([&] {
            int shown = 0;
            for (const char* name : {"StatusErrorGroupBox", "StatusWarningGroupBox"})
                for (QWidget* box : fixture.window->findChildren<QWidget*>(name))
                    shown += box->isVisible();
            return shown == boxes;
        }));

        if (!shotsFolder().isEmpty()) {
            QTest::qWait(300); // the window manager maximises in its own time
            QDir().mkpath(shotsFolder());
            QString name = QTest::currentDataTag();
            name.replace(' ', '-').remove(',');
            QVERIFY(fixture.window->grab().save(shotsFolder() + "/connected-" + name + ".png"));
            // The same board synchronised, its first slot's registers in view.
            auto* sync = fixture.window->findChild<QPushButton*>("SyncButton");
            auto* channels = fixture.window->findChild<QTabWidget*>("ChannelTabs");
            auto* slotTabs = channels ? channels->currentWidget()->findChild<QTabWidget*>("FunctionTabs") : nullptr;
            if (sync && sync->isEnabled() && slotTabs) {
                sync->click();
                slotTabs->setCurrentIndex(1);
                QTest::qWait(100);
                QVERIFY(fixture.window->grab().save(shotsFolder() + "/connected-" + name + "-synced-registers.png"));
            }
        }

        // Whatever the board type, a Haptic board shows one tile per slot.
        QCOMPARE(fixture.window->findChildren<QWidget*>("PresentationWidget").size(), mode == 1 ? chips.size() : 0);
        const QSize needed = fixture.window->centralWidget()->minimumSizeHint();
        // Reported, not judged: the tabs' own content decides it.
        qInfo("the window's content needs %d x %d", needed.width(), needed.height());
    }

    // The Basic tab of every chip type in the window at its connected size, the size a maximised
    // window has on the smallest screen: its panels keep their room and the sensing panel can be
    // scrolled to whole.
    void basicTabFitsTheConnectedSize_data()
    {
        QTest::addColumn<int>("boardType");
        QTest::addColumn<int>("chipId");
        QTest::newRow("QVR4120") << 8 << 0x4114;
        QTest::newRow("QVR7350") << 1 << 0x31;
        QTest::newRow("QVR2280") << 20 << 0x6A;
    }
    void basicTabFitsTheConnectedSize()
    {
        QFETCH(int, boardType);
        QFETCH(int, chipId);
        WindowOnBoard fixture({"--board-type", QString::number(boardType)});
        QVERIFY(fixture.isReady());
        QVERIFY(dressLikeTheProgram(*fixture.runtime));
        QVERIFY(fixture.setSlots({{true, chipId}, {true, chipId}}));
        QVERIFY(fixture.setMode(1));
        QVERIFY(fixture.connectBoard());
        Tabs::Basic* tab = nullptr;
        QVERIFY(WindowOnBoard::waitFor([&] {
            for (Tabs::Basic* shown : fixture.window->findChildren<Tabs::Basic*>())
                if (shown->isVisible())
                    tab = shown;
            return tab != nullptr && tab->hasContent();
        }));
        fixture.window->showNormal();
        fixture.window->resize(1366, 700);
        QGroupBox* button = groupTitled(*tab, "Button");
        QVERIFY(button);
        auto* area = tab->findChild<QScrollArea*>("ScrollArea");
        QVERIFY(area);
        // Laid out at the new size, the sensing panel placed and shown, the page fitted to the
        // viewport a scroll bar leaves it.
        WindowOnBoard::waitFor([&] {
            return fixture.window->size() == QSize(1366, 700) && button->isVisible()
                   && button->height() >= button->minimumSizeHint().height()
                   && area->widget()->width() <= area->viewport()->width();
        });
        QCOMPARE(fixture.window->size(), QSize(1366, 700));
        QVERIFY(button->height() >= button->minimumSizeHint().height());

        auto* trigger = tab->findChild<TriggerWidget*>();
        QVERIFY(trigger);
        const QStringList overlapping = overlaps(*trigger);
        QVERIFY2(overlapping.isEmpty(), qPrintable(overlapping.join("; ")));
        // Everything the tab holds is in reach across: it scrolls only up and down.
        QVERIFY2(area->widget()->width() <= area->viewport()->width(),
                 qPrintable(QString("the tab needs %1 px across, has %2").arg(area->widget()->width()).arg(area->viewport()->width())));
        const auto placed = [&] { return QRect(button->mapTo(area->viewport(), QPoint(0, 0)), button->size()); };
        const bool inView = WindowOnBoard::waitFor([&] {
            area->ensureWidgetVisible(button, 0, 0);
            return area->viewport()->rect().contains(placed());
        });
        QVERIFY2(inView, "the Button box cannot be scrolled into view whole");
        if (!shotsFolder().isEmpty()) {
            QDir().mkpath(shotsFolder());
            QVERIFY(fixture.window->grab().save(shotsFolder() + "/connected-basic-" + QTest::currentDataTag() + "-scrolled.png"));
        }
    }
};

QTEST_MAIN(TestConnectedWindow)
#include "tst_connectedwindow.moc"
