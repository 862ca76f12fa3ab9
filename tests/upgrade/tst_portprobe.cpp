// The project's PortProbe: on this machine's own sysfs, on a fake sysfs tree laid out as the
// kernel lays out USB serial devices, and with announced simulated boards.

#include "RuntimeFolder.h"
#include "SimulatedBoard.h"
#include "portDiscovery.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// finished is true only for a normal exit within the time limit. exitCode stays -1 until a run
// fills it in.
struct ProbeRun {
    bool finished = false;
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

ProbeRun runPortProbe(const RuntimeFolder& folder, const QString& sysfsRoot = QString())
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // DEVKIT_SYSFS_ROOT is set only when a root is given. Without it, PortProbe reads the
    // machine's real sysfs.
    if (!sysfsRoot.isEmpty())
        environment.insert(QStringLiteral("DEVKIT_SYSFS_ROOT"), sysfsRoot);
    process.setProcessEnvironment(environment);
    process.start(folder.path() + QStringLiteral("/PortProbe"), QStringList{});
    ProbeRun run;
    // A crash or a run past 5 s counts as unfinished. The exit code and whatever output already
    // arrived are still read.
    run.finished = process.waitForFinished(5000) && process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.output = process.readAllStandardOutput();
    run.errors = process.readAllStandardError();
    return run;
}

// A sysfs tree as the kernel lays it out: class/tty/<name> links to the tty's folder below its
// device, whose "device" link leads back up to the device (for CDC ACM the USB interface, for a
// USB-serial converter the converter's port below the interface).
class FakeSysfs
{
public:
    bool isValid() const { return root.isValid(); }
    QString path() const { return root.path(); }

    // Writes a uevent marking a USB device, plus product and manufacturer files. Each ends with a
    // newline, as sysfs attribute files do.
    QString addUsbDevice(const QString& folder, const QByteArray& product, const QByteArray& manufacturer)
    {
        addFolder(folder, "DEVTYPE=usb_device\n");
        write(folder + "/product", product + '\n');
        write(folder + "/manufacturer", manufacturer + '\n');
        return folder;
    }

    QString addInterface(const QString& folder, const QByteArray& interfaceString)
    {
        addFolder(folder, "DEVTYPE=usb_interface\nDRIVER=cdc_acm\n");
        // A null array writes no interface file at all, as for the converter below. An empty but
        // non-null array would still write a file holding only a newline.
        if (!interfaceString.isNull())
            write(folder + "/interface", interfaceString + '\n');
        return folder;
    }

    QString addFolder(const QString& folder, const QByteArray& uevent)
    {
        QDir(root.path()).mkpath(folder);
        write(folder + "/uevent", uevent);
        return folder;
    }

    // All paths are relative to the root. The class link climbs two levels from class/tty; the
    // tty's device link "../.." goes from "<device>/tty/<name>" back up to "<device>". For
    // example, "X/tty/ttyACM0/device" resolves to X.
    bool addTty(const QString& name, const QString& deviceFolder)
    {
        const QString ttyFolder = deviceFolder + "/tty/" + name;
        QDir(root.path()).mkpath(ttyFolder);
        QDir(root.path()).mkpath("class/tty");
        return link("../../" + ttyFolder, "class/tty/" + name) && link("../..", ttyFolder + "/device");
    }

    // A virtual tty gets only the class link and no device link, so it leads to no USB device.
    bool addVirtualTty(const QString& name)
    {
        const QString ttyFolder = "devices/virtual/tty/" + name;
        QDir(root.path()).mkpath(ttyFolder);
        QDir(root.path()).mkpath("class/tty");
        return link("../../" + ttyFolder, "class/tty/" + name);
    }

private:
    void write(const QString& relativePath, const QByteArray& content)
    {
        QFile file(root.filePath(relativePath));
        // A QVERIFY failure here returns only from this helper. The calling test goes on and fails
        // later on the missing file.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    bool link(const QString& target, const QString& relativeLink)
    {
        // The target is stored as given, so relative targets are resolved from the folder holding
        // the link.
        return ::symlink(QFile::encodeName(target).constData(),
                         QFile::encodeName(root.filePath(relativeLink)).constData()) == 0;
    }

    QTemporaryDir root;
};

QStringList lines(const QByteArray& output)
{
    // SkipEmptyParts drops the empty part after the final newline, along with any blank lines.
    return QString::fromUtf8(output).split('\n', Qt::SkipEmptyParts);
}

} // namespace

class PortProbeTest : public QObject
{
    Q_OBJECT

private slots:
    void listsNothingButUsbPortsOnThisMachine();
    void listsUsbSerialDevicesOfSysfs();
    void namesThePortBeforeEachLineOfASimulatedBoard();
};

void PortProbeTest::listsNothingButUsbPortsOnThisMachine()
{
    RuntimeFolder folder;
    QVERIFY(folder.addPortProbe());
    const ProbeRun run = runPortProbe(folder);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.errors, QByteArray());

    // Whatever USB serial devices this machine has (usually none), each listed line pair is
    // one of them: a port named in sysfs, then one of its strings.
    const QStringList usbPorts = QDir("/sys/class/tty").entryList({"ttyACM*", "ttyUSB*"}, QDir::AllEntries | QDir::System);
    const QStringList listed = lines(run.output);
    // Output comes in pairs, so an odd count means a port line without its string, or the reverse.
    QCOMPARE(listed.size() % 2, 0);
    for (int i = 0; i < listed.size(); i += 2)
        QVERIFY2(usbPorts.contains(listed[i]), qPrintable(listed[i]));
}

void PortProbeTest::listsUsbSerialDevicesOfSysfs()
{
    FakeSysfs sysfs;
    QVERIFY(sysfs.isValid());
    const QString hub = "devices/pci0000:00/0000:00:14.0/usb1";
    const QString board = sysfs.addUsbDevice(hub + "/1-2", "Tamrel DevKit", "Tamrel");
    // For CDC ACM, the tty sits under the interface, and the interface sits under the USB device
    // that holds the product and manufacturer strings.
    QVERIFY(sysfs.addTty("ttyACM0", sysfs.addInterface(board + "/1-2:1.0", "CDC ACM Data")));
    const QString converter = sysfs.addUsbDevice(hub + "/1-3", "FT232R USB UART", "");
    const QString converterInterface = sysfs.addInterface(converter + "/1-3:1.0", QByteArray());
    // For the converter, the tty sits one level deeper, below its own ttyUSB0 folder under the
    // interface.
    QVERIFY(sysfs.addTty("ttyUSB0", sysfs.addFolder(converterInterface + "/ttyUSB0", "DRIVER=ftdi_sio\n")));
    // A platform serial port and a virtual console are added too; neither may appear in the
    // listing.
    QVERIFY(sysfs.addTty("ttyS0", sysfs.addFolder("devices/platform/serial8250/serial8250:0", "DEVTYPE=port\n")));
    QVERIFY(sysfs.addVirtualTty("tty0"));

    RuntimeFolder folder;
    QVERIFY(folder.addPortProbe());
    const ProbeRun run = runPortProbe(folder, sysfs.path());
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    // The port is repeated before the interface, product and manufacturer strings. The converter
    // has no interface file and an empty manufacturer, so it yields only its product pair.
    QCOMPARE(lines(run.output), (QStringList{"ttyACM0", "CDC ACM Data", "ttyACM0", "Tamrel DevKit", "ttyACM0", "Tamrel",
                                             "ttyUSB0", "FT232R USB UART"}));
    // The board is found by its product string although its interface string comes first.
    QCOMPARE(parsePortProbeOutput(run.output, "DevKit"), QStringList{"ttyACM0"});
}

void PortProbeTest::namesThePortBeforeEachLineOfASimulatedBoard()
{
    RuntimeFolder folder;
    QVERIFY(folder.addPortProbe());
    // An empty fake sysfs hides the machine's real devices, so only the simulated board is listed.
    FakeSysfs noDevices;
    // Two descriptions are given. Each is expected to be listed behind its own copy of the port
    // name.
    SimulatedBoard board({"--description", "CDC data", "--description", "Tamrel DevKit"});
    QVERIFY(board.isReady());
    const ProbeRun run = runPortProbe(folder, noDevices.path());
    QVERIFY(run.finished);
    QCOMPARE(lines(run.output), (QStringList{"ttySIM0", "CDC data", "ttySIM0", "Tamrel DevKit"}));
}

QTEST_MAIN(PortProbeTest)
#include "tst_portprobe.moc"
