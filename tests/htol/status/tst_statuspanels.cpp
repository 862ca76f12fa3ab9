/*
 * Checks the status panels: a single Motherboard card, the MotherboardWidget grid of cards, and
 * the GeneralStatusWidget summary. A card adds each status to running totals, shows them as text,
 * and tints each field from white towards red as its count rises. The grid routes a status to the
 * cards of its motherboard id. The general panel adds up the counts of checked sockets, learning
 * which are checked from the grid it is handed. Clicking a card unchecks it, and it then ignores
 * statuses until clicked again.
 */
#include "HtolStatusPayload.h"
#include "HtolTestMain.h"
#include "status/GeneralStatusWidget.h"
#include "status/Motherboard.h"
#include "status/MotherboardWidget.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include <limits>

namespace {

QString sheetOf(uint8_t component)
{
    // Red stays at full while green and blue take the given component, so 255 gives white and 0
    // gives pure red.
    return QString("background-color: rgb(255,%1, %1);").arg(component);
}

// The card's six fields in grid order: SPI, output, state, OVV, OVT, FIFO.
QList<QLineEdit*> fieldsOf(const Motherboard& card)
{
    QList<QLineEdit*> fields = card.findChildren<QLineEdit*>();
    return fields;
}

QStringList textsOf(const QList<QLineEdit*>& fields)
{
    QStringList texts;
    for (const QLineEdit* field : fields)
        texts << field->text();
    return texts;
}

QStringList generalTexts(const GeneralStatusWidget& panel)
{
    return textsOf(panel.findChildren<QLineEdit*>());
}

} // namespace

class TestStatusPanels : public QObject
{
    Q_OBJECT

private slots:
    void colourComponent_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<unsigned int>("divisor");
        QTest::addColumn<int>("component");
        // Counts of zero or below stay white. Any positive count starts at 225, and from 31
        // upwards the component is 255 minus the count, reaching 0 at 255 and staying there.
        QTest::newRow("nothing") << 0 << 1u << 255;
        QTest::newRow("negative") << -5 << 1u << 255;
        QTest::newRow("first error") << 1 << 1u << 225;
        QTest::newRow("30") << 30 << 1u << 225;
        QTest::newRow("31") << 31 << 1u << 224;
        QTest::newRow("254") << 254 << 1u << 1;
        QTest::newRow("255 stays red") << 255 << 1u << 0;
        QTest::newRow("huge stays red") << std::numeric_limits<int>::max() << 1u << 0;
        // With divisor 100 the count is divided first and truncated: 3100 gives 31 and so 224, and
        // 25499 gives 254 and so 1. Yet 99, below one unit, already gets the first tint of 225.
        QTest::newRow("output 99") << 99 << 100u << 225;
        QTest::newRow("output 3100") << 3100 << 100u << 224;
        QTest::newRow("output 25499") << 25499 << 100u << 1;
        QTest::newRow("output 25500 stays red") << 25500 << 100u << 0;
    }

    void colourComponent()
    {
        QFETCH(int, value);
        QFETCH(unsigned int, divisor);
        QFETCH(int, component);
        QCOMPARE(int(Motherboard::calculateColorAbsolute(value, divisor)), component);
    }

    void newCardReadsZeroInWhite()
    {
        Motherboard card(3, 7);
        QCOMPARE(card.objectName(), QString("MbButton"));
        // A new card starts checked with its sockets enabled, and is labelled "MB 3.7" from its
        // two constructor arguments.
        QVERIFY(card.isChecked());
        QVERIFY(card.isDutEnabled());
        const QStringList labels = [&] {
            QStringList texts;
            for (const QLabel* label : card.findChildren<QLabel*>())
                texts << label->text();
            return texts;
        }();
        QVERIFY(labels.contains("MB 3.7"));
        card.refresh();
        for (QLineEdit* field : fieldsOf(card)) {
            QCOMPARE(field->text(), QString("0"));
            QCOMPARE(field->styleSheet(), sheetOf(255));
            QCOMPARE(field->objectName(), QString("MbLineEdit"));
        }
    }

    void cardAddsUpAndTints()
    {
        Motherboard card(0, 0);
        card.updateFields(scCounts(1, 31, -1, 254, 300, 3100));
        // A second status of zeros must leave the totals as they were, because statuses add up
        // rather than replace.
        card.updateFields(scCounts(0, 0, 0, 0, 0, 0));
        card.refresh();
        // The second count given to scCounts lands in icErrorOvt and the fifth in spi.
        const HtolScStatus totals = card.getScStatus();
        QCOMPARE(totals.icErrorOvt, qint64(31));
        QCOMPARE(totals.spi, qint64(300));
        // Keying by text works only because all six totals differ.
        QMap<QString, QString> sheetByText;
        for (QLineEdit* field : fieldsOf(card))
            sheetByText.insert(field->text(), field->styleSheet());
        QCOMPARE(sheetByText.value("1"), sheetOf(225));
        QCOMPARE(sheetByText.value("31"), sheetOf(224));
        QCOMPARE(sheetByText.value("-1"), sheetOf(255));
        QCOMPARE(sheetByText.value("254"), sheetOf(1));
        // 300 is past 255, so the SPI field is full red. The output field's 3100 is divided by 100
        // to 31 and gets 224.
        QCOMPARE(sheetByText.value("300"), sheetOf(0));
        QCOMPARE(sheetByText.value("3100"), sheetOf(224));
    }

    // Totals past 32 bits once wrapped round to white: a socket in deep trouble looked healthy.
    void totalsPast32BitsStayRed()
    {
        Motherboard card(0, 0);
        for (int i = 0; i < 3; ++i)
            card.updateFields(scCounts(0, 0, 0, 0, 0, 0xFFFFFFFFLL));
        card.refresh();
        QCOMPARE(card.getScStatus().output, 3 * 0xFFFFFFFFLL);
        // Fields still at zero are white by rule, so only the field carrying the total is checked.
        for (QLineEdit* field : fieldsOf(card))
            if (field->text() != "0")
                QCOMPARE(field->styleSheet(), sheetOf(0));
    }

    // Six characters cut a total of 4000000000 to "400000": a wrong number on screen.
    void wideTotalsAreShownInUnits_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("text");
        // A total of up to six characters, minus sign included, is shown whole. Beyond that it is
        // scaled to k, M or G as the rows below show.
        QTest::newRow("fits") << qint64(25000) << "25000";
        QTest::newRow("six digits fit") << qint64(123456) << "123456";
        QTest::newRow("largest that fits") << qint64(999999) << "999999";
        QTest::newRow("negative fits") << qint64(-9999) << "-9999";
        QTest::newRow("negative of six characters fits") << qint64(-99999) << "-99999";
        QTest::newRow("seven digits in millions") << qint64(1000000) << "1.0M";
        QTest::newRow("millions") << qint64(12345678) << "12.3M";
        QTest::newRow("billions") << qint64(4000000000LL) << "4.0G";
        QTest::newRow("negative in thousands") << qint64(-250000) << "-250k";
        // -999999 is seven characters long, and its shortened form comes out as -1.0M rather than
        // in thousands.
        QTest::newRow("negative rounds up to millions") << qint64(-999999) << "-1.0M";
    }

    void wideTotalsAreShownInUnits()
    {
        QFETCH(qint64, total);
        QFETCH(QString, text);
        Motherboard card(0, 0);
        card.updateFields(scCounts(0, 0, 0, 0, 0, total));
        card.refresh();
        QLineEdit* output = nullptr;
        for (QLineEdit* field : fieldsOf(card))
            if (field->toolTip() == QString::number(total))
                output = field;
        QVERIFY(output);
        QCOMPARE(output->text(), text);
    }

    void uncheckedCardIgnoresStatusesAndKeepsItsTotals()
    {
        Motherboard card(1, 2);
        QSignalSpy toggles(&card, &Motherboard::motherBoardCardToggle);
        card.updateFields(scCounts(0, 0, 0, 0, 2, 0));
        card.refresh();
        // The click unchecks the card, emits the toggle signal with false, and disables all six
        // fields.
        QTest::mouseClick(&card, Qt::LeftButton);
        QVERIFY(!card.isDutEnabled());
        for (QLineEdit* field : fieldsOf(card))
            QVERIFY(!field->isEnabled());
        // This status is ignored while the card is unchecked, so the SPI total stays at 2, not 7.
        card.updateFields(scCounts(0, 0, 0, 0, 5, 0));
        card.refresh();
        QCOMPARE(card.getScStatus().spi, qint64(2));
        QTest::mouseClick(&card, Qt::LeftButton);
        QVERIFY(card.isDutEnabled());
        // Once checked again, counting resumes from the kept total: 2 plus 1 gives 3, readable
        // without a refresh.
        card.updateFields(scCounts(0, 0, 0, 0, 1, 0));
        QCOMPARE(card.getScStatus().spi, qint64(3));
        QCOMPARE(toggles.size(), 2);
        QCOMPARE(toggles[0][0].toBool(), false);
        QCOMPARE(toggles[1][0].toBool(), true);
        for (QLineEdit* field : fieldsOf(card))
            QVERIFY(field->isEnabled());
    }

    void cardResetShowsZeroAndRefreshWhitens()
    {
        Motherboard card(0, 0);
        card.updateFields(scCounts(4, 4, 4, 4, 4, 4));
        card.refresh();
        // resetValue zeros the texts at once but keeps the tint from the last refresh, 225 for a
        // count of 4. Only the next refresh turns every field white.
        card.resetValue();
        QCOMPARE(textsOf(fieldsOf(card)), QStringList({"0", "0", "0", "0", "0", "0"}));
        QCOMPARE(fieldsOf(card).first()->styleSheet(), sheetOf(225));
        card.refresh();
        for (QLineEdit* field : fieldsOf(card))
            QCOMPARE(field->styleSheet(), sheetOf(255));
    }

    void gridRoutesByMotherboardAndSkipsUncheckedSockets()
    {
        MotherboardWidget grid;
        GeneralStatusWidget general;
        // Unchecks socket 1 of motherboard 4.
        QTest::mouseClick(grid.card(4, 1), Qt::LeftButton);
        HtolController::HtolStatus status;
        status.mbId = 4;
        status.cycles = 200;
        status.scStatus[0] = scCounts(0, 0, 0, 0, 2, 0);
        status.scStatus[1] = scCounts(0, 0, 0, 0, 2, 0);
        // The general panel is handed the grid to learn which sockets are checked, and both panels
        // receive the same status.
        general.updateFields(status, &grid);
        grid.updateFields(status);
        general.refresh(0);
        // Only socket 0 takes its 2 SPI errors. Unchecked socket 1 and the other motherboards stay
        // at zero.
        QCOMPARE(grid.getMbStatus(4).scStatus[0].spi, qint64(2));
        QCOMPARE(grid.getMbStatus(4).scStatus[1].spi, qint64(0));
        QCOMPARE(grid.getMbStatus(3).scStatus[0].spi, qint64(0));
        // The fields read: motherboard id, SPI, output, the other four counts, total error, cycles
        // and elapsed time. Total error is 2 because socket 1 is left out.
        QCOMPARE(generalTexts(general),
                 QStringList({"4", "2", "0", "0", "0", "0", "0", "2", "200", "0:00:00,000"}));
    }

    void totalErrorIsTheSumAndCyclesCountWhateverTheSockets()
    {
        MotherboardWidget grid;
        GeneralStatusWidget general;
        for (int socket = 0; socket < 8; ++socket)
            QTest::mouseClick(grid.card(2, socket), Qt::LeftButton);
        HtolController::HtolStatus ignored;
        ignored.mbId = 2;
        ignored.cycles = 255;
        ignored.scStatus[0] = scCounts(9, 9, 9, 9, 9, 9);
        general.updateFields(ignored, &grid);
        HtolController::HtolStatus counted;
        counted.mbId = 0;
        counted.cycles = 1;
        // Socket 7's 1 and socket 6's -1 cancel out in the first count.
        counted.scStatus[7] = scCounts(1, 2, 3, 4, 5, 0xFFFFFFFFLL);
        counted.scStatus[6] = scCounts(-1, 0, 0, 0, 0, 0);
        general.updateFields(counted, &grid);
        general.refresh(0);
        // Total error is the sum of every count: 0 + 2 + 3 + 4 + 5 + 4294967295. Cycles are 255 +
        // 1 = 256, past what one status's 8-bit cycle count holds.
        QCOMPARE(generalTexts(general), QStringList({"0", "5", "4294967295", "0", "2", "3", "4",
                                                     QString::number(4294967295LL + 14), "256", "0:00:00,000"}));
        const QList<GeneralStatusWidget::StatusFieldValues> summary = general.getSummary();
        QStringList keys;
        for (const auto& entry : summary)
            keys << entry.name;
        QCOMPARE(keys, QStringList({"Spi error", "Output error", "IC_ERROR_OVV", "IC_ERROR_OVT", "State error",
                                    "Fifo full", "Total error", "Total cycles"}));
        QCOMPARE(summary.last().value, qint64(256));

        // reset zeros every field, the elapsed time included.
        general.reset();
        QCOMPARE(generalTexts(general), QStringList({"0", "0", "0", "0", "0", "0", "0", "0", "0", "0:00:00,000"}));
    }

    // The board's id byte runs to 255; the grid has twelve rows.
    void motherboardIdsWithoutARowReachNoCard()
    {
        MotherboardWidget grid;
        HtolController::HtolStatus status;
        status.scStatus.fill(scCounts(1, 1, 1, 1, 1, 1));
        for (int id : {12, 200, 255}) {
            // Ids of 12 and up have no row, so the update reaches no card. getMbStatus still
            // answers with that id and zero counts.
            status.mbId = static_cast<uint8_t>(id);
            grid.updateFields(status);
            QVERIFY(!grid.isDutEnabled(status.mbId, 0));
            QCOMPARE(grid.getMbStatus(status.mbId).mbId, status.mbId);
            QCOMPARE(grid.getMbStatus(status.mbId).scStatus[0].spi, qint64(0));
        }
        // Socket 8 lies past the eighth column, so it reads as not enabled.
        QVERIFY(!grid.isDutEnabled(0, 8));
        // No row took any of the counts sent above.
        for (int row = 0; row < MotherboardWidget::motherboardCount; ++row)
            QCOMPARE(grid.getMbStatus(row).scStatus[7].spi, qint64(0));
    }

    void newGridHoldsTwelveRowsOfEightCheckedCards()
    {
        MotherboardWidget grid;
        // 12 rows of 8 cards make 96.
        QCOMPARE(grid.findChildren<Motherboard*>().size(), 96);
        QVERIFY(grid.isDutEnabled(11, 7));
        const HtolController::HtolStatus status = grid.getMbStatus(5);
        QCOMPARE(status.mbId, uint8_t(5));
        QCOMPARE(status.cycles, uint8_t(0));
        for (const HtolScStatus& socket : status.scStatus)
            QCOMPARE(socket.output, qint64(0));
    }

    void elapsedTimeAddsUp()
    {
        GeneralStatusWidget general;
        QCOMPARE(general.getElapsedTimeInText(), QString("0:00:00,000"));
        // refresh adds its milliseconds to the elapsed time, so 1500 twice gives 3000, shown as
        // 0:00:03,000.
        general.refresh(1500);
        general.refresh(1500);
        QCOMPARE(general.getElapsedTimeInText(), QString("0:00:03,000"));
    }

    void timeText_data()
    {
        QTest::addColumn<qint64>("milliseconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0:00:00,000";
        // 3723004 ms is 1 h (3600000) + 2 min (120000) + 3 s (3000) + 4 ms.
        QTest::newRow("1:02:03,004") << qint64(3723004) << "1:02:03,004";
        // Hours keep counting past 24, with no day part.
        QTest::newRow("a day is not wrapped") << qint64(100) * 3600000 << "100:00:00,000";
        QTest::newRow("just below a minute") << qint64(59999) << "0:00:59,999";
    }

    void timeText()
    {
        QFETCH(qint64, milliseconds);
        QFETCH(QString, text);
        QCOMPARE(GeneralStatusWidget::intToTime(milliseconds), text);
    }
};

HTOL_TEST_MAIN(TestStatusPanels)
#include "tst_statuspanels.moc"
