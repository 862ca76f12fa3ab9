/*
 * Exercises the image-check dialog and the two-file selector the way a user would. It draws a
 * board picture on disk, opens each widget, finds its labels, buttons and fields by type or text,
 * clicks them, and checks the result code, the scaled picture, the emitted signals and the texts
 * shown. Modal runs go through answer(), which queues the click before exec() so that it lands
 * once the dialog is up. Pictures of each widget are saved along the way, with the program's own
 * style sheet applied in initTestCase.
 */
#include "dialogs/FileSelectorWidget.h"
#include "dialogs/ImageValidatorDialog.h"

#include "WidgetShot.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>

namespace {

// A board photo stand-in: a green board with two circled LEDs.
QString boardPicture(const QTemporaryDir& folder, int width, int height)
{
    // The solid fill gives a picture of exactly width by height, so the dialog's scaled size can
    // be predicted from these two numbers alone.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor("#1E5631"));
    QPainter painter(&image);
    // The pen width grows with the picture and never drops below one pixel: a width of 240 gives
    // 3, and 960 gives 10.
    painter.setPen(QPen(QColor("#F5B301"), width / 100 + 1));
    // The radius is a twelfth of the width, so a picture 960 wide gets circles of radius 80.
    painter.drawEllipse(QPoint(width / 3, height / 2), width / 12, width / 12);
    painter.drawEllipse(QPoint(2 * width / 3, height / 2), width / 12, width / 12);
    painter.end();
    // The size in the file name keeps each row's picture apart inside the shared temporary folder.
    const QString path = folder.filePath(QString("board-%1x%2.png").arg(width).arg(height));
    image.save(path);
    return path;
}

// The question is rich text, so its label always has text; pictureOf relies on the picture label
// being the only one without text.
const QString question = "Do the LEDs <b>D1</b> and <b>D2</b> light <font color=\"green\">green</font>?";

QLabel* pictureOf(ImageValidatorDialog& dialog)
{
    // The dialog's labels carry no names here, so the picture is taken to be the first label with
    // empty text; the result is null when every label has text, and the callers check for that.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->text().isEmpty())
            return label;
    return nullptr;
}

// Runs the dialog modally and answers it once it shows.
int answer(ImageValidatorDialog& dialog, const std::function<void()>& act)
{
    // A zero-delay timer runs only once exec() has started its event loop. QTRY_VERIFY then keeps
    // processing events until the dialog shows, and act() ends the loop by accepting or rejecting
    // the dialog.
    QTimer::singleShot(0, &dialog, [&]() {
        QTRY_VERIFY(dialog.isVisible());
        act();
    });
    // Returns exec()'s code, QDialog::Accepted or Rejected, for the caller to compare.
    return dialog.exec();
}

} // namespace

class DialogsTest : public QObject
{
    Q_OBJECT

private slots:
    // The program's own look, for the pictures of the dialogs.
    void initTestCase()
    {
        // If DEVKIT_SOURCE_DIR is unset, the path starts at the root; if the sheet cannot be
        // opened, the default look is kept and the tests still run.
        QFile sheet(qEnvironmentVariable("DEVKIT_SOURCE_DIR") + "/runtime/styles/StyleSheet.css");
        if (sheet.open(QIODevice::ReadOnly))
            qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
    }
    void pictureIsShown480Wide_data();
    void pictureIsShown480Wide();
    void missingPictureLeavesTheQuestion();
    void answers();
    void fileSelectorAnnouncesBothFiles();

private:
    // There is one temporary folder for the whole test object, so the pictures written by one test
    // stay until the object is destroyed.
    QTemporaryDir folder;
};

void DialogsTest::pictureIsShown480Wide_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("shown");
    // A 960x600 picture is halved to 480x300, which keeps its 8:5 shape.
    QTest::newRow("wide") << QSize(960, 600) << QSize(480, 300);
    // A 240x150 picture is doubled to the same 480x300, so small pictures are enlarged as well as
    // large ones shrunk.
    QTest::newRow("narrow, enlarged") << QSize(240, 150) << QSize(480, 300);
}

void DialogsTest::pictureIsShown480Wide()
{
    QFETCH(QSize, source);
    QFETCH(QSize, shown);
    ImageValidatorDialog dialog("LED Check", boardPicture(folder, source.width(), source.height()), question);
    QLabel* picture = pictureOf(dialog);
    QVERIFY(picture);
    // Compares the size of the pixmap the label holds, not the size of the label widget.
    QCOMPARE(picture->pixmap(Qt::ReturnByValue).size(), shown);
    QCOMPARE(dialog.windowTitle(), QString("LED Check"));
    // Only the wide row saves a picture, so the two rows never write the same shot name.
    if (source.width() == 960) {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        saveWidgetShot(dialog, "image-check-dialog");
    }
}

void DialogsTest::missingPictureLeavesTheQuestion()
{
    // The file is never created, yet the dialog must still build and show its question.
    ImageValidatorDialog dialog("LED Check", folder.filePath("missing.png"), question);
    QLabel* picture = pictureOf(dialog);
    // A null pixmap means the picture label exists but shows nothing.
    QVERIFY(picture && picture->pixmap(Qt::ReturnByValue).isNull());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    saveWidgetShot(dialog, "image-check-dialog-missing-picture");
    // The first push button found is clicked, and the dialog must end Accepted.
    QCOMPARE(answer(dialog, [&]() { QTest::mouseClick(dialog.findChildren<QPushButton*>()[0], Qt::LeftButton); }),
             int(QDialog::Accepted));
}

void DialogsTest::answers()
{
    const QString picture = boardPicture(folder, 960, 600);
    // Each pair holds a button text and the exec() code its click must give. A fresh dialog is
    // built per pair because exec() has ended the previous one.
    for (const auto& [button, expected] : {std::pair<QString, int>{"Yes", QDialog::Accepted}, {"No", QDialog::Rejected}}) {
        ImageValidatorDialog dialog("LED Check", picture, question);
        QPushButton* target = nullptr;
        // Buttons are matched by exact text; if two buttons share a text, the last one found is
        // used.
        for (QPushButton* candidate : dialog.findChildren<QPushButton*>())
            if (candidate->text() == button)
                target = candidate;
        QVERIFY(target);
        // Both answer buttons are capped at 100 pixels wide.
        QCOMPARE(target->maximumWidth(), 100);
        QCOMPARE(answer(dialog, [&]() { QTest::mouseClick(target, Qt::LeftButton); }), expected);
    }
    ImageValidatorDialog closed("LED Check", picture, question);
    // Closing the window without pressing a button counts as a rejection.
    QCOMPARE(answer(closed, [&]() { closed.close(); }), int(QDialog::Rejected));
}

void DialogsTest::fileSelectorAnnouncesBothFiles()
{
    FileSelectorWidget selector;
    QStringList asked;
    QString next;
    // The chooser is replaced so no real file dialog opens. Each call logs its caption and filter
    // and returns whatever next holds; an empty string stands for a cancelled choice.
    selector.setFileChooser([&](const QString& caption, const QString& filter) {
        asked.append(caption + " | " + filter);
        return next;
    });
    QSignalSpy firmware(&selector, &FileSelectorWidget::firmwareFileSelected);
    QSignalSpy log(&selector, &FileSelectorWidget::logFileSelected);
    // allFilesSet is watched apart from the per-file signals, because it must only come once both
    // files are chosen.
    QSignalSpy all(&selector, &FileSelectorWidget::allFilesSet);
    // The window is made wide so the two button and field pairs sit side by side and x() can order
    // them.
    selector.resize(1100, 60);
    selector.show();
    // The window is shown and exposed before sorting, so the layout has placed the widgets.
    QVERIFY(QTest::qWaitForWindowExposed(&selector));
    // Left to right, as the operator sees them: firmware first, then the log.
    QList<QPushButton*> buttons = selector.findChildren<QPushButton*>();
    QList<QLineEdit*> fields = selector.findChildren<QLineEdit*>();
    QCOMPARE(buttons.size(), 2);
    QCOMPARE(fields.size(), 2);
    const auto leftToRight = [](QWidget* a, QWidget* b) { return a->x() < b->x(); };
    std::sort(buttons.begin(), buttons.end(), leftToRight);
    std::sort(fields.begin(), fields.end(), leftToRight);
    QPushButton* firmwareButton = buttons[0];
    QPushButton* logButton = buttons[1];
    QLineEdit* firmwareField = fields[0];

    // An empty answer must leave the placeholder text and emit nothing, though the chooser was
    // still asked.
    next.clear(); // cancelled
    QTest::mouseClick(firmwareButton, Qt::LeftButton);
    QCOMPARE(firmwareField->text(), QString("No file selected"));
    QCOMPARE(firmware.size(), 0);

    next = "/srv/images/DUT_PCB086.elf";
    QTest::mouseClick(firmwareButton, Qt::LeftButton);
    QCOMPARE(firmware.size(), 1);
    QCOMPARE(firmware.first().first().toString(), next);
    // The field shows only the file name, while its tooltip keeps the full path.
    QCOMPARE(firmwareField->text(), QString("DUT_PCB086.elf"));
    QCOMPARE(firmwareField->toolTip(), next);
    // With only the firmware chosen, allFilesSet stays silent.
    QCOMPARE(all.size(), 0);

    next = "/srv/logs/production.csv";
    QTest::mouseClick(logButton, Qt::LeftButton);
    QCOMPARE(log.size(), 1);
    QCOMPARE(all.size(), 1);
    // The chooser has been called three times: the cancelled firmware choice, the accepted one,
    // then the log, each with its own caption and filter.
    QCOMPARE(asked, (QStringList{"Select ELF File | ELF Files (*.elf)", "Select ELF File | ELF Files (*.elf)",
                                 "Select CSV File | CSV Files (*.csv)"}));
    QTest::mouseClick(logButton, Qt::LeftButton);
    QCOMPARE(all.size(), 2); // every later choice announces it again
    saveWidgetShot(selector, "file-selector");
}

QTEST_MAIN(DialogsTest)
#include "tst_dialogs.moc"
