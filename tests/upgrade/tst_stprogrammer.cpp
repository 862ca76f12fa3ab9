// The STM32 programmer laid beside the program for Linux, run as the upgrade runs it, over a
// fake dfu-util first on PATH that records how it was called and prints dfu-util's progress.

#include "portDiscovery.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const char* const fakeDfuUtil = R"(#!/bin/sh
here=$(dirname "$0")/..
printf '%s\n' "$*" >> "$here/dfu-util.calls"
if [ "$1" = -l ]; then
  printf 'dfu-util 0.11\n\n'
  printf 'Found DFU: [1d50:6017] ver=0100, devnum=3, cfg=1, intf=0, path="1-4", alt=0, name="Other", serial="1"\n'
  i=0
  while [ "$i" -lt "${FAKE_STM32_DEVICES:-0}" ]; do
    for alt in 0 1; do
      printf 'Found DFU: [0483:df11] ver=2200, devnum=%d, cfg=1, intf=0, path="1-%d", alt=%d, name="@Flash", serial="X"\n' \
        $((i + 5)) $((i + 1)) $alt
    done
    i=$((i + 1))
  done
  exit 0
fi
while [ $# -gt 0 ]; do
  [ "$1" = -D ] && cp "$2" "$here/programmed.bin"
  shift
done
printf 'Opening DFU capable USB device...\n'
printf '\rErase   \t[============             ]  50%%         2048 bytes'
printf '\rErase   \t[=========================] 100%%         4096 bytes\nErase    done.\n'
for percent in 0 12 45 100; do
  printf '\rDownload\t[=====                    ] %3d%%         1024 bytes' $percent
done
printf '\nDownload done.\n'
exit ${FAKE_DFU_EXIT:-0}
)";

// An Intel hex image of `data` at `address`, 16 bytes a record.
QByteArray intelHex(quint32 address, const QByteArray& data)
{
    // A record is byte count, big-endian 16-bit offset, type, data, and a checksum that makes all
    // bytes sum to 0 mod 256. For type 4 with 0x0800 the bytes are 02 00 00 04 08 00, summing to
    // 0x0E, so the record is ":020000040800F2".
    auto record = [](int type, quint16 offset, const QByteArray& bytes) {
        QByteArray raw;
        raw.append(char(bytes.size())).append(char(offset >> 8)).append(char(offset & 0xFF)).append(char(type));
        raw.append(bytes);
        quint8 sum = 0;
        for (char byte : raw)
            sum += quint8(byte);
        raw.append(char(quint8(-sum)));
        return ':' + raw.toHex().toUpper() + '\n';
    };
    QByteArray upperAddress;
    // The char casts keep only the low byte of each shift, giving the address's top two bytes for
    // the type 4 upper-address record.
    upperAddress.append(char(address >> 24)).append(char(address >> 16));
    QByteArray image = record(4, 0, upperAddress);
    for (int at = 0; at < data.size(); at += 16)
        image += record(0, quint16(address + at), data.mid(at, 16));
    // A type 1 record with no data closes the image.
    return image + record(1, 0, {});
}

// Keeps exitCode at -1 and output empty when the programmer times out or crashes.
struct Run {
    int exitCode = -1;
    QStringList output;
    QByteArray errors;
};

} // namespace

class StProgrammerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void listsStm32DevicesInDfuMode_data();
    void listsStm32DevicesInDfuMode();
    void programsTheImageAtItsAddress_data();
    void programsTheImageAtItsAddress();
    void failuresEndNonZero_data();
    void failuresEndNonZero();

private:
    Run run(const QStringList& arguments, const QStringList& environment = {});
    QStringList dfuUtilCalls() const;
    // The fake's bin folder goes ahead of the inherited PATH, so it is found before any installed
    // dfu-util.
    QString pathWithFake() const { return work->filePath("bin") + ':' + qEnvironmentVariable("PATH"); }

    QString programmer;
    std::unique_ptr<QTemporaryDir> work;
};

void StProgrammerTest::initTestCase()
{
    // DEVKIT_SOURCE_DIR must name the source tree. The programmer is taken from its runtime folder
    // at the path the application uses.
    programmer = qEnvironmentVariable("DEVKIT_SOURCE_DIR") + "/runtime/" + stm32ProgrammerPath();
    QVERIFY2(QFileInfo(programmer).isExecutable(), qPrintable(programmer));
}

void StProgrammerTest::init()
{
    // A fresh folder for every test function means a calls file or programmed.bin left by one row
    // never reaches the next. Replacing the pointer deletes the previous folder.
    work = std::make_unique<QTemporaryDir>();
    QVERIFY(work->isValid());
    QDir(work->path()).mkpath("bin");
    QFile fake(work->filePath("bin/dfu-util"));
    QVERIFY(fake.open(QIODevice::WriteOnly));
    fake.write(fakeDfuUtil);
    fake.close();
    // The owner-execute bit is required, or the programmer cannot run the fake through PATH.
    QVERIFY(fake.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
}

Run StProgrammerTest::run(const QStringList& arguments, const QStringList& environment)
{
    QProcess process;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    // PATH is set before the row's assignments, so a row that sets PATH itself replaces the fake.
    variables.insert("PATH", pathWithFake());
    for (const QString& assignment : environment)
        variables.insert(assignment.section('=', 0, 0), assignment.section('=', 1));
    process.setProcessEnvironment(variables);
    // Relative names such as firmware.hex are resolved from the work folder.
    process.setWorkingDirectory(work->path());
    process.start(programmer, arguments);
    Run result;
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.output = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    result.errors = process.readAllStandardError();
    return result;
}

QStringList StProgrammerTest::dfuUtilCalls() const
{
    QFile calls(work->filePath("dfu-util.calls"));
    // No calls file means dfu-util was never run.
    if (!calls.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(calls.readAll()).split('\n', Qt::SkipEmptyParts);
}

void StProgrammerTest::listsStm32DevicesInDfuMode_data()
{
    QTest::addColumn<int>("devices");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("present");

    // The fake prints two alt lines per device, while the listing shows one total line. Only a
    // total of exactly one reads as present, so two devices give false.
    QTest::newRow("none") << 0 << "No STM32 device in DFU mode connected" << false;
    QTest::newRow("one") << 1 << "Total number of available STM32 device in DFU mode: 1" << true;
    QTest::newRow("two") << 2 << "Total number of available STM32 device in DFU mode: 2" << false;
}

void StProgrammerTest::listsStm32DevicesInDfuMode()
{
    QFETCH(int, devices);
    QFETCH(QString, line);
    QFETCH(bool, present);
    const Run listing = run({"-l"}, {QStringLiteral("FAKE_STM32_DEVICES=%1").arg(devices)});
    QCOMPARE(listing.exitCode, 0);
    QCOMPARE(listing.output, QStringList{line});
    // Listing makes exactly one dfu-util call, with -l alone.
    QCOMPARE(dfuUtilCalls(), QStringList{"-l"});
    QCOMPARE(parseStProgrammerListing(listing.output.join('\n').toUtf8()), present);
}

void StProgrammerTest::programsTheImageAtItsAddress_data()
{
    QTest::addColumn<quint32>("address");
    QTest::addColumn<QString>("target");

    // The target is the image's start address taken from the hex records, followed by ":leave".
    QTest::newRow("flash start") << quint32(0x08000000) << "0x08000000:leave";
    QTest::newRow("behind a boot sector") << quint32(0x08004000) << "0x08004000:leave";
}

void StProgrammerTest::programsTheImageAtItsAddress()
{
    QFETCH(quint32, address);
    QFETCH(QString, target);
    QByteArray firmware;
    // Forty bytes give data records of 16, 16 and 8 bytes.
    for (int i = 0; i < 40; ++i)
        firmware.append(char(i * 7));
    QFile image(work->filePath("firmware.hex"));
    QVERIFY(image.open(QIODevice::WriteOnly));
    image.write(intelHex(address, firmware));
    image.close();

    const Run upgrade = run({"--connect", "port=usb1", "-d", "firmware.hex", "--start", "0x8000001"});
    QCOMPARE(upgrade.exitCode, 0);
    const QStringList calls = dfuUtilCalls();
    QCOMPARE(calls.size(), 1);
    // Only the start of the call is fixed: device ID, alt 0 and target, then the file after -D.
    // programmed.bin matching the raw firmware shows the hex was turned back into bytes.
    QVERIFY2(calls.first().startsWith("-d 0483:df11 -a 0 -s " + target + " -D "), qPrintable(calls.first()));
    QFile programmed(work->filePath("programmed.bin"));
    QVERIFY(programmed.open(QIODevice::ReadOnly));
    QCOMPARE(programmed.readAll(), firmware);

    // What the upgrade's progress reads: a number at the very end of a line, the download's only.
    static const QRegularExpression progress("(([1-9]?[0-9])|(100))%$");
    QList<int> percentages;
    for (const QString& line : upgrade.output) {
        const QRegularExpressionMatch match = progress.match(line);
        if (match.hasMatch())
            percentages << match.captured(1).toInt();
    }
    QCOMPARE(percentages, (QList<int>{0, 12, 45, 100}));
}

void StProgrammerTest::failuresEndNonZero_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<bool>("programs");

    const QStringList upgrade{"--connect", "port=usb1", "-d", "firmware.hex", "--start", "0x8000001"};
    const QByteArray valid = intelHex(0x08000000, QByteArray(20, 'x'));
    // dfu-util runs and copies the image here, yet its exit code 74 must still end the programmer
    // non-zero.
    QTest::newRow("dfu-util fails") << upgrade << QStringList{"FAKE_DFU_EXIT=74"} << valid << true;
    // A null image writes no file, so the programmer finds nothing to program.
    QTest::newRow("no image") << upgrade << QStringList{} << QByteArray() << false;
    QTest::newRow("malformed image") << upgrade << QStringList{} << QByteArray(":10zz\n") << false;
    // The row's PATH replaces the one holding the fake, so no dfu-util is found.
    QTest::newRow("no dfu-util on PATH") << QStringList{"-l"} << QStringList{"PATH=/nonexistent"} << valid << false;
    QTest::newRow("unknown option") << QStringList{"--erase", "all"} << QStringList{} << valid << false;
    QTest::newRow("other port") << QStringList{"--connect", "port=usb2", "-d", "firmware.hex"} << QStringList{} << valid
                                << false;
    QTest::newRow("no image argument") << QStringList{"--connect", "port=usb1"} << QStringList{} << valid << false;
}

void StProgrammerTest::failuresEndNonZero()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QByteArray, image);
    QFETCH(bool, programs);
    if (!image.isNull()) {
        QFile file(work->filePath("firmware.hex"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(image);
    }
    const Run failed = run(arguments, environment);
    // Requiring a code above 0 also rejects the -1 left by a timeout or crash.
    QVERIFY(failed.exitCode > 0);
    QVERIFY(!failed.errors.trimmed().isEmpty());
    QCOMPARE(QFile::exists(work->filePath("programmed.bin")), programs);
    QVERIFY(!failed.output.join('\n').contains("File download complete"));
}

QTEST_MAIN(StProgrammerTest)
#include "tst_stprogrammer.moc"
