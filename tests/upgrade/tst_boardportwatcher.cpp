// The board list's background listing: answers come as signals, an incomplete listing answers
// nothing, and neither a missing nor a hanging PortProbe holds anyone up.

#include "BoardPortWatcher.h"
#include "ModalAnswerer.h"
#include "RuntimeFolder.h"
#include "SimulatedBoard.h"
#include "installationProblem.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <memory>

namespace {

// kill with signal 0 delivers nothing and only checks the pid, so this is true only when the call
// fails with ESRCH; an existing process owned by someone else (EPERM) counts as alive, and pid 0
// addresses the caller's own process group, so processIsGone(0) is false.
bool processIsGone(qint64 pid)
{
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// A PortProbe that notes its process id and then hangs.
const QByteArray hangingPortProbe = "#!/bin/sh\n"
                                    "echo $$ > \"$(dirname \"$0\")/probe.pid\"\n"
                                    "printf 'ttySIM0\\nTamrel DevKit\\n'\n"
                                    "exec sleep 30\n";

} // namespace

// Each test gets a fresh RuntimeFolder and a fresh quit counter from init, and cleanup clears the
// handler before the folder is destroyed.
class TestBoardPortWatcher : public QObject
{
    Q_OBJECT

    std::unique_ptr<RuntimeFolder> runtime;
    // Counts calls to the quit handler installed in init, so tests can require exactly one quit
    // after a reported installation problem, or none.
    int quitRequests = 0;

    // Reads the pid that hangingPortProbe writes beside itself, or returns 0 while the file is
    // missing; QTRY_VERIFY(probePid() != 0) therefore polls until the script has started.
    qint64 probePid() const
    {
        QFile file(runtime->path() + "/probe.pid");
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
    }

private slots:
    void init()
    {
        runtime = std::make_unique<RuntimeFolder>();
        QVERIFY(runtime->isValid());
        quitRequests = 0;
        // The lambda captures this, which is why cleanup swaps in nullptr before the next test
        // installs its own.
        setQuitRequestHandler([this] { ++quitRequests; });
    }

    void cleanup()
    {
        setQuitRequestHandler(nullptr);
        runtime.reset();
    }

    // Two boards run at once, and the DevKit watcher must answer only with ttySIM0, so the port
    // described as a DUT is left out.
    void answersWithTheBoardsPorts()
    {
        QVERIFY(runtime->addPortProbe());
        SimulatedBoard kit({"--port-name", "ttySIM0"});
        SimulatedBoard other({"--port-name", "ttySIM1", "--description", "Tamrel DUT"});
        QVERIFY(kit.isReady() && other.isReady());
        BoardPortWatcher watcher(DeviceType::DevKit);
        QSignalSpy answers(&watcher, &BoardPortWatcher::boardPortsListed);
        watcher.refresh();
        QVERIFY(answers.wait(5000));
        QCOMPARE(answers.takeFirst().first().toStringList(), QStringList{"ttySIM0"});
        watcher.refresh(); // nothing changed, the answer is fresh
        // 300 ms is room for a second answer to arrive; the count is 0 rather than 1 because
        // takeFirst already removed the first answer from the spy.
        QTest::qWait(300);
        QCOMPARE(answers.count(), 0);
    }

    // A board announced while PortProbe runs may miss Qt's half of the listing: the watcher
    // sees that the ports changed meanwhile and lists again, unasked.
    void portThatComesDuringTheListingIsListedNext()
    {
        QVERIFY(runtime->addPortProbe());
        // The real probe is kept under another name so the wrapper below can run it after its
        // one-time announcement.
        QVERIFY(QFile::rename(runtime->path() + "/PortProbe", runtime->path() + "/RealPortProbe"));
        // The marker file makes only the first run write ttySIM7 into the simulated ports folder,
        // so any later listing finds the port without a new announcement.
        QVERIFY(runtime->addProgram("PortProbe", "#!/bin/sh\n"
                                                 "here=$(dirname \"$0\")\n"
                                                 "if [ ! -e \"$here/announced\" ]; then\n"
                                                 "  touch \"$here/announced\"\n"
                                                 "  printf '%s\\nTamrel DevKit\\n' \"$here/announced\" > \"$DEVKIT_SIMULATED_PORTS/ttySIM7\"\n"
                                                 "fi\n"
                                                 "exec \"$here/RealPortProbe\"\n"));
        BoardPortWatcher watcher(DeviceType::DevKit);
        QSignalSpy answers(&watcher, &BoardPortWatcher::boardPortsListed);
        watcher.refresh();
        // The last answer is checked, not the first, because the first listing may have been made
        // before ttySIM7 was seen.
        QTRY_VERIFY_WITH_TIMEOUT(!answers.isEmpty() && answers.last().first().toStringList() == QStringList{"ttySIM7"},
                                 5000);
        QVERIFY(QFile::remove(runtime->simulatedPortsPath() + "/ttySIM7"));
        watcher.refresh();
        // After the port file is removed, a refresh must bring the list back to empty.
        QTRY_COMPARE_WITH_TIMEOUT(answers.last().first().toStringList(), QStringList{}, 5000);
    }

    // No PortProbe is added to the runtime folder, so the watcher finds none.
    void missingPortProbeIsReportedOnceAndQuits()
    {
        ModalAnswerer user;
        BoardPortWatcher watcher(DeviceType::DevKit);
        QSignalSpy answers(&watcher, &BoardPortWatcher::boardPortsListed);
        watcher.refresh();
        QVERIFY(user.waitForBoxes(1));
        QCOMPARE(user.boxes().first().icon, QMessageBox::Critical);
        QCOMPARE(user.boxes().first().text, QString("PortProbe not found. Please verify installation."));
        QCOMPARE(quitRequests, 1);
        // The list keeps asking every second while the application winds down.
        for (int tick = 0; tick < 3; ++tick) {
            watcher.refresh();
            QTest::qWait(100);
        }
        // After three further refreshes there is still a single box and a single quit request, and
        // no list was ever sent.
        QCOMPARE(user.boxes().size(), 1);
        QCOMPARE(quitRequests, 1);
        QCOMPARE(answers.count(), 0);
    }

    void hangingPortProbeAnswersNothingAndIsKilled()
    {
        QVERIFY(runtime->addProgram("PortProbe", hangingPortProbe));
        BoardPortWatcher watcher(DeviceType::DevKit);
        QSignalSpy answers(&watcher, &BoardPortWatcher::boardPortsListed);
        QElapsedTimer clock;
        clock.start();
        watcher.refresh();
        // refresh returns within 200 ms even though the probe hangs for 30 s, so it starts the
        // listing and does not wait for it.
        QVERIFY(clock.elapsed() < 200); // only started
        QTRY_VERIFY(probePid() != 0);
        // The probe is allowed listingLimitMs plus 3 s to be ended; without a kill it would live
        // for the full 30 s.
        QTRY_VERIFY_WITH_TIMEOUT(processIsGone(probePid()), BoardPortWatcher::listingLimitMs + 3000);
        // This wait catches a listing that might still be sent after the probe was killed.
        QTest::qWait(200);
        QCOMPARE(answers.count(), 0);
    }

    void unstartablePortProbeAnswersNothing()
    {
        // A PortProbe that exists but cannot run must stay silent: no answer and, unlike a missing
        // one, no message box.
        QVERIFY(runtime->addFile("PortProbe", "not a program"));
        ModalAnswerer user;
        BoardPortWatcher watcher(DeviceType::DevKit);
        QSignalSpy answers(&watcher, &BoardPortWatcher::boardPortsListed);
        watcher.refresh();
        QTest::qWait(500);
        QCOMPARE(answers.count(), 0);
        QVERIFY(user.boxes().isEmpty());
    }

    void discardedListingAnswersNothing()
    {
        QVERIFY(runtime->addPortProbe());
        QVERIFY(QFile::rename(runtime->path() + "/PortProbe", runtime->path() + "/RealPortProbe"));
        // The wrapper sleeps 0.3 s before the real probe, so discard() arrives while that listing
        // is still running.
        QVERIFY(runtime->addProgram("PortProbe", "#!/bin/sh\nsleep 0.3\nexec \"$(dirname \"$0\")/RealPortProbe\"\n"));
        BoardPortWatcher watcher(DeviceType::DevKit);
        QSignalSpy answers(&watcher, &BoardPortWatcher::boardPortsListed);
        watcher.refresh();
        watcher.discard();
        // 800 ms covers the 0.3 s delay and the listing itself, so a discarded result would have
        // arrived by now.
        QTest::qWait(800);
        QCOMPARE(answers.count(), 0);
        watcher.refresh();
        QVERIFY(answers.wait(5000));
        // With no simulated boards, the fresh listing answers with an empty list.
        QCOMPARE(answers.first().first().toStringList(), QStringList{});
    }

    void destroyedWatcherEndsItsListing()
    {
        QVERIFY(runtime->addProgram("PortProbe", hangingPortProbe));
        auto watcher = std::make_unique<BoardPortWatcher>(DeviceType::DevKit);
        watcher->refresh();
        QTRY_VERIFY(probePid() != 0);
        QElapsedTimer clock;
        clock.start();
        watcher.reset();
        // Destruction must take less than listingLimitMs, so the destructor does not wait for the
        // limit; the elapsed time is printed on failure.
        QVERIFY2(clock.elapsed() < BoardPortWatcher::listingLimitMs, qPrintable(QString::number(clock.elapsed())));
        // Checked right after reset, without polling, so the probe must already be gone when the
        // destructor returns.
        QVERIFY(processIsGone(probePid()));
    }
};

QTEST_MAIN(TestBoardPortWatcher)
#include "tst_boardportwatcher.moc"
