// The program as a user meets it, in-process: the main window with its left menu, driven
// through its widgets against the simulated board over a pseudo-terminal.
#include "ApplicationInfo.h"
#include "CmdNames.h"
#include "FrameBuilder.h"
#include "IcStatus.h"
#include "LeftMenu.h"
#include "ModalAnswerer.h"
#include "RuntimeFolder.h"
#include "SimulatedBoard.h"
#include "mainwindow.h"
#include "portcombobox.h"
#include "startup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest>

#include <ctime>
#include <map>
#include <memory>
#include <random>

using Communication::Port;

namespace {

// The one firmware image that init puts in each test's runtime folder.
// unofficialFirmwareAndTheDialog removes it before starting a board that reports version 9.9.9.
const QString acceptedImage = QStringLiteral("firmware/BOARD_PCB_086_QVR4120_DEVKIT-2_12_2.cyacd2");

// The left menu's widgets, found the way the style sheet finds them: by object name.
struct Menu {
    // Sorts the shared "MenuButton" buttons by their label. About and Exit are matched by text,
    // and any other button becomes `connection`; if there are several others, the last one found
    // wins.
    explicit Menu(MainWindow& window)
    {
        for (auto* button : window.findChildren<QPushButton*>("MenuButton")) {
            if (button->text() == "About")
                about = button;
            else if (button->text() == "Exit")
                exit = button;
            else
                connection = button;
        }
        // findChild gives nullptr when no widget has the name. start() checks only connection,
        // ports, mode and firmware, so kitName, version and modeLabel are not checked there.
        firmware = window.findChild<QPushButton*>("MenuButtonFirmware");
        kitName = window.findChild<QLabel*>("AppTitle");
        version = window.findChild<QLabel*>("LeftMenuLabel");
        modeLabel = window.findChild<QLabel*>("CurrentMode");
        // Both combo boxes share one object name. The port list is the one whose type is
        // PortComboBox, and the other one is taken as the mode selector.
        for (auto* combo : window.findChildren<QComboBox*>("MenuComboBox")) {
            if (qobject_cast<PortComboBox*>(combo))
                ports = combo;
            else
                mode = combo;
        }
    }
    // Searches the whole top-level window, reached through kitName, for widgets with the given
    // object name. It gathers the non-empty label texts of those that are visible. Hidden boxes
    // are skipped, so callers count what a user would see.
    QStringList visibleBoxes(const QString& objectName) const
    {
        QStringList texts;
        for (QWidget* box : kitName->window()->findChildren<QWidget*>(objectName))
            if (box->isVisible())
                for (QLabel* label : box->findChildren<QLabel*>())
                    if (!label->text().isEmpty())
                        texts << label->text();
        return texts;
    }
    // Each pointer stays null when no widget with the looked-up name or text exists.
    QPushButton *about = nullptr, *exit = nullptr, *connection = nullptr, *firmware = nullptr;
    QLabel *kitName = nullptr, *version = nullptr, *modeLabel = nullptr;
    QComboBox *ports = nullptr, *mode = nullptr;
};

// Spins the event loop in 10 ms steps until the condition holds or the deadline passes. It tests
// the condition once more at the end, so a condition that turns true at the deadline still counts.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition() && !deadline.hasExpired())
        QTest::qWait(10);
    return condition();
}

// The text a status box is expected to show: the map's text for the code, a newline, then the slot
// as a letter. Slot 0 is A, so code 3 on slot 1 gives "<text for 3>\n(Slot B)".
QString statusText(int code, int slot)
{
    return Device::icStatusMap().value(Device::IcError(code)) + "\n(Slot " + QChar('A' + slot) + ")";
}

// CPU time used by the whole process so far, in milliseconds, from the POSIX per-process clock.
// For example, 2 s plus 500000000 ns gives 2500.
double processCpuMs()
{
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return used.tv_sec * 1e3 + used.tv_nsec / 1e6;
}

// The share of one core this process uses while the event loop runs for `ms`. Measured in CPU
// time, so a loaded machine that delays the run does not make it look busy.
double cpuShareWhileWaiting(int ms)
{
    const double before = processCpuMs();
    QElapsedTimer wall;
    wall.start();
    QTest::qWait(ms);
    // CPU milliseconds divided by wall milliseconds, so 0.5 is half a core. The result can pass 1
    // when several threads are busy. qMax keeps the divisor at least 1 if the wall timer reads
    // zero.
    return (processCpuMs() - before) / qMax<qint64>(1, wall.elapsed());
}

// Whether the program falls idle (below a tenth of a core over a quarter of a second) in a
// window that starts within `withinMs`.
bool fallsIdleWithin(int withinMs)
{
    QElapsedTimer since;
    since.start();
    // Measures back-to-back 250 ms windows and returns true on the first quiet one. The last
    // window may start just before withinMs, so the call can take up to withinMs + 250 ms.
    while (since.elapsed() <= withinMs)
        if (cpuShareWhileWaiting(250) < 0.1)
            return true;
    return false;
}

// The item texts in list order, so a whole list can be compared in one QCOMPARE.
QStringList itemsOf(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

} // namespace

// Each test builds its own board, window and menu through start(). init and cleanup give every
// test a fresh runtime folder and tear everything down in a fixed order.
class TestMainWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<RuntimeFolder> runtime;
    // Declared so that cleanup can reset them explicitly. The menu goes first because it holds raw
    // pointers into the window, then the window, then the board it talks to, and last the folder
    // the board announces itself in.
    std::unique_ptr<SimulatedBoard> board;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<Menu> menu;

    // The board is started and checked ready before the window exists, so the window's port
    // listing can find it. The window is shown before Menu is built because Menu looks up the
    // window's widgets.
    void start(const QStringList& boardOptions = {})
    {
        board = std::make_unique<SimulatedBoard>(boardOptions);
        QVERIFY(board->isReady());
        window = std::make_unique<MainWindow>();
        window->show();
        menu = std::make_unique<Menu>(*window);
        QVERIFY(menu->connection && menu->ports && menu->mode && menu->firmware);
    }

    // Waits up to 3 s for the simulated board's item, including its trailing space, to become the
    // current port. It then clicks connect and waits up to 5 s for Connected. It returns false
    // instead of failing, so callers wrap it in QVERIFY.
    bool connectBoard()
    {
        if (!waitFor([this] { return menu->ports->currentText() == "Tamrel DevKit (ttySIM0) "; }, 3000))
            return false;
        menu->connection->click();
        return waitFor([this] { return window->boardPort().getState() == Port::Connected; });
    }

private slots:
    // skipFwValidation is static and unofficialFirmwareAndTheDialog sets it to true, so each test
    // starts by setting it back to false.
    void init()
    {
        Port::skipFwValidation = false;
        runtime = std::make_unique<RuntimeFolder>();
        QVERIFY(runtime->addPortProbe());
        QVERIFY(runtime->addFile(acceptedImage));
    }

    // The styled tests set an application-wide style sheet; clearing it keeps the next test's
    // sizes unstyled.
    void cleanup()
    {
        qApp->setStyleSheet(QString());
        menu.reset();
        window.reset();
        board.reset();
        runtime.reset();
    }

    // Only the exact upper-case word counts, anywhere after argv[0]. As the last row shows,
    // argv[0] itself is never taken as the argument.
    void skipArgument_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("skip");
        QTest::newRow("alone") << QStringList{"devkit-gui", "SKIP_FW_VALIDATION"} << true;
        QTest::newRow("among others") << QStringList{"devkit-gui", "x", "SKIP_FW_VALIDATION", "y"} << true;
        QTest::newRow("lower case") << QStringList{"devkit-gui", "skip_fw_validation"} << false;
        QTest::newRow("dashes") << QStringList{"devkit-gui", "--SKIP_FW_VALIDATION"} << false;
        QTest::newRow("longer") << QStringList{"devkit-gui", "SKIP_FW_VALIDATIONS"} << false;
        QTest::newRow("program name") << QStringList{"SKIP_FW_VALIDATION"} << false;
    }
    void skipArgument()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, skip);
        // The UTF-8 arrays are kept alive in their own vector. Pointers are taken only after that
        // vector stops growing, because growing it may reallocate it.
        std::vector<QByteArray> bytes;
        std::vector<const char*> argv;
        for (const QString& argument : arguments)
            bytes.push_back(argument.toUtf8());
        for (const QByteArray& b : bytes)
            argv.push_back(b.constData());
        QCOMPARE(skipFwValidationRequested(int(argv.size()), argv.data()), skip);
    }

    void styleSheetStopsAtNul()
    {
        // The length 31 is given explicitly because the literal holds a NUL: 22 characters of
        // rule, the \xE9 byte, the NUL and the 7 bytes of "ignored".
        QVERIFY(runtime->addFile("styles/StyleSheet.css", QByteArray("QLabel { color: red; }\xE9\0ignored", 31)));
        // Reading stops at the NUL and decodes Latin-1, so \xE9 comes back as one character and
        // "ignored" is dropped.
        QCOMPARE(setStyle(), QString::fromLatin1("QLabel { color: red; }\xE9"));
        QVERIFY(runtime->remove("styles/StyleSheet.css"));
        // Once the file is gone, setStyle gives an empty sheet.
        QVERIFY(setStyle().isEmpty());
    }

    // The program draws no OpenGL; a user's own choice of Qt's GL integration stands.
    void graphicsIntegration_data()
    {
        QTest::addColumn<bool>("set");
        QTest::addColumn<QByteArray>("userValue");
        QTest::addColumn<QByteArray>("chosen");
        QTest::newRow("not set") << false << QByteArray() << QByteArray("none");
        QTest::newRow("user's choice") << true << QByteArray("xcb_glx") << QByteArray("xcb_glx");
        QTest::newRow("set empty") << true << QByteArray("") << QByteArray("");
    }
    // The earlier value and whether it was set are saved first, and restored before any check
    // runs. A failing QVERIFY returns from the test at once, and the restore would otherwise be
    // skipped, leaving the environment changed for later tests.
    void graphicsIntegration()
    {
        QFETCH(bool, set);
        QFETCH(QByteArray, userValue);
        const QByteArray before = qgetenv("QT_XCB_GL_INTEGRATION");
        const bool wasSet = qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION");
        if (set)
            qputenv("QT_XCB_GL_INTEGRATION", userValue);
        else
            qunsetenv("QT_XCB_GL_INTEGRATION");
        chooseGraphicsIntegration();
        const QByteArray chosen = qgetenv("QT_XCB_GL_INTEGRATION");
        const bool chosenSet = qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION");
        if (wasSet)
            qputenv("QT_XCB_GL_INTEGRATION", before);
        else
            qunsetenv("QT_XCB_GL_INTEGRATION");
        // qgetenv returns an empty array both when unset and when set empty, so only this check
        // tells the "set empty" row apart.
        QVERIFY(chosenSet);
        QTEST(chosen, "chosen");
    }

    void kitNames_data()
    {
        // Types 19 and 12 get no own name and fall back to "Tamrel Controller".
        QTest::addColumn<int>("boardType");
        QTest::addColumn<QString>("name");
        QTest::newRow("8") << 8 << "QVR4120-KIT Controller";
        QTest::newRow("1") << 1 << "QVR7350-KIT Controller";
        QTest::newRow("22") << 22 << "QVR2280-KIT Controller";
        QTest::newRow("23") << 23 << "Manufacturing Board#101";
        QTest::newRow("19 has no own name") << 19 << "Tamrel Controller";
        QTest::newRow("unassigned") << 12 << "Tamrel Controller";
    }
    void kitNames()
    {
        QFETCH(int, boardType);
        QFETCH(QString, name);
        QCOMPARE(LeftMenu::kitName(BoardSupportType(boardType)), name);
    }

    // Uses the shipped styles and fonts so the measured sizes are the ones a user sees.
    void disconnectedMenu()
    {
        QVERIFY(runtime->linkProgramFile("styles"));
        QVERIFY(runtime->linkProgramFile("fonts"));
        qApp->setStyleSheet(setStyle());
        start();
        // Sized before the first listing: the window does not wait for the boards.
        const int menuWidth = window->centralWidget()->layout()->itemAt(0)->widget()->sizeHint().width();
        QVERIFY(!menu->kitName->isVisible());
        QVERIFY(!menu->firmware->isVisible());
        QVERIFY(!menu->mode->isVisible());
        QCOMPARE(menu->version->text(), QString("Application version: 2.12.2"));
        QCOMPARE(menu->connection->text(), QString("Connect to port"));
        QVERIFY(menu->about->isVisible() && menu->exit->isVisible());
        // The listing arrives asynchronously after the window is shown; the item keeps its
        // trailing space.
        QVERIFY(waitFor([this] { return itemsOf(menu->ports) == QStringList{"Tamrel DevKit (ttySIM0) "}; }));
        QVERIFY(menu->connection->isEnabled());
        QCOMPARE(window->height(), 600);
        QCOMPARE(window->width(), menuWidth + 20);
        QCOMPARE(window->windowTitle(), QGuiApplication::applicationDisplayName());
        // The board's item is shown whole.
        QVERIFY(menu->ports->width() >= menu->ports->sizeHint().width());
        // Screenshots are saved only when the environment variable names a folder.
        const QString shots = qEnvironmentVariable("DEVKIT_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            QVERIFY(window->grab().save(shots + "/disconnected-menu.png"));
    }

    void connectAndDisconnect()
    {
        // Board type 8 gives "QVR4120-KIT Controller", the same as the "8" row of kitNames.
        start({"--board-type", "8"});
        QVERIFY(connectBoard());
        QCOMPARE(menu->kitName->text(), QString("QVR4120-KIT Controller"));
        QVERIFY(menu->kitName->isVisible());
        QCOMPARE(menu->firmware->text(), QString("Firmware Version: 2.12.2"));
        QVERIFY(menu->firmware->isVisible());
        QVERIFY(menu->firmware->toolTip().isEmpty());
        QCOMPARE(menu->connection->text(), QString("Disconnect from port"));
        // While connected, the port list is disabled, so the connected port cannot be switched
        // from under it.
        QVERIFY(!menu->ports->isEnabled());
        QCOMPARE(itemsOf(menu->mode), (QStringList{"Haptic", "Audio"}));
        QCOMPARE(menu->mode->currentText(), QString("Haptic"));
        QCOMPARE(menu->modeLabel->text(), QString("Mode :"));

        menu->connection->click();
        QVERIFY(waitFor([this] { return window->boardPort().getState() == Port::Disconnected; }));
        QVERIFY(!menu->kitName->isVisible());
        QVERIFY(!menu->firmware->isVisible());
        QVERIFY(!menu->mode->isVisible());
        // On disconnect the mode list is emptied, not just hidden. The reconnect check below
        // relies on this to tell refilling from appending.
        QCOMPARE(menu->mode->count(), 0);
        QCOMPARE(menu->connection->text(), QString("Connect to port"));
        QVERIFY(menu->ports->isEnabled());

        // Connecting again fills the mode list afresh rather than appending to it.
        QVERIFY(connectBoard());
        QCOMPARE(itemsOf(menu->mode), (QStringList{"Haptic", "Audio"}));
    }

    void cancelWhileIdentifying()
    {
        start();
        // The board stays silent to the firmware-information request, so the connection stalls
        // while identifying and the button offers Cancel.
        QVERIFY(board->setSilent(CMD_GET_FIRMWARE_INFORMATION));
        QVERIFY(waitFor([this] { return menu->ports->currentText() == "Tamrel DevKit (ttySIM0) "; }));
        menu->connection->click();
        QVERIFY(waitFor([this] { return menu->connection->text() == "Cancel"; }));
        QVERIFY(!menu->ports->isEnabled());
        // The second click cancels the stalled identification instead of starting a new
        // connection.
        menu->connection->click();
        QVERIFY(waitFor([this] { return window->boardPort().getState() == Port::Disconnected; }));
        QCOMPARE(menu->connection->text(), QString("Connect to port"));
    }

    void unofficialFirmwareAndTheDialog()
    {
        // With the accepted image removed and validation skipped, the board's 9.9.9 firmware still
        // connects and is marked unofficial.
        QVERIFY(runtime->remove(acceptedImage));
        // The firmware button must take this sheet verbatim, as the comparison below shows.
        QVERIFY(runtime->addFile("styles/MenuButtonFirmwareCustom.css", "QPushButton { color: #EEBA03; }"));
        Port::skipFwValidation = true;
        start({"--bsp-version", "9.9.9"});
        QVERIFY(connectBoard());
        QCOMPARE(menu->firmware->toolTip(), QString("This firmware is not officially supported."));
        QCOMPARE(menu->firmware->styleSheet(), QString("QPushButton { color: #EEBA03; }"));

        QString title, boardType, notice;
        bool noticeShown = false;
        // The click opens the dialog modally and returns only after it closes. So the inspection
        // is scheduled 200 ms ahead and runs inside the dialog's own event loop; it reads the
        // dialog's widgets, then accepts it. If no dialog is found, the QVERIFY leaves only the
        // lambda, and the empty title fails the comparison below.
        QTimer::singleShot(200, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            title = dialog->windowTitle();
            boardType = dialog->findChild<QLabel*>("label_boardType")->text();
            auto* custom = dialog->findChild<QWidget*>("widget_customFirmware");
            noticeShown = custom && custom->isVisible();
            dialog->accept();
        });
        menu->firmware->click();
        QCOMPARE(title, QString("Firmware Information"));
        QCOMPARE(boardType, QString("BOARD_PCB_086_QVR4120_DEVKIT"));
        QVERIFY(noticeShown);
    }

    void modeChange()
    {
        // The board reports mode 2 as current with supported modes 3. The selector lists both
        // modes and starts on Audio, index 1.
        start({"--current-mode", "2", "--supported-modes", "3"});
        QVERIFY(connectBoard());
        QCOMPARE(itemsOf(menu->mode), (QStringList{"Haptic", "Audio"}));
        QCOMPARE(menu->mode->currentText(), QString("Audio"));
        // Cleared so that only the frames caused by the selection below are counted.
        QVERIFY(board->clearFrames());
        menu->mode->setCurrentIndex(0);
        const QList<SimulatedFrame> frames = board->waitFrames(1);
        QVERIFY(!frames.isEmpty());
        QCOMPARE(frames[0].command, int(CMD_CHANGE_MODE));
        // The exact payload sent when Haptic, index 0, is chosen.
        QCOMPARE(frames[0].payload, QByteArray::fromHex("0001"));
        // The program's answer to the board's mode-changed event comes next; it must not be
        // taken for a request below.
        const QList<SimulatedFrame> answered = board->waitFrames(2);
        // The second frame is the program's answer to the mode-changed event.
        QCOMPARE(answered.size(), 2);
        QCOMPARE(answered[1].command, int(CMD_CHANGE_MODE_EVENT));
        // The mode reported on connection is still Audio: picking it again sends nothing.
        QVERIFY(board->clearFrames());
        menu->mode->setCurrentIndex(1);
        // A fixed wait, because the check is that nothing arrives.
        QTest::qWait(300);
        QVERIFY(board->frames().isEmpty());
    }

    void refusedModeChangeRestoresTheSelector()
    {
        start();
        // The board answers every mode-change request with reply 2. The program answers that with
        // a warning box and puts the selector back on Haptic.
        QVERIFY(board->setReply(CMD_CHANGE_MODE, 2));
        QVERIFY(connectBoard());
        ModalAnswerer user;
        // Created before the change, so the user's own selection is its one recorded signal.
        QSignalSpy selections(menu->mode, qOverload<int>(&QComboBox::currentIndexChanged));
        menu->mode->setCurrentIndex(1);
        QVERIFY(user.waitForBoxes(1));
        QCOMPARE(user.boxes().first().icon, QMessageBox::Warning);
        QVERIFY(user.boxes().first().text.contains("Audio"));
        QCOMPARE(menu->mode->currentText(), QString("Haptic"));
        QCOMPARE(selections.count(), 1); // the restore itself was silent
    }

    // Each status event carries whole three-byte records: code, slot and set flag, the same layout
    // statusBoxesStayReadable builds. "030101" raises code 3 on slot 1, which shows as an error
    // box for Slot B.
    void statusBoxes()
    {
        start();
        QVERIFY(connectBoard());
        const QString overTemperature = Device::icStatusMap().value(Device::IcError(3));
        QVERIFY(board->sendEvent(CMD_IC_STATUS_EVENT, QByteArray::fromHex("030101")));
        QVERIFY(waitFor([this] { return menu->visibleBoxes("StatusErrorGroupBox").size() == 1; }));
        QCOMPARE(menu->visibleBoxes("StatusErrorGroupBox"), QStringList{overTemperature + "\n(Slot B)"});
        // Two records in one event. Code 8 on slot 2 gives the one warning box, for Slot C.
        QVERIFY(board->sendEvent(CMD_IC_STATUS_EVENT, QByteArray::fromHex("080201" "000001")));
        QVERIFY(waitFor([this] { return menu->visibleBoxes("StatusWarningGroupBox").size() == 1; }));
        QVERIFY(menu->visibleBoxes("StatusWarningGroupBox").first().endsWith("\n(Slot C)"));
        // Two bytes are not a whole record. The event after it must still be handled normally.
        QVERIFY(board->sendEvent(CMD_IC_STATUS_EVENT, QByteArray::fromHex("0301")));   // not whole records
        // Code 3 on slot 1 with flag 0 clears the Slot B error box, while the Slot C warning
        // stays.
        QVERIFY(board->sendEvent(CMD_IC_STATUS_EVENT, QByteArray::fromHex("030100"))); // clears B
        QVERIFY(waitFor([this] { return menu->visibleBoxes("StatusErrorGroupBox").isEmpty(); }));
        QCOMPARE(menu->visibleBoxes("StatusWarningGroupBox").size(), 1);

        // A new connection starts with no boxes, and an old condition's clear hides nothing new
        // (the old box and the new one both had the first id of their connection).
        menu->connection->click();
        QVERIFY(waitFor([this] { return window->boardPort().getState() == Port::Disconnected; }));
        QVERIFY(menu->visibleBoxes("StatusErrorGroupBox").isEmpty());
        QVERIFY(menu->visibleBoxes("StatusWarningGroupBox").isEmpty());
        QVERIFY(connectBoard());
        // The first condition of the second connection: code 5 on slot 0.
        QVERIFY(board->sendEvent(CMD_IC_STATUS_EVENT, QByteArray::fromHex("050001")));
        QVERIFY(waitFor([this] { return menu->visibleBoxes("StatusErrorGroupBox").size() == 1; }));
        menu->connection->click();
        QVERIFY(waitFor([this] { return window->boardPort().getState() == Port::Disconnected; }));
        QVERIFY(connectBoard());
        QVERIFY(board->sendEvent(CMD_IC_STATUS_EVENT, QByteArray::fromHex("070301")));
        QVERIFY(waitFor([this] { return menu->visibleBoxes("StatusErrorGroupBox").size() == 1; }));
        // Clears code 5 on slot 0, which was raised only in the previous connection. The code 7
        // box must survive this. The wait is fixed because a wrongly hidden box shows up only as
        // an absence.
        QVERIFY(board->sendEvent(CMD_IC_STATUS_EVENT, QByteArray::fromHex("050000")));
        QTest::qWait(300);
        QCOMPARE(menu->visibleBoxes("StatusErrorGroupBox").size(), 1);
    }

    // However many conditions are raised, every box is shown whole: the column scrolls.
    void statusBoxesStayReadable_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("1 box") << 1;
        QTest::newRow("4 boxes") << 4;
        QTest::newRow("12 boxes") << 12;
    }
    void statusBoxesStayReadable()
    {
        QFETCH(int, count);
        QVERIFY(runtime->linkProgramFile("styles"));
        QVERIFY(runtime->linkProgramFile("fonts"));
        qApp->setStyleSheet(setStyle());
        start();
        QVERIFY(connectBoard());
        QByteArray records;
        for (int condition = 0; condition < count; ++condition)
            records.append(char(1 + condition % 8)).append(char(condition / 8)).append(char(1));
        QVERIFY(board->sendEvent(CMD_IC_STATUS_EVENT, records));
        QVERIFY(waitFor([&] {
            // Errors and warnings are counted together, because the codes used include both kinds.
            return menu->visibleBoxes("StatusErrorGroupBox").size() + menu->visibleBoxes("StatusWarningGroupBox").size()
                   == count;
        }));
        QTest::qWait(100); // laid out and painted

        // The right panel has group boxes of its own: only the left menu's are status boxes.
        const QList<QGroupBox*> boxes = window->findChild<QWidget*>("LeftMenu")->findChildren<QGroupBox*>();
        QCOMPARE(boxes.size(), count);
        for (QGroupBox* box : boxes) {
            const QList<QLabel*> labels = box->findChildren<QLabel*>();
            // The last label is taken as the box's text. Its height must be at least what its
            // width needs, so no line is clipped.
            QLabel* text = labels.last();
            QVERIFY2(text->height() >= text->heightForWidth(text->width()), qPrintable(text->text()));
            QVERIFY(box->height() >= box->minimumSizeHint().height());
        }
        // The column stays within the window, above its bottom edge.
        auto* column = window->findChild<QScrollArea*>("StatusScrollArea");
        QVERIFY(column);
        // The scroll area's bottom edge, mapped into window coordinates, must not fall below the
        // window.
        QVERIFY(column->mapTo(window.get(), QPoint(0, column->height())).y() <= window->height());
        const QString shots = qEnvironmentVariable("DEVKIT_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            QVERIFY(window->grab().save(QString("%1/status-boxes-%2.png").arg(shots).arg(count)));
    }

    // A board at full line speed, repeating itself: one box per condition left raised, every
    // event answered, and nothing left running afterwards.
    void statusEventBurst()
    {
        start();
        QVERIFY(connectBoard());
        // The chip panels' first requests go out a few turns after the connection.
        QVERIFY(!board->waitQuiet().isEmpty());
        QVERIFY(board->clearFrames());
        // A fixed seed makes every run send the same burst.
        std::mt19937 random(20261215);
        // The key puts the code in the low byte and the slot from bit 8 up: code 5 on slot 2 is 5
        // | 512 = 517. A later record for the same pair overwrites or erases an earlier one, so
        // the map holds the final state.
        std::map<int, QString> raised; // by code | slot << 8
        QByteArray burst;
        int records = 0;
        const int events = 1000;
        for (int event = 0; event < events; ++event) {
            QByteArray payload;
            // random() % 3 gives 0 to 2 and the loop runs one more time than that, so each event
            // holds one to three records. `records` counts them all.
            for (int record = int(random() % 3); record >= 0; --record, ++records) {
                const int code = 1 + int(random() % 8);
                const int slot = int(random() % 4);
                const bool set = random() % 2;
                payload.append(char(code)).append(char(slot)).append(char(set));
                if (set)
                    raised[code | slot << 8] = statusText(code, slot);
                else
                    raised.erase(code | slot << 8);
            }
            // The sequence number wraps after 255. All frames go out in one raw write, so they
            // arrive as fast as the line carries them.
            burst += eventFrame(event & 0xFF, CMD_IC_STATUS_EVENT, payload);
        }
        // Every event holds at least one record, so this holds for any seed.
        QVERIFY(records >= 1000);
        QVERIFY(board->writeRaw(burst));

        // Up to 60 s for the 1000 answers. Each must repeat its event's command and sequence
        // number and have flag bit 0 set.
        const QList<SimulatedFrame> answers = board->waitFrames(events, 60000);
        QCOMPARE(answers.size(), events);
        for (int event = 0; event < events; ++event) {
            QCOMPARE(answers[event].command, int(CMD_IC_STATUS_EVENT));
            QCOMPARE(answers[event].seq, event & 0xFF);
            QCOMPARE(answers[event].flags & 1, 1);
        }
        // Within a second the process must drop below a tenth of a core, and stay there for
        // another full second.
        QVERIFY(fallsIdleWithin(1000));
        QVERIFY(cpuShareWhileWaiting(1000) < 0.1);

        QStringList expected;
        for (const auto& [key, text] : raised)
            expected << text;
        QStringList shown = menu->visibleBoxes("StatusErrorGroupBox") + menu->visibleBoxes("StatusWarningGroupBox");
        // Both lists are sorted because the map orders by key while the screen orders boxes its
        // own way.
        expected.sort();
        shown.sort();
        QCOMPARE(shown, expected);
        // All group boxes are counted, hidden or not. Matching the raised count shows that cleared
        // boxes are removed, not just hidden.
        QCOMPARE(window->findChild<QWidget*>("LeftMenu")->findChildren<QGroupBox*>().size(), int(raised.size()));
    }

    void boardHangsUpWhileConnected()
    {
        start();
        QVERIFY(connectBoard());
        // The board closes its end while connected; the window must notice this and disconnect by
        // itself.
        QVERIFY(board->hangUp());
        QVERIFY(waitFor([this] { return window->boardPort().getState() == Port::Disconnected; }));
        QVERIFY(!menu->kitName->isVisible());
        QCOMPARE(menu->connection->text(), QString("Connect to port"));
        // The announcement went with the board: the list says so at the next refresh.
        QVERIFY(waitFor([this] { return itemsOf(menu->ports) == QStringList{"No Serial Device"}; }, 3000));
        QVERIFY(!menu->connection->isEnabled());
    }

    void aboutBox()
    {
        start();
        ModalAnswerer user;
        menu->about->click();
        QVERIFY(user.waitForBoxes(1));
        // The title keeps its trailing space.
        QCOMPARE(user.boxes().first().title, QString("About "));
        QCOMPARE(user.boxes().first().text, ABOUT_TEXT());
    }

    void exitEndsTheEventLoop()
    {
        start();
        QTimer::singleShot(100, menu->exit, &QPushButton::click);
        QTimer::singleShot(5000, [] { QCoreApplication::exit(7); }); // a fault must not hang the run
        // exec() returns 0 only if Exit ended the loop. If the fallback timer ends it instead, its
        // 7 fails the comparison.
        QCOMPARE(QCoreApplication::exec(), 0);
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs each private slot as a test, with
// init before it and cleanup after it.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
