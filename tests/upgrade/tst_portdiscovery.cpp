// Finding the boards' ports: the listings read as the searches read them, then the searches
// themselves with the project's PortProbe, stand-ins of the outside programs and the simulated
// board, including missing and hanging programs.

#include "ModalAnswerer.h"
#include "RuntimeFolder.h"
#include "SimulatedBoard.h"
#include "installationProblem.h"
#include "portDiscovery.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

#include <cerrno>
#include <csignal>

namespace {

const char* const stProgrammer = "dfu-tool/ST-dfu-tool/bin/STM32_Programmer_CLI";

// The Qt warnings issued while it lives.
class WarningCapture
{
public:
    // The list is cleared before the handler is installed, so each capture starts empty. It lives
    // in a function-local static because the handler is a plain function pointer that cannot reach
    // an object.
    WarningCapture()
    {
        warnings().clear();
        // The previous handler is kept only to be restored by the destructor. record never
        // forwards to it, so every message is swallowed while a capture lives.
        previous = qInstallMessageHandler(record);
    }
    ~WarningCapture() { qInstallMessageHandler(previous); }
    static QStringList& warnings()
    {
        static QStringList seen;
        return seen;
    }

private:
    static void record(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        // Debug and info messages are dropped. Warning, critical and fatal messages are kept in
        // the order they arrive.
        if (type != QtDebugMsg && type != QtInfoMsg)
            warnings() << message;
    }
    QtMessageHandler previous;
};

bool processIsGone(qint64 pid)
{
    // Signal 0 sends nothing and only checks for the process. Only ESRCH counts as gone, so EPERM
    // (a process that exists but belongs to someone else) reads as still there.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

class PortDiscoveryTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readsPortProbeOutput_data();
    void readsPortProbeOutput();
    void readsStProgrammerListing_data();
    void readsStProgrammerListing();

    void searchesEachKindByItsText_data();
    void searchesEachKindByItsText();
    void findsSimulatedBoardsThroughPortProbe();
    void asksStProgrammerForItsListing();
    void missingPortProbeIsReportedOnceAndQuits();
    void missingStProgrammerIsReportedOnceAndQuits();
    void unstartablePortProbeFindsNothing();
    void hangingPortProbeIsCutShortAndKilled();

private:
    void checkReportedOnce(const std::function<void()>& search, const QString& text);

    // Counts calls of the quit handler installed by init. It is reset before every test function,
    // so one test's requests never count for another.
    int quitRequests = 0;
};

void PortDiscoveryTest::init()
{
    quitRequests = 0;
    // The lambda captures this. cleanup removes it again, so a later quit request cannot reach a
    // finished test object.
    setQuitRequestHandler([this] { ++quitRequests; });
}

void PortDiscoveryTest::cleanup()
{
    setQuitRequestHandler(nullptr);
}

void PortDiscoveryTest::readsPortProbeOutput_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QStringList>("ports");

    // The search returns the line just before each line that holds the text. Here "DevKit" is in
    // the second line, so the result is "ttyACM5"; "DUT" is in the fourth, giving "ttyACM7".
    const QByteArray twoBoards("ttyACM5\nUSB DevKit board\nttyACM7\nDUT board\n");
    QTest::newRow("DevKit of two boards") << twoBoards << "DevKit" << QStringList{"ttyACM5"};
    QTest::newRow("DUT of two boards") << twoBoards << "DUT" << QStringList{"ttyACM7"};
    // No line holds the text, so the result is an empty list rather than a list with one empty
    // entry.
    QTest::newRow("Mfg_Test of two boards") << twoBoards << "Mfg_Test" << QStringList{};
    // The match is on the first line, so there is no line before it. The result still keeps one
    // entry for the match, and that entry is empty.
    QTest::newRow("description on the first line")
        << QByteArray("USB DevKit board\nttyACM5\n") << "DevKit" << QStringList{""};
    // The line before the match is "Generic USB Hub", which is no port name. The entry for the
    // match is therefore empty, not the hub's line.
    QTest::newRow("description after a hub's line")
        << QByteArray("ttyACM5\nCDC data\nGeneric USB Hub\nUSB DevKit board\n") << "DevKit" << QStringList{""};
    QTest::newRow("three digits") << QByteArray("ttyACM123\nDevKit\n") << "DevKit" << QStringList{"ttyACM123"};
    // The port is cut from its line rather than copied whole: "ttyACM1234" yields "ttyACM123", so
    // at most three digits are taken.
    QTest::newRow("at most three digits") << QByteArray("ttyACM1234\nDevKit\n") << "DevKit" << QStringList{"ttyACM123"};
    // "devkit" does not match "DevKit", so the text is compared with case intact.
    QTest::newRow("case-sensitive") << QByteArray("ttyACM5\nUSB DevKit board\n") << "devkit" << QStringList{};
    // Converter (ttyUSB) and simulated (ttySIM) names are taken as ports too, and results keep the
    // listing's order.
    QTest::newRow("converter and simulated board")
        << QByteArray("ttyUSB2\nTamrel DevKit\nttySIM0\nTamrel DevKit\n") << "DevKit"
        << QStringList{"ttyUSB2", "ttySIM0"};
    // PortProbe names the port again before each description line, so a device whose first
    // string does not hold the text is still found by its second.
    QTest::newRow("port named before each description line")
        << QByteArray("ttyACM0\nCDC ACM Data\nttyACM0\nTamrel DevKit\nttyACM0\nTamrel\n") << "DevKit"
        << QStringList{"ttyACM0"};
    // The length of 22 keeps the embedded zero byte: 8 bytes for the port line, 6 for "Tamrel",
    // the zero, 6 for "DevKit" and the newline. Nothing after the zero is searched, so "DevKit" is
    // not found.
    QTest::newRow("text ends at a zero byte")
        << QByteArray("ttyACM5\nTamrel\0DevKit\n", 22) << "DevKit" << QStringList{};
    // A final line with no newline is still read as a description.
    QTest::newRow("last line without newline") << QByteArray("ttyACM5\nDevKit") << "DevKit" << QStringList{"ttyACM5"};
}

void PortDiscoveryTest::readsPortProbeOutput()
{
    QFETCH(QByteArray, output);
    QFETCH(QString, description);
    QFETCH(QStringList, ports);
    // The parser takes the raw bytes and the text, and returns the ports in the order their
    // descriptions appear.
    QCOMPARE(parsePortProbeOutput(output, description), ports);
}

void PortDiscoveryTest::readsStProgrammerListing_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<bool>("present");

    // Presence is read from the total-count line. The "none" line, an unrelated error line and
    // empty output all read as absent.
    QTest::newRow("one device") << QByteArray("STM32 programmer\nTotal number of available STM32 device in DFU mode: 1\n")
                                << true;
    QTest::newRow("none") << QByteArray("No STM32 device in DFU mode connected\n") << false;
    QTest::newRow("neither line") << QByteArray("Error: libusb init failed\n") << false;
    QTest::newRow("no output") << QByteArray() << false;
}

void PortDiscoveryTest::readsStProgrammerListing()
{
    QFETCH(QByteArray, output);
    QFETCH(bool, present);
    QCOMPARE(parseStProgrammerListing(output), present);
}

void PortDiscoveryTest::searchesEachKindByItsText_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("ports");

    QTest::newRow("DevKit") << int(DeviceType::DevKit) << QStringList{"ttyACM1"};
    QTest::newRow("Dut") << int(DeviceType::Dut) << QStringList{"ttyACM2"};
    QTest::newRow("ManufacturingTest") << int(DeviceType::ManufacturingTest) << QStringList{"ttyACM3"};
    QTest::newRow("FitnessTracker") << int(DeviceType::FitnessTracker) << QStringList{"ttyACM4"};
    QTest::newRow("InvalidType") << int(DeviceType::InvalidType) << QStringList{"ttyACM5"};
    // An unknown kind searches for the empty text, which every line holds: the port line never
    // becomes the line before, so every entry is empty.
    QTest::newRow("unknown kind") << 9 << QStringList(QVector<QString>(10).toList());
}

void PortDiscoveryTest::searchesEachKindByItsText()
{
    QFETCH(int, type);
    QFETCH(QStringList, ports);
    RuntimeFolder folder;
    QVERIFY(folder.addProgram("PortProbe", "#!/bin/sh\n"
                                           "printf 'ttyACM1\\nTamrel DevKit\\nttyACM2\\nTamrel DUT\\n'\n"
                                           "printf 'ttyACM3\\nTamrel Mfg_Test\\nttyACM4\\nTamrel Fitness_Tracker\\n'\n"
                                           "printf 'ttyACM5\\nInvalid Type\\n'\n"));
    // The int column is cast back to DeviceType, so the row with value 9, which is outside the
    // named kinds, also reaches the search.
    QCOMPARE(getTamrelDeviceCOMPorts(static_cast<DeviceType>(type)), ports);
}

void PortDiscoveryTest::findsSimulatedBoardsThroughPortProbe()
{
    RuntimeFolder folder;
    // addPortProbe places the project's real PortProbe. With no simulated board yet, neither the
    // DevKit search nor the bootloader search finds anything.
    QVERIFY(folder.addPortProbe());
    QCOMPARE(getTamrelDeviceCOMPorts(DeviceType::DevKit), QStringList{});
    QCOMPARE(getBootloaderDeviceCOMPort(), QString());

    SimulatedBoard board;
    QVERIFY(board.isReady());
    // The first simulated board takes ttySIM0, and its default description is one the DevKit
    // search matches.
    QCOMPARE(getTamrelDeviceCOMPorts(DeviceType::DevKit), QStringList{"ttySIM0"});

    // A second board given the bootloader's description takes ttySIM1. The bootloader search finds
    // it, while the DevKit search still returns only ttySIM0, so descriptions are matched per
    // port.
    SimulatedBoard bootloader({"--description", "DFU USB CDC Transport"});
    QVERIFY(bootloader.isReady());
    QCOMPARE(getBootloaderDeviceCOMPort(), QStringLiteral("ttySIM1"));
    QCOMPARE(getTamrelDeviceCOMPorts(DeviceType::DevKit), QStringList{"ttySIM0"});
    QCOMPARE(quitRequests, 0);
}

void PortDiscoveryTest::asksStProgrammerForItsListing()
{
    RuntimeFolder folder;
    QVERIFY(folder.addProgram(stProgrammer, "#!/bin/sh\n"
                                            "[ \"$*\" = -l ] || exit 2\n"
                                            "echo 'Total number of available STM32 device in DFU mode: 1'\n"));
    QVERIFY(isBootloaderStDevicePresent());
}

void PortDiscoveryTest::checkReportedOnce(const std::function<void()>& search, const QString& text)
{
    // A fresh runtime folder holds no programs, so whatever program search() runs is missing.
    // ModalAnswerer records every message box that is raised meanwhile.
    RuntimeFolder folder;
    ModalAnswerer user;
    search();
    QCOMPARE(user.boxes().size(), 1);
    const ModalAnswerer::Box& box = user.boxes().first();
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.title, QStringLiteral("Error"));
    QCOMPARE(box.text, text);
    QCOMPARE(box.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    // One error box and one quit request are expected for the first miss.
    QCOMPARE(quitRequests, 1);

    // The port list's refresh asks again a second later; the user is not asked again.
    search();
    // The wait gives any queued box or quit request time to appear before the counts are checked
    // again.
    QTest::qWait(100);
    QCOMPARE(user.boxes().size(), 1);
    QCOMPARE(quitRequests, 1);
}

void PortDiscoveryTest::missingPortProbeIsReportedOnceAndQuits()
{
    // Even when PortProbe is missing, the search still returns an empty list.
    checkReportedOnce([] { QCOMPARE(getTamrelDeviceCOMPorts(DeviceType::DevKit), QStringList{}); },
                      QStringLiteral("PortProbe not found. Please verify installation."));
}

void PortDiscoveryTest::missingStProgrammerIsReportedOnceAndQuits()
{
    checkReportedOnce([] { QVERIFY(!isBootloaderStDevicePresent()); },
                      QStringLiteral("dfu-tool/ST-dfu-tool/bin/STM32_Programmer_CLI was not found. "
                                     "Please verify installation."));
}

void PortDiscoveryTest::unstartablePortProbeFindsNothing()
{
    RuntimeFolder folder;
    ModalAnswerer user;
    // The file exists but cannot be started. Unlike a missing file, this raises no box and no quit
    // request: the search simply finds nothing.
    QVERIFY(folder.addFile("PortProbe", "not a program"));
    QCOMPARE(getTamrelDeviceCOMPorts(DeviceType::DevKit), QStringList{});
    QCOMPARE(user.boxes().size(), 0);
    QCOMPARE(quitRequests, 0);
}

void PortDiscoveryTest::hangingPortProbeIsCutShortAndKilled()
{
    RuntimeFolder folder;
    // The script writes its own pid beside itself, prints one board and then hangs. Because exec
    // keeps the pid, the recorded pid belongs to the sleep that must later be gone.
    QVERIFY(folder.addProgram("PortProbe", "#!/bin/sh\n"
                                           "echo $$ > \"$(dirname \"$0\")/probe.pid\"\n"
                                           "printf 'ttyACM3\\nTamrel DevKit\\n'\n"
                                           "exec sleep 30\n"));
    WarningCapture capture;
    QElapsedTimer clock;
    clock.start();
    const QStringList ports = getTamrelDeviceCOMPorts(DeviceType::DevKit);
    const qint64 elapsed = clock.elapsed();

    QCOMPARE(ports, QStringList{"ttyACM3"});
    // 1500 ms is far below the script's 30 s. Passing shows the search stopped waiting early yet
    // kept the port that had already been printed.
    QVERIFY2(elapsed < 1500, qPrintable(QStringLiteral("took %1 ms").arg(elapsed)));
    QFile pidFile(folder.path() + "/probe.pid");
    QVERIFY(pidFile.open(QIODevice::ReadOnly));
    // The hanging program must have been killed, not left running after the search returns.
    QVERIFY(processIsGone(pidFile.readAll().trimmed().toLongLong()));
    // No Qt warning may be issued on the way, such as one about a process object destroyed while
    // its program still runs.
    QCOMPARE(WarningCapture::warnings(), QStringList{});
}

QTEST_MAIN(PortDiscoveryTest)
#include "tst_portdiscovery.moc"
