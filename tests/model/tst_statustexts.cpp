/*
 * Checks the program's fixed text tables against their expected contents: the IC status messages
 * keyed by error code, the board type names keyed by board enum, and the application's identity
 * strings and About text. The About text is also read during static initialisation, before main,
 * and compared with the text built at run time.
 */
#include "ApplicationInfo.h"
#include "BoardTypeNames.h"
#include "IcStatus.h"

#include <QtTest>

namespace {

// Read while other translation units are still being initialised.
const QString aboutTextSeenBeforeMain = ABOUT_TEXT();

} // namespace

class TestStatusTexts : public QObject {
    Q_OBJECT

private slots:
    void icStatusTexts();
    void codesWithoutTextFindNothing_data();
    void codesWithoutTextFindNothing();
    void boardTypeNames_data();
    void boardTypeNames();
    void boardTypesWithoutName();
    void aboutText();
};

void TestStatusTexts::icStatusTexts()
{
    const QStringList texts{
        "IC Controller error",
        "Short circuit detected between VOUT and VIN",
        "VDD is too low",
        "Vin is too low",
        "Problem with current detection",
        "Maximum temperature exceeded",
        "Maximum voltage exceeded",
        "Vin voltage exceeded",
        "Maximum power, distortion likely",
    };
    const QMap<Device::IcError, QString>& map = Device::icStatusMap();
    // QMap::values() returns values in ascending key order, so this one comparison checks each
    // text and also which code it belongs to.
    QCOMPARE(map.values(), texts); // ordered by code 0 to 8
    QCOMPARE(map.firstKey(), Device::IcError(0));
    QCOMPARE(map.lastKey(), Device::IcError(8));
}

void TestStatusTexts::codesWithoutTextFindNothing_data()
{
    QTest::addColumn<int>("statusByte"); // as the event carries it, a signed byte

    // 9 is one past the last code. 127, -1 and -128 are the ends of the signed byte range,
    // including the negative values a raw byte turns into.
    for (int code : {9, 127, -1, -128})
        QTest::addRow("%d", code) << code;
}

void TestStatusTexts::codesWithoutTextFindNothing()
{
    QFETCH(int, statusByte);

    // Narrowing through qint8 reproduces how an event's byte becomes a code. For example, -128
    // stays -128 and is not read as 128.
    const Device::IcError code = static_cast<Device::IcError>(static_cast<qint8>(statusByte));
    QVERIFY(!Device::icStatusMap().contains(code));
    QVERIFY(Device::icStatusMap().value(code).isNull());
    QVERIFY(Device::icStatusMap()[code].isNull());
    // A size still at 9 shows that neither value() nor operator[] added an entry for the missing
    // code.
    QCOMPARE(Device::icStatusMap().size(), 9);
}

void TestStatusTexts::boardTypeNames_data()
{
    QTest::addColumn<int>("boardType");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("length");

    // The length column checks that each stored name covers exactly its characters. The "count"
    // row shows that the enum's length member, 25, also has a name.
    QTest::newRow("first") << 0 << "BOARD_PCB_064" << 13;
    QTest::newRow("PCP spelling") << 3 << "BOARD_PCP_074_TestBench" << 23;
    QTest::newRow("before the gap") << 9 << "BOARD_PCB_087_MANUFACTURING_TEST" << 32;
    QTest::newRow("after the gap") << 16 << "BOARD_PCB_092_HTOL_BT005" << 24;
    QTest::newRow("last board") << 24 << "BOARD_PCB_187_B1_QVR7350_DEVKIT" << 31;
    QTest::newRow("count") << 25 << "BoardSupportType_Length" << 23;
}

void TestStatusTexts::boardTypeNames()
{
    QFETCH(int, boardType);
    QFETCH(QString, name);
    QFETCH(int, length);

    const auto& names = Board::boardEnumMapping();
    const auto entry = names.find(BoardSupportType(boardType));
    QVERIFY(entry != names.end());
    QCOMPARE(int(entry->second.size()), length);
    // The string is built from data() and size(), so only the stored characters are compared.
    QCOMPARE(QString::fromUtf8(entry->second.data(), int(entry->second.size())), name);
}

void TestStatusTexts::boardTypesWithoutName()
{
    const auto& names = Board::boardEnumMapping();
    // There are 20 entries: codes 0 to 9 and 16 to 25, with the gap of 10 to 15 left unnamed.
    QCOMPARE(names.size(), std::size_t(20));
    for (int type = 10; type <= 15; ++type)
        QVERIFY(names.find(BoardSupportType(type)) == names.end());
    QVERIFY(names.find(BoardSupportType(26)) == names.end());
}

void TestStatusTexts::aboutText()
{
    QCOMPARE(appName(), QString("Tamrel Development Kit"));
    QCOMPARE(APPLICATION_ICON(), QString("tamrel.ico"));
    QCOMPARE(APPLICATION_VERSION(), QString("2.12.2"));
    QCOMPARE(APPLICATION_BUILD(), QString("2.12.2+0.r1a83v7"));
    QVERIFY(!ORGANIZATION_NAME().isEmpty());
    QVERIFY(!ORGANIZATION_DOMAIN().isEmpty());

    const QString about = ABOUT_TEXT();
    QCOMPARE(aboutTextSeenBeforeMain, about);
    const QString heading = "<p><b>Tamrel Development Kit</b></p><p>" + ORGANIZATION_NAME() + "</p><p>";
    QVERIFY(about.startsWith(heading));
    const int version = about.indexOf("<p>Version: 2.12.2+0.r1a83v7</p>");
    // The heading ends with an open paragraph, so the notice must lie after the heading and before
    // the version paragraph.
    QVERIFY(version > heading.size()); // the notice lies between the two
    QVERIFY(!about.mid(heading.size(), version - heading.size()).contains("</p>"));
    const QString link = "<p>Visit <a href=\"https://" + ORGANIZATION_DOMAIN() + "\">" + ORGANIZATION_DOMAIN()
        + "</a></p>";
    QVERIFY(about.endsWith(link));
    // The version paragraph must be followed directly by the link, with nothing in between.
    QCOMPARE(version + int(strlen("<p>Version: 2.12.2+0.r1a83v7</p>")), about.size() - link.size());
}

QTEST_GUILESS_MAIN(TestStatusTexts)
#include "tst_statustexts.moc"
