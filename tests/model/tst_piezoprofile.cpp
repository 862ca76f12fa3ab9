/*
 * Checks the piezo model catalogue. getPiezoProfile and getPiezoProfileName return optionals that
 * are filled for catalogued model numbers and empty for any other. Catalogue rows compare the
 * model number, name and voltage bounds, and the remaining rows probe gaps and the extremes of the
 * model range.
 */
#include "piezoProfile.h"

#include <QtTest>

class TestPiezoProfile : public QObject {
    Q_OBJECT

private slots:
    void catalogue_data();
    void catalogue();
    void modelsOutsideTheCatalogueAreNotFound_data();
    void modelsOutsideTheCatalogueAreNotFound();
};

void TestPiezoProfile::catalogue_data()
{
    // Models are uint columns so that rows can carry values beyond a byte, such as 256 and
    // 0xFFFFFFFF.
    QTest::addColumn<uint>("model");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");

    QTest::newRow("1") << 1u << "TDK 1204H018V060" << -10000 << 60000;
    QTest::newRow("2") << 2u << "TDK 0904H014V060" << -10000 << 60000;
    QTest::newRow("3") << 3u << "TDK 0909H011V060" << -10000 << 60000;
    QTest::newRow("20") << 20u << "TDK 1313H018V120" << -20000 << 120000;
    QTest::newRow("21") << 21u << "TDK 2626H023V120" << -20000 << 120000;
    QTest::newRow("22") << 22u << "TDK 1919H021V120" << -20000 << 120000;
    QTest::newRow("24") << 24u << "TDK 6005H080V120" << -20000 << 120000;
    QTest::newRow("30") << 30u << "Bimitech PUA3020-5H200" << -95000 << 95000;
    // Model 255 is catalogued with both voltage bounds at zero.
    QTest::newRow("custom") << 255u << "Custom" << 0 << 0;
}

void TestPiezoProfile::catalogue()
{
    QFETCH(uint, model);
    QFETCH(QString, name);
    QFETCH(int, minimum);
    QFETCH(int, maximum);

    const std::optional<PiezoParams> profile = getPiezoProfile(PiezoModelEnum(model));
    QVERIFY(profile);
    QCOMPARE(uint(profile->model), model);
    QCOMPARE(profile->minimumVoltage, minimum);
    QCOMPARE(profile->maximumVoltage, maximum);
    // The name is compared as an optional, so an empty result fails just as a wrong name would.
    QCOMPARE(getPiezoProfileName(PiezoModelEnum(model)), std::optional<QString>(name));
}

void TestPiezoProfile::modelsOutsideTheCatalogueAreNotFound_data()
{
    QTest::addColumn<uint>("model");

    // The values sit next to catalogued numbers (4, 19, 23, 25, 29, 31, 254, 256), plus 0 and the
    // uint maximum.
    for (uint model : {0u, 4u, 19u, 23u, 25u, 29u, 31u, 254u, 256u, 0xFFFFFFFFu})
        QTest::addRow("%u", model) << model;
}

// A board may report any model byte; asking for it must neither fail nor change
// what later lookups find.
void TestPiezoProfile::modelsOutsideTheCatalogueAreNotFound()
{
    QFETCH(uint, model);

    QVERIFY(!getPiezoProfile(PiezoModelEnum(model)));
    QVERIFY(!getPiezoProfileName(PiezoModelEnum(model)));
    // The profile lookup is repeated after the name lookup to show that neither query leaves
    // behind an entry that a later lookup would find.
    QVERIFY(!getPiezoProfile(PiezoModelEnum(model)));
}

QTEST_GUILESS_MAIN(TestPiezoProfile)
#include "tst_piezoprofile.moc"
