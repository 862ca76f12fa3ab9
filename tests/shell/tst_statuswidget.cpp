/*
 * Tests StatusWidget through showEvent, clearEvent and reset. The helpers find the boxes as child
 * QGroupBoxes and read the icon and text labels by their place in each box's layout, so a change
 * to that layout order breaks every test here. Each test builds its own widget. Tests that need
 * icons fill a RuntimeFolder with generated PNGs of different sizes, so the width of the shown
 * pixmap tells which file was used.
 */
#include "RuntimeFolder.h"
#include "StatusWidget.h"

#include <QBuffer>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QtTest>

#include <set>

namespace {

// The boxes shown, in the order in which they were added.
QList<QGroupBox*> boxesOf(StatusWidget& column)
{
    return column.findChildren<QGroupBox*>();
}

QWidget* boxAt(StatusWidget& column, int position)
{
    // QList::value returns null for a position past the end, so a missing box makes the later
    // checks fail instead of crashing.
    return boxesOf(column).value(position);
}

QLabel* labelOf(QWidget* box, int position)
{
    return qobject_cast<QLabel*>(box->layout()->itemAt(position)->widget());
}

QLabel* iconOf(QWidget* box) { return labelOf(box, 0); }
// After the icon and the gap.
QLabel* textOf(QWidget* box) { return labelOf(box, 2); }

unsigned int add(StatusWidget& column, StatusWidget::InfoType type = STATUS_INFO_ERROR, const QString& text = "x")
{
    // Preset to a value no test expects, so a showEvent that never writes the index shows up as a
    // failed comparison.
    unsigned int index = 12345;
    column.showEvent(type, text, &index);
    return index;
}

QStringList textsOf(StatusWidget& column)
{
    QStringList texts;
    for (QGroupBox* box : boxesOf(column))
        texts << textOf(box)->text();
    return texts;
}

QByteArray png(int size)
{
    // Square images of a chosen size, so a test can tell the danger icon from the warning icon by
    // the loaded pixmap's width alone.
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class TestStatusWidget : public QObject
{
    Q_OBJECT

private slots:
    void indexesNameBoxesUntilReset()
    {
        StatusWidget column;
        QCOMPARE(add(column, STATUS_INFO_ERROR, "a"), 0u);
        QCOMPARE(add(column, STATUS_INFO_ERROR, "b"), 1u);
        QCOMPARE(add(column, STATUS_INFO_ERROR, "c"), 2u);

        // Removing the middle box leaves the others in order, and the next index is 3 rather than
        // the freed 1, so indexes are never reused.
        column.clearEvent(1);
        QCOMPARE(textsOf(column), (QStringList{"a", "c"}));
        QCOMPARE(add(column, STATUS_INFO_ERROR, "d"), 3u);
        // Clearing an index that is already gone or was never handed out must leave every box in
        // place.
        column.clearEvent(1); // already gone
        column.clearEvent(5); // never given out
        QCOMPARE(textsOf(column), (QStringList{"a", "c", "d"}));
        column.clearEvent(3);
        QCOMPARE(textsOf(column), (QStringList{"a", "c"}));

        QPointer<QWidget> firstBox = boxAt(column, 0);
        // Reset deletes the boxes themselves, as the QPointer turning null shows, and restarts
        // numbering at 0.
        column.reset();
        QVERIFY(firstBox.isNull());
        QVERIFY(boxesOf(column).isEmpty());
        QCOMPARE(add(column), 0u);
    }

    void kindOfBox_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<int>("iconSize");
        // Only 1 gives the error box; 0, 2 and the out-of-range -1 all fall to the warning kind.
        QTest::newRow("1 is an error") << 1 << "StatusErrorGroupBox" << 12;
        QTest::newRow("0 is a warning") << 0 << "StatusWarningGroupBox" << 8;
        QTest::newRow("2 is a warning") << 2 << "StatusWarningGroupBox" << 8;
        QTest::newRow("-1 is a warning") << -1 << "StatusWarningGroupBox" << 8;
    }

    void kindOfBox()
    {
        QFETCH(int, type);
        RuntimeFolder runtime;
        QVERIFY(runtime.addFile("styles/Danger.png", png(12)));
        QVERIFY(runtime.addFile("styles/Warning.png", png(8)));
        StatusWidget column;
        add(column, static_cast<StatusWidget::InfoType>(type));
        QWidget* box = boxAt(column, 0);
        QVERIFY(qobject_cast<QGroupBox*>(box));
        QTEST(box->objectName(), "objectName");
        QTEST(iconOf(box)->pixmap(Qt::ReturnByValue).width(), "iconSize");
    }

    void missingIconStillShowsTheText()
    {
        // The folder gets no files, so the icon label holds a null pixmap while the text is still
        // shown and wrapped.
        RuntimeFolder runtime;
        StatusWidget column;
        add(column, STATUS_INFO_WARNING, "Vin is too low\n(Slot A)");
        QWidget* box = boxAt(column, 0);
        QVERIFY(iconOf(box)->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(textOf(box)->text(), QString("Vin is too low\n(Slot A)"));
        QVERIFY(textOf(box)->wordWrap());
    }

    // Texts come from the board and must never be taken for markup.
    void textIsPlain()
    {
        StatusWidget column;
        const QString text = "<b>Vin</b> <img src=x>\n(Slot A)";
        add(column, STATUS_INFO_ERROR, text);
        QLabel* label = textOf(boxAt(column, 0));
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), text);
    }

    // More boxes than 8 bits can count: every box keeps an index of its own.
    void indexesDoNotRepeat()
    {
        StatusWidget column;
        std::set<unsigned int> indexes;
        for (int box = 0; box < 300; ++box)
            indexes.insert(add(column, STATUS_INFO_ERROR, QString::number(box)));
        QCOMPARE(indexes.size(), size_t(300));
        QCOMPARE(*indexes.rbegin(), 299u);

        // Clearing an index past 255 removes just its own box and not the one with index 0.
        column.clearEvent(256);
        QCOMPARE(boxesOf(column).size(), 299);
        QVERIFY(!textsOf(column).contains("256"));
    }

    void nullIndexPointerStillShowsTheBox()
    {
        StatusWidget column;
        // A null index pointer still shows the box and still uses up index 0, so the next add gets
        // 1.
        column.showEvent(STATUS_INFO_ERROR, "x", nullptr);
        QCOMPARE(boxesOf(column).size(), 1);
        QCOMPARE(add(column), 1u);
    }
};

QTEST_MAIN(TestStatusWidget)
#include "tst_statuswidget.moc"
