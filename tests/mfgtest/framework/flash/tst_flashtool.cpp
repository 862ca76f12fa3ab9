/*
 * Drives FlashTool against shell scripts placed where OpenOCD is expected; each script writes its
 * arguments to args.txt and then prints, exits, hangs or kills itself. The tests check the exact
 * command line, how the success marker is found on either output stream, which paths are refused
 * before any process starts, which boards throw, and where results go: to the listener when one is
 * given, otherwise through programmingDone. init() gives each test a fresh RuntimeFolder and
 * cleanup() drops it, while initTestCase sends settings to a temporary folder. One test waits
 * through both the 30 s kill and the 10 s delayed success.
 */
#include "flash/FlashTool.h"

#include "RuntimeFolder.h"
#include "StreamCapture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// These paths are relative to the runtime folder; the expected argument list joins each one with
// runtime->path().
const QString defaultProgram = "manufacturing/openocd/bin/openOCD.exe";
const QString image = "manufacturing/PCB086/DUT_PCB086.elf";
const QString board = "manufacturing/openocd/scripts/board/st_nucleo_f4.cfg";

// Heard of the outcome: each onSuccess with the time it came.
class ListenerProbe : public ICommandListener<bool>
{
public:
    // The clock starts at construction, so each entry in times is the number of milliseconds since
    // the probe was made, which is about when program() was called.
    ListenerProbe() { clock.start(); }
    void onSuccess(bool result) override
    {
        results.append(result);
        times.append(clock.elapsed());
    }
    // Failures and time-outs are only counted; the outcomes test expects none, since every outcome
    // there is reported through onSuccess(bool).
    void onFailure() override { ++others; }
    void onTimeOut() override { ++others; }

    QList<bool> results;
    QList<qint64> times;
    int others = 0;
    // The clock is public so a test can read it directly, as the hang test does to time the
    // success marker.
    QElapsedTimer clock;
};

// A stand-in OpenOCD: notes its arguments in "args.txt", one per line, then does `body`.
QByteArray fakeOpenOcd(const QByteArray& body)
{
    // The loop writes each argument on its own line into args.txt in the current directory, so an
    // argument containing spaces stays one line. If args.txt is absent, the script never ran.
    return "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > args.txt\n" + body + "\n";
}

// The marker and the lines around it go to stderr, and the script exits 0.
const QByteArray markerOnStderr =
    "echo 'Info : flash done' >&2\necho '** Programming Finished **' >&2\necho 'shutdown command invoked' >&2\nexit 0";

} // namespace

class FlashToolTest : public QObject
{
    Q_OBJECT

private slots:
    // Settings go to a folder of the test, never to the user's own.
    void initTestCase() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path()); }
    void init()
    {
        // Each test gets a fresh runtime folder holding the image and the board script the tool
        // looks for.
        runtime = std::make_unique<RuntimeFolder>();
        QVERIFY(runtime->addFile(image, "ELF"));
        QVERIFY(runtime->addFile(board, "# board"));
    }
    void cleanup() { runtime.reset(); }

    void exactArgumentListAndMarkerOnStandardError();
    void outcomes_data();
    void outcomes();
    void refusedImagesNeverReachOpenOcd_data();
    void refusedImagesNeverReachOpenOcd();
    void unsupportedBoardThrowsBeforeAnything();
    void withoutListenerFailureIsTheSignal();
    void settingsNameTheProgramAndScripts();
    void destroyingTheToolEndsTheRun();
    void realOpenOcdWithoutProbeFailsFast();
    void hangIsKilledAt30sAndSuccessReachesTheListener10sLater();

private:
    QTemporaryDir settingsFolder;
    std::unique_ptr<RuntimeFolder> runtime;
};

void FlashToolTest::exactArgumentListAndMarkerOnStandardError()
{
    QVERIFY(runtime->addProgram(defaultProgram, fakeOpenOcd(markerOnStderr)));
    FlashTool tool;
    QSignalSpy done(&tool, &FlashTool::programmingDone);
    StreamCapture console;
    // With no listener, the result comes only as programmingDone.
    tool.program(image.toStdString(), nullptr, BOARD_PCB_101_MANUFACTURING_TEST);
    QVERIFY(done.wait(10000));
    QCOMPARE(done.first().first().toBool(), true);

    const QString root = runtime->path();
    // The full list in order: fixed ports, the scripts folder, the board file, then program with
    // the image in braces, then reset and shutdown as separate commands.
    const QStringList expected{"-c", "tcl_port disabled",
                               "-s", root + "/manufacturing/openocd/scripts",
                               "-c", "gdb_port 3333",
                               "-c", "telnet_port 4444",
                               "-f", root + "/" + board,
                               "-c", "program {" + root + "/" + image + "}",
                               "-c", "reset",
                               "-c", "shutdown"};
    QFile args("args.txt");
    QVERIFY(args.open(QIODevice::ReadOnly));
    // SkipEmptyParts drops the empty string left after the final newline.
    QCOMPARE(QString::fromUtf8(args.readAll()).split('\n', Qt::SkipEmptyParts), expected);
    // Every line echoed, in order, also those after the marker.
    QTRY_VERIFY(console.stdOut().find("Info : flash done\n** Programming Finished **\nshutdown command invoked\n")
                != std::string::npos);
}

void FlashToolTest::outcomes_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("success");
    // A marker that appears after a 2 s pause still counts.
    QTest::newRow("marker late") << QByteArray("sleep 2\necho 'Info : ok' >&2\necho '** Programming Finished **' >&2") << true;
    // The marker may sit inside a longer line and may arrive on stdout.
    QTest::newRow("marker inside a line, on stdout")
        << QByteArray("printf 'Info : ** Programming Finished ** (42 kB)\\nmore\\n'") << true;
    // Once the marker has been seen, a non-zero exit code does not undo the success.
    QTest::newRow("marker then a failing exit") << QByteArray("echo '** Programming Finished **'\nexit 1") << true;
    // Output that ends without a newline is still searched for the marker.
    QTest::newRow("marker without a line end") << QByteArray("printf '** Programming Finished **'") << true;
    // The match is case sensitive, so the lower-case text is a failure.
    QTest::newRow("other letter case") << QByteArray("echo '** programming finished **' >&2") << false;
    QTest::newRow("never prints it") << QByteArray("echo 'Error: open failed' >&2\nexit 0") << false;
    QTest::newRow("early exit") << QByteArray("exit 1") << false;
    // The shell kills itself, so the process ends by signal and no marker is printed.
    QTest::newRow("killed") << QByteArray("kill -9 $$") << false;
}

void FlashToolTest::outcomes()
{
    // Every run ends well before the 30 s limit: the end of OpenOCD is the end of the run.
    QFETCH(QByteArray, body);
    QFETCH(bool, success);
    QVERIFY(runtime->addProgram(defaultProgram, fakeOpenOcd(body)));
    FlashTool tool;
    QSignalSpy done(&tool, &FlashTool::programmingDone);
    ListenerProbe listener;
    tool.program(image.toStdString(), &listener, BOARD_PCB_101_MANUFACTURING_TEST);
    if (success) {
        // Success arrives as the signal first; the listener's onSuccess(true) is still pending,
        // which the next check confirms.
        QVERIFY(done.wait(15000));
        QCOMPARE(done.first().first().toBool(), true);
        QVERIFY(listener.results.isEmpty()); // comes 10 s later
    } else {
        // A failure goes to the listener alone, as false.
        QTRY_COMPARE_WITH_TIMEOUT(listener.results.size(), 1, 15000);
        QCOMPARE(listener.results.first(), false);
        // A time under 20 s shows that the end of the process ended the run, not the 30 s limit.
        QVERIFY2(listener.times.first() < 20000, qPrintable(QString::number(listener.times.first())));
        // The short wait lets any late signal arrive before checking that none was sent.
        QTest::qWait(100);
        QCOMPARE(done.size(), 0);
    }
    QCOMPARE(listener.others, 0);
}

void FlashToolTest::refusedImagesNeverReachOpenOcd_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("create");
    // An empty create column leaves the path absent.
    QTest::newRow("missing") << "manufacturing/none.elf" << "";
    // This file exists but does not end in .elf.
    QTest::newRow("not an image") << "manufacturing/PCB086/DUT_PCB086.hex" << "file";
    QTest::newRow("a folder") << "manufacturing/folder.elf" << "folder";
    // These remaining rows are .elf files whose names hold characters that could change the
    // meaning of the braced program command: brackets, a dollar sign, a brace, a quote, a
    // backslash and a line break. Each one must be refused.
    QTest::newRow("command substitution") << "manufacturing/[exec touch pwned].elf" << "file";
    QTest::newRow("variable") << "manufacturing/$env(HOME).elf" << "file";
    QTest::newRow("brace") << "manufacturing/x}.elf" << "file";
    QTest::newRow("quote") << "manufacturing/x\".elf" << "file";
    QTest::newRow("backslash") << "manufacturing/x\\.elf" << "file";
    QTest::newRow("line break") << "manufacturing/x\n.elf" << "file";
}

void FlashToolTest::refusedImagesNeverReachOpenOcd()
{
    QFETCH(QString, path);
    QFETCH(QString, create);
    // Creates the row's file or folder; the missing row creates nothing.
    if (create == "file")
        QVERIFY(runtime->addFile(path, "ELF"));
    else if (create == "folder")
        QVERIFY(QDir().mkpath(path));
    QVERIFY(runtime->addProgram(defaultProgram, fakeOpenOcd(markerOnStderr)));
    FlashTool tool;
    ListenerProbe listener;
    tool.program(path.toStdString(), &listener, BOARD_PCB_101_MANUFACTURING_TEST);
    QVERIFY(listener.results.isEmpty()); // reported from the event loop, not from inside program()
    QTRY_COMPARE_WITH_TIMEOUT(listener.results.size(), 1, 5000);
    QCOMPARE(listener.results.first(), false);
    // With no args.txt, the script never started; with no pwned file, the bracketed command never
    // ran.
    QVERIFY(!QFile::exists("args.txt"));
    QVERIFY(!QFile::exists("pwned"));
}

void FlashToolTest::unsupportedBoardThrowsBeforeAnything()
{
    QVERIFY(runtime->addProgram(defaultProgram, fakeOpenOcd(markerOnStderr)));
    FlashTool tool;
    QSignalSpy done(&tool, &FlashTool::programmingDone);
    ListenerProbe listener;
    // BoardSupportType_Length is included so that the value just past the last board is refused
    // too.
    for (BoardSupportType type : {BOARD_PCB_086_QVR4120_DEVKIT, BOARD_PCB_121_QVR4120_DEVKIT, BoardSupportType_Length}) {
        try {
            tool.program(image.toStdString(), &listener, type);
            // This line is reached only if program() returns instead of throwing.
            QFAIL("no exception");
        } catch (const std::invalid_argument& error) {
            QCOMPARE(QString(error.what()), QString("BoardType not supported"));
        }
    }
    // The wait gives any queued report time to arrive; none may come, since the throw happens
    // before any process starts.
    QTest::qWait(300);
    QVERIFY(!QFile::exists("args.txt"));
    QCOMPARE(done.size(), 0);
    QVERIFY(listener.results.isEmpty());
}

void FlashToolTest::withoutListenerFailureIsTheSignal()
{
    // No program at the configured place: a failure to start, reported at once.
    FlashTool tool;
    QSignalSpy done(&tool, &FlashTool::programmingDone);
    tool.program(image.toStdString(), nullptr, BOARD_PCB_101_MANUFACTURING_TEST);
    QVERIFY(done.wait(5000));
    QCOMPARE(done.first().first().toBool(), false);
}

void FlashToolTest::settingsNameTheProgramAndScripts()
{
    QVERIFY(runtime->addProgram("tools/openocd", fakeOpenOcd(markerOnStderr)));
    QVERIFY(runtime->addFile("share/scripts/board/st_nucleo_f4.cfg", "# board"));
    QSettings settings;
    // The program path is absolute and the scripts path relative; the scripts path is resolved
    // against the runtime folder, as the checks below show.
    settings.setValue("openocd/program", runtime->path() + "/tools/openocd");
    settings.setValue("openocd/scripts", "share/scripts");
    FlashTool tool;
    // The settings are removed after the tool is built, so the tool must have read them in its
    // constructor.
    settings.remove("openocd");
    QSignalSpy done(&tool, &FlashTool::programmingDone);
    tool.program(image.toStdString(), nullptr, BOARD_PCB_101_MANUFACTURING_TEST);
    QVERIFY(done.wait(10000));
    QCOMPARE(done.first().first().toBool(), true);
    QFile args("args.txt");
    QVERIFY(args.open(QIODevice::ReadOnly));
    const QStringList sent = QString::fromUtf8(args.readAll()).split('\n', Qt::SkipEmptyParts);
    // Index 3 is the value after -s and index 9 the value after -f, following the argument order
    // checked in the first test.
    QCOMPARE(sent[3], runtime->path() + "/share/scripts");
    QCOMPARE(sent[9], runtime->path() + "/share/scripts/board/st_nucleo_f4.cfg");
}

void FlashToolTest::destroyingTheToolEndsTheRun()
{
    // exec makes sleep take over the script's own process; started.txt shows the script is
    // running.
    QVERIFY(runtime->addProgram(defaultProgram, fakeOpenOcd("echo started > started.txt\nexec sleep 60")));
    ListenerProbe listener;
    auto tool = std::make_unique<FlashTool>();
    tool->program(image.toStdString(), &listener, BOARD_PCB_101_MANUFACTURING_TEST);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists("started.txt"), 10000);
    QElapsedTimer clock;
    clock.start();
    // Destruction must return well within 5 s even though the sleep runs for 60 s, and must report
    // nothing to the listener afterwards.
    tool.reset();
    QVERIFY(clock.elapsed() < 5000);
    QTest::qWait(200);
    QVERIFY(listener.results.isEmpty());
}

void FlashToolTest::realOpenOcdWithoutProbeFailsFast()
{
    if (!QFile::exists("/usr/bin/openocd")) {
        // The install script puts OpenOCD on every build machine: in continuous integration its
        // absence is a broken machine, which a skip would report as a pass.
        if (qEnvironmentVariable("CI").compare("true", Qt::CaseInsensitive) == 0)
            QFAIL("/usr/bin/openocd is missing; scripts/install-deps.sh installs it");
        QSKIP("openocd is not installed");
    }
    // Settings passed to the constructor point at the system install and its script folder.
    OpenOcdSettings debian;
    debian.program = "/usr/bin/openocd";
    debian.scripts = "/usr/share/openocd/scripts";
    FlashTool tool(debian);
    ListenerProbe listener;
    StreamCapture console;
    tool.program(image.toStdString(), &listener, BOARD_PCB_101_MANUFACTURING_TEST);
    // With no probe attached, the real program fails, and the failure must arrive within 20 s.
    QTRY_COMPARE_WITH_TIMEOUT(listener.results.size(), 1, 20000);
    QCOMPARE(listener.results.first(), false);
    QVERIFY(listener.times.first() < 20000);
    QVERIFY(console.stdOut().find("Open On-Chip Debugger") != std::string::npos); // its stderr, echoed
}

void FlashToolTest::hangIsKilledAt30sAndSuccessReachesTheListener10sLater()
{
    // Both real delays, side by side in one wait.
    QVERIFY(runtime->addProgram(defaultProgram, fakeOpenOcd("echo $$ > pid-$1.txt\nexec sleep 120")));
    // The hanging script writes its own pid to pid-$1.txt; $1 is the first argument, -c, which
    // gives the name pid--c.txt read below. The second script, at another path, prints the marker.
    QVERIFY(runtime->addProgram("good/openocd", fakeOpenOcd(markerOnStderr)));
    FlashTool hanging;
    ListenerProbe hangListener;
    QSignalSpy hangDone(&hanging, &FlashTool::programmingDone);
    OpenOcdSettings good;
    good.program = "good/openocd";
    FlashTool succeeding(good);
    ListenerProbe goodListener;
    QSignalSpy goodDone(&succeeding, &FlashTool::programmingDone);

    hanging.program(image.toStdString(), &hangListener, BOARD_PCB_101_MANUFACTURING_TEST);
    succeeding.program(image.toStdString(), &goodListener, BOARD_PCB_101_MANUFACTURING_TEST);
    // programmingDone comes as soon as the marker is seen; the listener's true follows about 10 s
    // later.
    QVERIFY(goodDone.wait(10000));
    // markerAt is read from the listener's own clock, so the later difference uses one time base.
    const qint64 markerAt = goodListener.clock.elapsed();
    QTRY_COMPARE_WITH_TIMEOUT(hangListener.results.size(), 1, 60000);
    QCOMPARE(hangListener.results.first(), false);
    // The bound of 29500 ms leaves a little slack below the 30 s limit.
    QVERIFY2(hangListener.times.first() >= 29500, qPrintable(QString::number(hangListener.times.first())));
    QCOMPARE(hangDone.size(), 0); // with a listener the failure goes to it alone

    QCOMPARE(goodListener.results, QList<bool>{true});
    // The bound of 9500 ms likewise leaves slack below the 10 s delay.
    QVERIFY2(goodListener.times.first() - markerAt >= 9500, qPrintable(QString::number(goodListener.times.first())));
    // With a listener, a success is still signalled, exactly once.
    QCOMPARE(goodDone.size(), 1);

    // The hanging OpenOCD was killed.
    QFile pidFile("pid--c.txt");
    QVERIFY(pidFile.open(QIODevice::ReadOnly));
    const QByteArray pid = pidFile.readAll().trimmed();
    // The /proc entry disappears once the killed process is gone.
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists("/proc/" + pid), 5000);
}

QTEST_MAIN(FlashToolTest)
#include "tst_flashtool.moc"
