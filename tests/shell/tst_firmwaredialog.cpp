// The firmware information dialog: where each reported field goes, the board-type names, the
// unsupported-firmware notice, the images from the styles folder and the fixed size.

#include "RuntimeFolder.h"
#include "firmwareInfoDialog.h"

#include <QDir>
#include <QImage>
#include <QtTest>

#include <memory>

// Registers the enum with the meta-type system so it can be a data column, filled by addColumn and
// read back by QFETCH.
Q_DECLARE_METATYPE(BoardSupportType)

namespace {

// Each string field gets a different value, so a value that lands in another field's label fails
// its comparison; by default the board is BOARD_PCB_086_QVR4120_DEVKIT and the firmware is
// official.
Board::FirmwareInfo firmware(BoardSupportType type = BOARD_PCB_086_QVR4120_DEVKIT, bool official = true)
{
    Board::FirmwareInfo info;
    info.stackVersion = "stack 1.4";
    info.coreVersion = "core 3.0.1";
    info.bspVersion = "2.12.2";
    info.hostname = "build-07";
    info.timestamp = "2024-03-01 10:20";
    info.boardType = type;
    info.official = official;
    return info;
}

// Looks a child up by object name; when none matches, it logs that name and returns null, so a
// renamed widget is named in the test output.
template <typename T = QLabel>
T* part(const QDialog& dialog, const char* name)
{
    T* widget = dialog.findChild<T*>(name);
    if (!widget)
        qWarning("no %s in the dialog", name);
    return widget;
}

QString text(const QDialog& dialog, const char* name)
{
    QLabel* label = part(dialog, name);
    // A missing label yields "<missing>" instead of a null dereference, so the QCOMPARE fails
    // showing that placeholder against the expected text.
    return label ? label->text() : QString("<missing>");
}

// Row and column of a widget in the grid of the dialog's fields.
QPoint cellOf(const QDialog& dialog, const char* name)
{
    // "gridLayout_3" is the object name of the grid holding captions and values; without that
    // grid, or without the widget in it, the result is (-1, -1).
    auto* grid = dialog.findChild<QGridLayout*>("gridLayout_3");
    const int index = grid ? grid->indexOf(part<QWidget>(dialog, name)) : -1;
    if (index < 0)
        return {-1, -1};
    int row, column, rowSpan, columnSpan;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    // Returned as x = column and y = row, so a caption on row 3, column 0 gives QPoint(0, 3);
    // spans are read but not checked.
    return {column, row};
}

// Same order as the captions in captionsBesideTheirValues, so entry i and caption i must share row
// 2 + i.
const char* const valueLabels[] = {"label_boardType", "label_bspVersion", "label_coreVersion",
                                   "label_stackVersion", "label_hostname", "label_timestamp"};

} // namespace

class TestFirmwareDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<RuntimeFolder> runtime;

    // Writes a solid image of the given pixel size under the test's runtime folder, creating its
    // styles subfolder first; false if either step fails.
    bool addImage(const QString& path, const QSize& size)
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::darkCyan);
        return QDir(runtime->path()).mkpath("styles") && image.save(runtime->path() + "/" + path);
    }

private slots:
    // A new folder for every test function and data row keeps the images written by the "present"
    // row out of the "missing" row.
    void init()
    {
        runtime = std::make_unique<RuntimeFolder>();
        QVERIFY(runtime->isValid());
    }
    void cleanup() { runtime.reset(); }

    // Row tags are the numeric values; 12 lies inside the enum's range without a name, while
    // BoardSupportType_Length (25) and 300 lie past it, and all three show as "UNKNOWN BOARD" with
    // their number.
    void showsEachFieldInItsPlace_data()
    {
        QTest::addColumn<BoardSupportType>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("8") << BOARD_PCB_086_QVR4120_DEVKIT << "BOARD_PCB_086_QVR4120_DEVKIT";
        QTest::newRow("0") << BOARD_PCB_064 << "BOARD_PCB_064";
        QTest::newRow("24") << BOARD_PCB_187_B1_QVR7350_DEVKIT << "BOARD_PCB_187_B1_QVR7350_DEVKIT";
        QTest::newRow("12, unassigned") << BoardSupportType(12) << "UNKNOWN BOARD (12)";
        QTest::newRow("25, the table's length") << BoardSupportType_Length << "UNKNOWN BOARD (25)";
        QTest::newRow("300") << BoardSupportType(300) << "UNKNOWN BOARD (300)";
    }
    void showsEachFieldInItsPlace()
    {
        QFETCH(BoardSupportType, type);
        QFETCH(QString, name);

        // Only constructed, never shown: the labels are filled in the constructor.
        const FirmwareInfoDialog dialog(firmware(type));
        QCOMPARE(text(dialog, "label_boardType"), name);
        QCOMPARE(text(dialog, "label_bspVersion"), QString("2.12.2"));
        QCOMPARE(text(dialog, "label_coreVersion"), QString("core 3.0.1"));
        QCOMPARE(text(dialog, "label_stackVersion"), QString("stack 1.4"));
        QCOMPARE(text(dialog, "label_hostname"), QString("build-07"));
        QCOMPARE(text(dialog, "label_timestamp"), QString("2024-03-01 10:20"));
    }

    void captionsBesideTheirValues()
    {
        const FirmwareInfoDialog dialog(firmware());
        QCOMPARE(dialog.objectName(), QString("FirmwareInfoDialog"));
        QCOMPARE(dialog.windowTitle(), QString("Firmware Information"));
        QCOMPARE(part<QPushButton>(dialog, "pushButton_OK")->text(), QString("OK"));

        // Captions sit in column 0 from row 2 down, each beside its value in column 2; for
        // example, i = 3 puts label_5 at (0, 5) and label_stackVersion at (2, 5).
        const QList<std::pair<const char*, QString>> captions{
            {"label_2", "Board Type:"},
            {"label", "BSP Version:"},
            {"label_3", "DevKit Core Version:"},
            {"label_5", "Communication Stack Version:"},
            {"label_7", "Build Machine Hostname:"},
            {"label_9", "Build Time:"},
        };
        for (int i = 0; i < captions.size(); ++i) {
            const auto& [caption, captionText] = captions[i];
            QCOMPARE(text(dialog, caption), captionText);
            QVERIFY(part(dialog, caption)->font().bold());
            QCOMPARE(cellOf(dialog, caption), QPoint(0, 2 + i));
            QCOMPARE(cellOf(dialog, valueLabels[i]), QPoint(2, 2 + i));
        }

        QDialog named;
        named.setObjectName("Named");
        // The uic-generated setupUi sets the form's object name only on a dialog that has none, so
        // a name given beforehand survives.
        Ui_FirmwareInfoDialog form;
        form.setupUi(&named);
        QCOMPARE(named.objectName(), QString("Named")); // a dialog's own name is kept
    }

    void noticeOnlyForUnofficialFirmware_data()
    {
        QTest::addColumn<bool>("official");
        QTest::newRow("official") << true;
        QTest::newRow("unofficial") << false;
    }
    void noticeOnlyForUnofficialFirmware()
    {
        QFETCH(bool, official);
        FirmwareInfoDialog dialog(firmware(BOARD_PCB_086_QVR4120_DEVKIT, official));
        // Shown first, because isVisible is false for any widget whose window was never shown,
        // whatever its own visibility.
        dialog.show();
        QCOMPARE(part<QWidget>(dialog, "widget_customFirmware")->isVisible(), !official);
        QCOMPARE(cellOf(dialog, "widget_customFirmware"), QPoint(2, 0)); // right of the logo

        QLabel* notice = part(dialog, "label_custom");
        QCOMPARE(notice->text(), QString("Unsupported Firmware"));
        QCOMPARE(notice->styleSheet(), QString("color: #EEBA03;"));
        QVERIFY(notice->font().bold() && notice->font().underline());
    }

    void boardStringsArePlainText()
    {
        Board::FirmwareInfo info = firmware();
        // The chained assignment gives all five string fields the same markup, while the board
        // type keeps its enum name.
        info.stackVersion = info.coreVersion = info.bspVersion = info.hostname = info.timestamp = "<b>x</b>";
        FirmwareInfoDialog dialog(info);
        for (const char* name : valueLabels)
            QCOMPARE(part(dialog, name)->textFormat(), Qt::PlainText);
        QCOMPARE(text(dialog, "label_hostname"), QString("<b>x</b>"));

        // Shown as markup the text would be one narrow bold letter.
        QLabel rich("<b>x</b>");
        rich.setTextFormat(Qt::RichText);
        // As plain text, all eight characters are drawn, which takes more width than the single
        // bold x that rich text would draw.
        QVERIFY(part(dialog, "label_hostname")->sizeHint().width() > rich.sizeHint().width());
    }

    void imagesFromTheStylesFolder_data()
    {
        QTest::addColumn<bool>("present");
        QTest::newRow("present") << true;
        QTest::newRow("missing") << false;
    }
    void imagesFromTheStylesFolder()
    {
        QFETCH(bool, present);
        if (present) {
            QVERIFY(addImage("styles/completeLogo.png", {240, 80}));
            QVERIFY(addImage("styles/Warning.png", {32, 32}));
        }
        FirmwareInfoDialog dialog(firmware(BOARD_PCB_086_QVR4120_DEVKIT, false));
        dialog.show(); // the margins must survive the polish and the layout
        QLabel* logo = part(dialog, "label_tamrelLogo");
        QLabel* warning = part(dialog, "label_warningLogo");
        const QMargins margins = logo->contentsMargins();
        QCOMPARE(QList<int>({margins.left(), margins.top(), margins.right(), margins.bottom()}),
                 QList<int>({5, 25, 0, 50}));
        QVERIFY(logo->text().isEmpty() && warning->text().isEmpty());

        const QPixmap logoImage = logo->pixmap(Qt::ReturnByValue);
        const QPixmap warningImage = warning->pixmap(Qt::ReturnByValue);
        QCOMPARE(logoImage.isNull(), !present);
        QCOMPARE(warningImage.isNull(), !present);
        if (present) {
            // Drawn at half their pixel size.
            QCOMPARE(logoImage.size(), QSize(240, 80));
            QCOMPARE(logoImage.devicePixelRatio(), 2.0);
            QCOMPARE(warningImage.devicePixelRatio(), 2.0);
            QVERIFY(logo->sizeHint().width() < 240);
        }
    }

    void sizeIsFixedToTheContent()
    {
        const FirmwareInfoDialog shortText(firmware());
        QCOMPARE(shortText.minimumSize(), shortText.maximumSize());
        QCOMPARE(shortText.size(), shortText.minimumSize());

        Board::FirmwareInfo info = firmware();
        // A 120-character value widens the dialog, so the fixed size follows the content instead
        // of being a constant.
        info.bspVersion = QString(120, 'v');
        const FirmwareInfoDialog longText(info);
        QCOMPARE(longText.minimumSize(), longText.maximumSize());
        QVERIFY(longText.width() > shortText.width());
    }

    void okClosesTheDialog()
    {
        // Shown so that clicking OK can be seen to hide the dialog as well as set its result to
        // Accepted.
        FirmwareInfoDialog dialog(firmware());
        dialog.show();
        part<QPushButton>(dialog, "pushButton_OK")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
    }
};

// QTEST_MAIN supplies main with an application object, and the moc include builds the meta-object
// for this file's Q_OBJECT class.
QTEST_MAIN(TestFirmwareDialog)
#include "tst_firmwaredialog.moc"
