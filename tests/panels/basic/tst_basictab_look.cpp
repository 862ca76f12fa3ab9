/*
 * Shows the basic tab for each of three chips in three states, inside a 1400 by 860 window that
 * carries the right panel's name and style, and fails when a visible label or button is narrower
 * than its minimum size hint or reaches outside the window. initTestCase applies the program's
 * style sheet once for all rows. Each row then opens a rig, puts the tab into its state, waits for
 * the window to be exposed and measures with clipped. When DEVKIT_SHOTS_DIR is set, it also saves
 * a screenshot named after the row.
 */
#include "BasicTabRig.h"
#include "startup.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QVBoxLayout>

namespace {

// A widget whose text does not fit its width, or that reaches outside the window.
QStringList clipped(const QWidget& window)
{
    QStringList faults;
    const QRect area = window.rect();
    // Only labels and buttons are measured, because they are the widgets here whose text can be
    // cut. The scroll area's internal viewport is skipped.
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->objectName() == "qt_scrollarea_viewport")
            continue;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(widget))
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->text();
        else
            continue;
        if (widget->width() < widget->minimumSizeHint().width())
            faults.append(QString("%1 is %2 px wide, needs %3").arg(text).arg(widget->width()).arg(widget->minimumSizeHint().width()));
        // mapTo gives the widget's top-left corner in window coordinates, so a child nested
        // several layouts deep is still compared against the window's own rect.
        const QRect placed(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        if (!area.contains(placed))
            faults.append(QString("%1 reaches outside the window").arg(text));
    }
    return faults;
}

} // namespace

class TestBasicTabLook : public QObject
{
    Q_OBJECT

    QString shotsDir;

private slots:
    void initTestCase()
    {
        // The C locale makes numbers format the same on every host, so measured widths do not
        // depend on the machine's locale.
        QLocale::setDefault(QLocale::c());
        QVERIFY(QDir::setCurrent(DEVKIT_PROGRAM_DIR));
        const QString styleSheet = setStyle();
        QVERIFY(!styleSheet.isEmpty());
        qApp->setStyleSheet(styleSheet);
        shotsDir = qEnvironmentVariable("DEVKIT_SHOTS_DIR");
    }

    void eachChipType_data()
    {
        QTest::addColumn<int>("chipId");
        QTest::addColumn<QString>("state");
        // Three chips times three states give nine rows, tagged like "qvr4120-sensing". The tag
        // also names the screenshot, e.g. basic-qvr4120-sensing.png.
        for (auto chip : {std::make_pair(qvr4120, "qvr4120"), std::make_pair(qvr7350, "qvr7350"),
                          std::make_pair(qvr2280, "qvr2280")})
            for (const char* state : {"defaults", "sensing", "invalid"})
                QTest::newRow(qPrintable(QString("%1-%2").arg(chip.second, state))) << int(chip.first) << state;
    }
    void eachChipType()
    {
        QFETCH(int, chipId);
        QFETCH(QString, state);
        BasicTabRig rig;
        QVERIFY(rig.open(static_cast<unsigned short>(chipId), 0));
        // The right panel the tab lives in carries the name the style sheet addresses.
        QWidget window;
        window.setObjectName("RightMenu");
        window.setStyleSheet("#RightMenu { background-color: #FFFFFF; }");
        window.setAttribute(Qt::WA_StyledBackground);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(rig.tab.get());
        window.resize(1400, 860);
        window.show();
        // Sizes are only final once the window is exposed, so measuring earlier would compare
        // geometry that has not been laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (state == "sensing")
            rig.labelled("Sensing")->click();
        if (state == "invalid") {
            rig.enter("Cycles: ", "255");
            rig.enter("Vmax: ", "");
            rig.enter("Frequency: ", "1,5");
        }
        QTest::qWait(50);
        const QStringList faults = clipped(window);
        if (!shotsDir.isEmpty())
            QVERIFY(window.grab().save(QString("%1/basic-%2.png").arg(shotsDir, QTest::currentDataTag())));
        // The window is destroyed before the rig and would delete the tab it holds as a child
        // while rig.tab still owns it. Detaching first leaves the rig as its only owner. This runs
        // before QVERIFY2, so a failing row still detaches.
        layout->removeWidget(rig.tab.get());
        rig.tab->setParent(nullptr);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    }
};

QTEST_MAIN(TestBasicTabLook)
#include "tst_basictab_look.moc"
