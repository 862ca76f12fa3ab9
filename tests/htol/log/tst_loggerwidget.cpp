/*
 * Drives LoggerWidget through its Browse, Open and Close buttons and its file-name field, checking
 * which file the TextLogger singleton writes to, the name Browse proposes, the append question for
 * existing files and the logActive signal. Widgets are found by object name or by button text, and
 * whether Open or Close is present tells the panel's state. The desktop folder is emptied before
 * each slot and cleanup closes the shared logger, so one slot's log never leaks into the next.
 * Modal dialogs are answered from a zero-delay timer or by ModalAnswerer, because clicking a
 * button that opens one blocks until it closes.
 */
#include "HtolTestMain.h"
#include "LogFile.h"
#include "ModalAnswerer.h"
#include "log/LoggerWidget.h"
#include "log/TextLogger.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Builds the day's log name in folder with the C locale, so the month name does not depend on the
// system language; numbering such as "(2)" goes just before ".txt".
QString todaysName(const QString& folder, const QString& numbering = QString())
{
    return folder + "/HTOL_logFile_" + QLocale::c().toString(QDate::currentDate(), "dd_MMMM_yyyy") + numbering
        + ".txt";
}

// Creates an empty file, emptying it if it exists; returns false when the folder is missing.
bool touch(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

} // namespace

class TestLoggerWidget : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;
    // The process-wide logger, shared by every panel the slots create.
    TextLogger* logger = TextLogger::getInstance();

    static QLineEdit* fileField(LoggerWidget& panel) { return panel.findChild<QLineEdit*>("MbLineEdit"); }
    // Returns the first button with this text, or nullptr; the Open and Close labels swap, so a
    // null result tells which state the panel is in.
    static QPushButton* button(LoggerWidget& panel, const QString& text)
    {
        for (QPushButton* candidate : panel.findChildren<QPushButton*>())
            if (candidate->text() == text)
                return candidate;
        return nullptr;
    }
    QString desktop() const { return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); }

private slots:
    void init()
    {
        // Removing also succeeds when the folder is absent; the folder is then recreated empty so
        // files from earlier slots are gone.
        QVERIFY(QDir(desktop()).removeRecursively());
        QVERIFY(QDir().mkpath(desktop()));
    }
    void cleanup() { logger->close(); }

    void desktopIsInTheTestHome()
    {
        QVERIFY(desktop().startsWith(qEnvironmentVariable("HOME")));
        QVERIFY(desktop().contains("htol-home-"));
    }

    void browseProposesTheFirstFreeNameOfTheDay()
    {
        LoggerWidget panel;
        QTemporaryDir chosen;
        QVERIFY(touch(todaysName(chosen.path())));
        QVERIFY(touch(todaysName(chosen.path(), "(1)")));
        // The operator picks the folder in the real dialog.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(qobject_cast<QFileDialog*>(QApplication::activeModalWidget()));
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            dialog->setDirectory(chosen.path());
            dialog->selectFile(chosen.path());
            QMetaObject::invokeMethod(dialog, "accept");
        });
        QTest::mouseClick(button(panel, "Browse"), Qt::LeftButton);
        // With the plain name and "(1)" taken, the first free name is "(2)"; proposing only fills
        // the field and leaves the logger closed.
        QTRY_COMPARE(fileField(panel)->text(), todaysName(chosen.path(), "(2)"));
        QVERIFY(fileField(panel)->text().contains(QDate::currentDate().toString("_MMMM_")));
        QVERIFY(!logger->isOpen());
    }

    // Browse once looped for ever when every numbered name of the day existed.
    void browseStopsWhenEveryNameOfTheDayIsTaken()
    {
        LoggerWidget panel;
        QTemporaryDir chosen;
        QVERIFY(touch(todaysName(chosen.path())));
        // The plain name and "(1)" to "(255)" all exist, so no name is free: proposeFileName
        // returns false and leaves the field as it was. Removing "(255)" makes it the only free
        // name, and it is proposed.
        for (int number = 1; number <= 255; ++number)
            QVERIFY(touch(todaysName(chosen.path(), QString("(%1)").arg(number))));
        fileField(panel)->setText("before.txt");
        QVERIFY(!panel.proposeFileName(chosen.path()));
        QCOMPARE(fileField(panel)->text(), QString("before.txt"));
        QVERIFY(QFile::remove(todaysName(chosen.path(), "(255)")));
        QVERIFY(panel.proposeFileName(chosen.path()));
        QCOMPARE(fileField(panel)->text(), todaysName(chosen.path(), "(255)"));
    }

    void openWithNoNameWritesToTheDesktop()
    {
        LoggerWidget panel;
        QSignalSpy active(&panel, &LoggerWidget::logActive);
        // With an empty field Open writes to htolNoName.txt on the desktop, leaves the field empty
        // and emits logActive(true) once.
        QTest::mouseClick(button(panel, "Open"), Qt::LeftButton);
        QVERIFY(logger->isOpen());
        QCOMPARE(fileField(panel)->text(), QString());
        QVERIFY(button(panel, "Close"));
        QCOMPARE(active.size(), 1);
        QCOMPARE(active[0][0].toBool(), true);
        logger->info("here");
        QVERIFY(logFileText(desktop() + "/htolNoName.txt").contains("INFO - here"));
    }

    void whereATypedNameGoes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        // DESKTOP and ABS are replaced with real paths in the slot: a bare name goes to the
        // desktop, an absolute path is used unchanged.
        QTest::newRow("bare name: the desktop") << "typed.txt" << "DESKTOP/typed.txt";
        // An absolute path was once glued to the desktop folder.
        QTest::newRow("absolute path: as given") << "ABS/absolute.txt" << "ABS/absolute.txt";
    }

    void whereATypedNameGoes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        typed.replace("ABS", folder.path());
        written.replace("ABS", folder.path()).replace("DESKTOP", desktop());
        LoggerWidget panel;
        fileField(panel)->setText(typed);
        QTest::mouseClick(button(panel, "Open"), Qt::LeftButton);
        QVERIFY(logger->isOpen());
        logger->info("typed");
        QVERIFY(logFileText(written).contains("INFO - typed"));
        // The field keeps what was typed, not the path the log was written to.
        QCOMPARE(fileField(panel)->text(), typed);
    }

    void anExistingFileIsAppendedOnlyOnYes_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("no") << int(QMessageBox::No);
        QTest::newRow("yes") << int(QMessageBox::Yes);
    }

    void anExistingFileIsAppendedOnlyOnYes()
    {
        QFETCH(int, answer);
        // The answer is part of the name so each row works on its own file.
        const QString name = folder.filePath(QString("existing-%1.txt").arg(answer));
        QVERIFY(touch(name));
        LoggerWidget panel;
        QVERIFY(panel.proposeFileName(folder.path()));
        fileField(panel)->setText(name);
        QSignalSpy active(&panel, &LoggerWidget::logActive);
        ModalAnswerer user(static_cast<QMessageBox::StandardButton>(answer));
        // Emitted from a zero-delay timer so the question box runs its modal loop while
        // waitForBoxes waits, instead of blocking the test here.
        QTimer::singleShot(0, button(panel, "Open"), &QPushButton::released);
        QVERIFY(user.waitForBoxes(1));
        QTRY_COMPARE(active.size(), 1);
        QCOMPARE(user.texts(), QStringList("File already exists. Do you want to append to it?"));
        QCOMPARE(user.boxes()[0].icon, QMessageBox::NoIcon);
        const bool yes = answer == QMessageBox::Yes;
        // logActive fires once either way: true after Yes, false after No, and the button left
        // showing follows.
        QCOMPARE(active[0][0].toBool(), yes);
        QCOMPARE(logger->isOpen(), yes);
        QVERIFY(button(panel, yes ? "Close" : "Open"));
    }

    void aFileThatCannotBeOpenedLeavesThePanelClosed()
    {
        LoggerWidget panel;
        fileField(panel)->setText(folder.filePath("missing-folder/log.txt"));
        // Whether the field keeps log.txt or takes the proposed name, the path lies in a folder
        // that does not exist, so opening fails.
        QVERIFY(panel.proposeFileName(folder.filePath("missing-folder")));
        QSignalSpy active(&panel, &LoggerWidget::logActive);
        QTest::mouseClick(button(panel, "Open"), Qt::LeftButton);
        QVERIFY(!logger->isOpen());
        QCOMPARE(active.size(), 1);
        QCOMPARE(active[0][0].toBool(), false);
        QVERIFY(button(panel, "Open"));
    }

    void closeButtonAndDestructionEndTheLog()
    {
        const QString name = folder.filePath("closing.txt");
        {
            LoggerWidget panel;
            fileField(panel)->setText(name);
            QVERIFY(panel.proposeFileName(folder.path()));
            // Set again because proposeFileName overwrites the field.
            fileField(panel)->setText(name);
            QTest::mouseClick(button(panel, "Open"), Qt::LeftButton);
            // Created after the first Open so it records only the Close.
            QSignalSpy active(&panel, &LoggerWidget::logActive);
            QTest::mouseClick(button(panel, "Close"), Qt::LeftButton);
            QVERIFY(!logger->isOpen());
            QCOMPARE(active.size(), 1);
            QCOMPARE(active[0][0].toBool(), false);
            QVERIFY(button(panel, "Open"));
            // closing.txt now exists, so the second Open asks to append; Yes reopens the log.
            ModalAnswerer user(QMessageBox::Yes);
            QTimer::singleShot(0, button(panel, "Open"), &QPushButton::released);
            QVERIFY(user.waitForBoxes(1));
            QTRY_VERIFY(logger->isOpen());
        }
        // Destroying the panel with the log open closes the log.
        QVERIFY(!logger->isOpen());
        const QStringList lines = logFileLines(name);
        // Each close writes "End of file" followed by 48 '=' characters, so the Close click and
        // the destruction leave two such lines.
        QCOMPARE(lines.count("End of file" + QString(48, '=')), 2);
    }
};

HTOL_TEST_MAIN(TestLoggerWidget)
#include "tst_loggerwidget.moc"
