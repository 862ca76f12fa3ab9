/*
 * Builds the unsupported-mode right panel inside a parent window and checks four things: it is
 * named RightMenu, its parent is that window, and it holds exactly one centred label, first in its
 * layout, whose message names the mode it was given.
 */
#include "rightpanels/UnsupportedModeRightMenu.h"

#include <QLabel>
#include <QtTest>

class TestUnsupportedMode : public QObject
{
    Q_OBJECT

private slots:
    void namesTheMode()
    {
        QWidget window;
        UnsupportedModeRightMenu panel(&window, "Storage");
        QCOMPARE(panel.objectName(), QString("RightMenu"));
        QCOMPARE(panel.parentWidget(), &window);
        const QList<QLabel*> labels = panel.findChildren<QLabel*>();
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels[0]->text(), QString("The current application mode (Storage) is not supported by this "
                                            "application.\n\nUse the change mode button from the left menu to "
                                            "change the devkit mode."));
        QCOMPARE(labels[0]->alignment(), Qt::AlignCenter);
        QCOMPARE(panel.QWidget::layout()->indexOf(labels[0]), 0);
    }
};

QTEST_MAIN(TestUnsupportedMode)
#include "tst_unsupportedmode.moc"
