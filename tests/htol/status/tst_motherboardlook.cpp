#include "HtolStatusPayload.h"
#include "HtolTestMain.h"
#include "startup.h"
#include "status/Motherboard.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The width a line edit draws its text in, as QLineEdit itself reckons it when it decides
// whether the text must scroll.
int textRoom(const QLineEdit& field)
{
    QStyleOptionFrame panel;
    panel.initFrom(&field);
    panel.rect = field.contentsRect();
    panel.lineWidth = field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, &field) : 0;
    panel.midLineWidth = 0;
    panel.state |= QStyle::State_Sunken;
    if (field.isReadOnly())
        panel.state |= QStyle::State_ReadOnly;
    const QRect contents = field.style()->subElementRect(QStyle::SE_LineEditContents, &panel, &field);
    constexpr int innerMargin = 2; // on each side
    return contents.width() - field.textMargins().left() - field.textMargins().right() - 2 * innerMargin;
}

} // namespace

// The card as an operator sees it in the monitor: the program's style sheet and fonts, inside
// the right panel that the style sheet addresses.
class TestMotherboardLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(QDir::setCurrent(DEVKIT_PROGRAM_DIR));
        const QString styleSheet = setStyle();
        QVERIFY(!styleSheet.isEmpty());
        qApp->setStyleSheet(styleSheet);
    }

    // A field that showed only part of a total would show a wrong number.
    void everyTotalShowsWhole_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::newRow("widest six digits") << qint64(888888);
        QTest::newRow("largest in full") << qint64(999999);
        QTest::newRow("negative in full") << qint64(-99999);
        QTest::newRow("abbreviated") << qint64(-888888);
        QTest::newRow("abbreviated large") << qint64(-99999999999LL);
    }

    void everyTotalShowsWhole()
    {
        QFETCH(qint64, total);
        QWidget rightPanel;
        rightPanel.setObjectName("RightMenu");
        auto* layout = new QVBoxLayout(&rightPanel);
        auto* card = new Motherboard(11, 7);
        layout->addWidget(card);
        card->updateFields(scCounts(total, total, total, total, total, total));
        card->refresh();
        rightPanel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rightPanel));
        const QList<QLineEdit*> fields = card->findChildren<QLineEdit*>();
        QCOMPARE(fields.size(), 6);
        for (const QLineEdit* field : fields) {
            const int needed = field->fontMetrics().horizontalAdvance(field->text()) + 2; // text and cursor
            QVERIFY2(needed <= textRoom(*field), qPrintable(QString("\"%1\" needs %2 px, has %3 px")
                                                            .arg(field->text()).arg(needed).arg(textRoom(*field))));
        }
    }
};

HTOL_TEST_MAIN(TestMotherboardLook)
#include "tst_motherboardlook.moc"
