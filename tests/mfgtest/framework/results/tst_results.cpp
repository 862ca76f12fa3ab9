/*
 * Exercises the results grid and its result boxes under the program's real style sheet and
 * pass/fail pictures. Before each test, init copies those pictures into a fresh RuntimeFolder and
 * applies the sheet; cleanup drops both, so every test starts from the same files and look.
 * Helpers build IO results and read back the grid cell of each box from the "Registers"
 * container's grid layout. The tests cover placement, minimum box size, line fitting, pictures,
 * reset and the header's look, and several save screenshots through saveWidgetShot.
 */
#include "results/TestBoxWidget.h"
#include "results/TestResultsWidget.h"

#include "RuntimeFolder.h"
#include "WidgetShot.h"
#include "widgets/DecoratedGroupBox.h"

#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// The program's own style sheet and result pictures, as they lie beside it.
void layRuntimeFiles(RuntimeFolder& runtime)
{
    // Sources come from the directory named in DEVKIT_SOURCE_DIR, so the test must run with that
    // variable set.
    const QString styles = qEnvironmentVariable("DEVKIT_SOURCE_DIR") + "/runtime/styles/";
    for (const char* name : {"pass.png", "fail.png"}) {
        QFile source(styles + name);
        QVERIFY(source.open(QIODevice::ReadOnly));
        // Stored under styles/ in the runtime folder; passAndFailLook later compares the box
        // pictures against images loaded by the relative path styles/pass.png and styles/fail.png.
        QVERIFY(runtime.addFile(QString("styles/") + name, source.readAll()));
    }
    QFile sheet(styles + "StyleSheet.css");
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    // Applied to the whole application, which is why cleanup resets it to an empty sheet.
    qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

// Builds a result named "IO<i> High" whose expected value is "True". For example, info(2, false)
// gives {"IO2 High", "False", "True", false}.
MfgTest::TestInformation info(int i, bool passed)
{
    return {"IO" + std::to_string(i) + " High", passed ? "True" : "False", "True", passed};
}

// Returns nullptr when no "Registers" child exists or its layout is not a grid, and boxCells then
// yields an empty list.
QGridLayout* gridOf(TestResultsWidget& widget)
{
    QWidget* container = widget.findChild<QWidget*>("Registers");
    return container ? qobject_cast<QGridLayout*>(container->layout()) : nullptr;
}

// Grid cell of each result box, in the order they were added.
QList<QPoint> boxCells(TestResultsWidget& widget)
{
    QGridLayout* grid = gridOf(widget);
    QList<QPoint> cells;
    // The grid may also hold items that are not result boxes; those are skipped so that only boxes
    // are reported.
    for (int i = 0; grid && i < grid->count(); ++i) {
        if (!qobject_cast<TestBoxWidget*>(grid->itemAt(i)->widget()))
            continue;
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        // QPoint is built as (column, row), so x is the column and y is the row.
        cells.append({column, row});
    }
    return cells;
}

} // namespace

class ResultsTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A new folder per test is needed because missingPicturesLeaveTheTitleBare deletes the
        // pictures.
        runtime = std::make_unique<RuntimeFolder>();
        layRuntimeFiles(*runtime);
    }
    void cleanup()
    {
        qApp->setStyleSheet(QString());
        runtime.reset();
    }

    void sevenResultsFillTwoRowsAndOneBox();
    void passAndFailLook();
    void boxesOfManyLinesShowTitleAndEveryLine();
    void missingPicturesLeaveTheTitleBare();
    void resetStartsOverAndHidesTheHeader();
    void errorHeaderKeepsItsLook();

private:
    std::unique_ptr<RuntimeFolder> runtime;
};

void ResultsTest::sevenResultsFillTwoRowsAndOneBox()
{
    TestResultsWidget widget;
    for (int i = 0; i < 7; ++i)
        widget.showTestResult(info(i, i % 3 != 2));
    // Three boxes per row starting at row 1: box i lands at column i % 3, row 1 + i / 3, so box 6
    // opens row 3 at (0, 3).
    const QList<QPoint> expected{{0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}, {0, 3}};
    QCOMPARE(boxCells(widget), expected);

    widget.showHeaderMessage(TestResultsWidget::Info, "PCB086 #17: 5 of 7 tests passed");
    widget.resize(900, 640);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    for (TestBoxWidget* box : widget.findChildren<TestBoxWidget*>()) {
        // At 900 x 640 every box must still get at least 250 x 150.
        QVERIFY(box->width() >= 250);
        QVERIFY(box->height() >= 150);
    }
    saveWidgetShot(widget, "results-grid");
}

// Boxes of one, three, five and seven lines, as an IO, a THD, an LED and an I2C result make them,
// in rows more than the window holds: no line is cut and none runs under the title.
void ResultsTest::boxesOfManyLinesShowTitleAndEveryLine()
{
    TestResultsWidget widget;
    for (int round = 0; round < 2; ++round) {
        // Two rounds of four give eight boxes. With the window only 400 high, not all of them fit
        // at once.
        widget.showTestResult({"IO1 High", "True", "True", true});
        widget.showTestResult({"CH0 THD", "1.02 V\n170.00 Hz\n0.14 %", "1.00", true});
        widget.showTestResult({"LED", "Red\ton\nGreen\toff\nBlue\ton\nWhite\ton\nAmber\toff", "Red on", false});
        widget.showTestResult({"I2C Internal",
                               "BoardApp: 8\n #IC: 4\n ChipId: 16660\n ChipId: 16660\n ChipId: 16660\n ChipId: 16660\n Status: ok",
                               "True", false});
    }
    widget.resize(900, 400);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    const auto boxes = widget.findChildren<DecoratedGroupBox*>();
    QCOMPARE(boxes.size(), 8);
    saveWidgetShot(widget, "results-lines-1-3-5-7");
    for (DecoratedGroupBox* box : boxes) {
        // The title band is taken as the taller of the font's line height and the status picture.
        // A label must start below it.
        const int titleBottom = std::max(QFontMetrics(box->font()).height(), box->pixmap().height());
        for (QLabel* label : box->findChildren<QLabel*>()) {
            const QString what = box->title() + ": " + label->text();
            QVERIFY2(label->y() >= titleBottom, qPrintable(what + " runs under the title"));
            // A label shorter than its size hint would clip one of its lines.
            QVERIFY2(label->height() >= label->sizeHint().height(), qPrintable(what + " is cut"));
            QVERIFY2(box->rect().contains(label->geometry()), qPrintable(what + " reaches outside its box"));
        }
    }
}

void ResultsTest::passAndFailLook()
{
    TestBoxWidget passed("CH0 THD", "0.14", "1.00", true);
    TestBoxWidget failed("CH1 THD", "Timed Out", "1.00", false);
    auto* passBox = passed.findChild<DecoratedGroupBox*>();
    auto* failBox = failed.findChild<DecoratedGroupBox*>();
    QVERIFY(passBox && failBox);
    QCOMPARE(passBox->title(), QString("CH0 THD"));
    QCOMPARE(passBox->objectName(), QString("StatusSuccessGroupBox"));
    QCOMPARE(failBox->objectName(), QString("StatusErrorGroupBox"));
    // The loaded file is converted to the pixmap's image format so that the comparison is by
    // pixels, not by storage format.
    QCOMPARE(passBox->pixmap().toImage(), QImage("styles/pass.png").convertToFormat(passBox->pixmap().toImage().format()));
    QCOMPARE(failBox->pixmap().toImage(), QImage("styles/fail.png").convertToFormat(failBox->pixmap().toImage().format()));
    QStringList texts;
    for (QLabel* label : failBox->findChildren<QLabel*>())
        texts.append(label->text());
    // Sorted because findChildren gives no order the test relies on.
    texts.sort();
    QCOMPARE(texts, (QStringList{"1.00", "Expected Result :", "Result :", "Timed Out"}));
}

void ResultsTest::missingPicturesLeaveTheTitleBare()
{
    // The pictures are removed before the widget is built, so the boxes are created without them
    // and their pixmaps are null.
    QVERIFY(runtime->remove("styles/pass.png"));
    QVERIFY(runtime->remove("styles/fail.png"));
    TestResultsWidget widget;
    widget.showTestResult(info(0, true));
    widget.showTestResult(info(1, false));
    const auto boxes = widget.findChildren<DecoratedGroupBox*>();
    QCOMPARE(boxes.size(), 2);
    for (DecoratedGroupBox* box : boxes)
        QVERIFY(box->pixmap().isNull());
    widget.resize(700, 300);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    saveWidgetShot(widget, "results-without-pictures");
}

void ResultsTest::resetStartsOverAndHidesTheHeader()
{
    TestResultsWidget widget;
    widget.show();
    widget.showHeaderMessage(TestResultsWidget::Info, "Running");
    for (int i = 0; i < 4; ++i)
        widget.showTestResult(info(i, true));
    widget.reset();
    // The first QLabel child found is taken as the header.
    QLabel* header = widget.findChild<QLabel*>();
    QVERIFY(header && header->isHidden());
    // The boxes removed by reset are only deleted once deferred deletions are processed; before
    // that, findChildren would still count them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(widget.findChildren<TestBoxWidget*>().size(), 0);
    widget.showTestResult(info(9, false));
    // After reset, placement starts again at the first cell, (0, 1).
    QCOMPARE(boxCells(widget), (QList<QPoint>{{0, 1}}));
    // Adding a result does not show the header again; only showHeaderMessage does, as the next two
    // lines check.
    QVERIFY(header->isHidden());
    widget.showHeaderMessage(TestResultsWidget::Info, "Again");
    QVERIFY(header->isVisible());
}

void ResultsTest::errorHeaderKeepsItsLook()
{
    TestResultsWidget widget;
    widget.show();
    QLabel* header = widget.findChild<QLabel*>();
    widget.showHeaderMessage(TestResultsWidget::Info, "Plain");
    QVERIFY(header->objectName() != "ErrorMessage");
    widget.showHeaderMessage(TestResultsWidget::Error, "Tester board not connected");
    QCOMPARE(header->objectName(), QString("ErrorMessage"));
    widget.showHeaderMessage(TestResultsWidget::Info, "Plain again");
    // Once an Error message has set the name "ErrorMessage", a later Info message keeps that name
    // and only replaces the text.
    QCOMPARE(header->objectName(), QString("ErrorMessage"));
    QCOMPARE(header->text(), QString("Plain again"));
    // formatted wraps the number in a black font tag, with spaces around the equals sign.
    QCOMPARE(TestResultsWidget::formatted(42), QString("<font color = \"black\">42</font>"));
}

QTEST_MAIN(ResultsTest)
#include "tst_results.moc"

