#include "WidgetShot.h"
#include "widgets/CustomStyle.h"
#include "widgets/DecoratedGroupBox.h"

#include <QCommonStyle>
#include <QPainter>
#include <QStyleOptionGroupBox>
#include <QVBoxLayout>
#include <QLabel>
#include <QtTest>

#include <type_traits>

// Nobody but the decorated group box may hand the style an option to draw.
static_assert(!std::is_default_constructible<CustomStyle>::value, "CustomStyle is built only by DecoratedGroupBox");

namespace {

const QColor titleBlue(0, 0, 255);
const QColor imageRed(255, 0, 0);
const QSize boxSize(240, 80);

QPixmap square(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(imageRed);
    return pixmap;
}

// A box whose title is pure blue, so that the title can be found among the frame's greys.
void prepare(QGroupBox& box)
{
    QPalette palette = box.palette();
    palette.setColor(QPalette::WindowText, titleBlue);
    box.setPalette(palette);
    box.resize(boxSize);
}

QImage shot(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool isTitle(QRgb pixel)
{
    return qBlue(pixel) > qRed(pixel) + 80 && qBlue(pixel) > qGreen(pixel) + 80;
}

// The leftmost column that holds a pixel of the title; -1 when there is none.
int titleStart(const QImage& image)
{
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (isTitle(image.pixel(x, y)))
                return x;
    return -1;
}

// A plain group box painted in the common style with a rounded frame.
class PlainCommonStyleBox : public QGroupBox
{
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QCommonStyle style;
        QPainter painter(this);
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        option.features = QStyleOptionFrame::Rounded;
        style.drawComplexControl(QStyle::CC_GroupBox, &option, &painter, this);
    }
};

QImage plainCommonStyleBox(const QString& title)
{
    PlainCommonStyleBox reference(title);
    prepare(reference);
    return shot(reference);
}

} // namespace

class TestDecoratedGroupBox : public QObject
{
    Q_OBJECT

private slots:
    void withoutImageItIsAPlainCommonStyleBox()
    {
        DecoratedGroupBox box("Flash ID", nullptr);
        prepare(box);
        QVERIFY(box.pixmap().isNull());
        QCOMPARE(box.offset(), 5);
        QCOMPARE(box.leftSpace(), 3);
        QCOMPARE(box.rightSpace(), 3);
        const QImage plain = plainCommonStyleBox("Flash ID");
        QCOMPARE(shot(box), plain);
        QVERIFY(titleStart(plain) > 0);

        box.setPixmap(square(16));
        QVERIFY(shot(box) != plain);
        box.setPixmap(QPixmap());
        QCOMPARE(shot(box), plain);
    }

    void imageAreaAndTitleShift_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::newRow("default spaces") << 3 << 3;
        QTest::newRow("no spaces") << 0 << 0;
        QTest::newRow("wide left") << 9 << 1;
    }

    // The image area runs from `offset` over both spaces and the image, which sits centred in
    // it; the rest is filled with the window colour, which also covers the frame line there.
    void imageAreaAndTitleShift()
    {
        QFETCH(int, left);
        QFETCH(int, right);
        const int plainTitle = titleStart(plainCommonStyleBox("Flash ID"));
        DecoratedGroupBox box("Flash ID", nullptr);
        prepare(box);
        if (left != 3 || right != 3)
            box.setSpaces(left, right);
        QCOMPARE(box.leftSpace(), left);
        QCOMPARE(box.rightSpace(), right);
        box.setPixmap(square(16));
        const QImage image = shot(box);
        const QRgb window = box.palette().window().color().rgb();
        const int areaEnd = 5 + left + 16 + right;  // one past the area
        const int imageLeft = 5 + (left + right) / 2;  // centred in the area
        for (int y = 0; y < 16; ++y)
            for (int x = 5; x < areaEnd; ++x) {
                const bool inImage = x >= imageLeft && x < imageLeft + 16;
                QVERIFY2(image.pixel(x, y) == (inImage ? imageRed.rgb() : window),
                         qPrintable(QString("pixel %1,%2").arg(x).arg(y)));
            }
        QCOMPARE(titleStart(image), plainTitle + areaEnd);
    }

    void offsetMovesTheImage()
    {
        DecoratedGroupBox box("LED", nullptr);
        prepare(box);
        box.setPixmap(square(10));
        box.setOffset(30);
        QCOMPARE(box.offset(), 30);
        const QImage image = shot(box);
        QCOMPARE(image.pixel(33, 0), imageRed.rgb());
        QCOMPARE(image.pixel(42, 9), imageRed.rgb());
        QVERIFY(image.pixel(32, 0) != imageRed.rgb());
        QVERIFY(image.pixel(43, 9) != imageRed.rgb());
        QCOMPARE(titleStart(image), titleStart(plainCommonStyleBox("LED")) + 30 + 16);
    }

    // The application's style sheet does not reach the box's painting.
    void styleSheetDoesNotPaintTheBox()
    {
        DecoratedGroupBox box("Flash ID", nullptr);
        prepare(box);
        box.setStyleSheet("QGroupBox { border: 4px solid green; margin-top: 20px; }");
        QCOMPARE(shot(box), plainCommonStyleBox("Flash ID"));
    }

    // What the manufacturing results show: one box per test, inside a layout that parents it.
    void screenshot()
    {
        QWidget window;
        QVBoxLayout layout(&window);
        const std::pair<const char*, QColor> results[] = {{"Flash ID", QColor(0, 160, 0)},
                                                          {"I2C", QColor(200, 0, 0)},
                                                          {"LED", QColor()}};
        for (const auto& [title, colour] : results) {
            auto* box = new DecoratedGroupBox(title, nullptr);
            auto* inner = new QVBoxLayout(box);
            inner->addWidget(new QLabel(colour.isValid() ? "Result: 0x12345678" : "Not run", box));
            if (colour.isValid()) {
                QPixmap icon(16, 16);
                icon.fill(Qt::transparent);
                QPainter painter(&icon);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setBrush(colour);
                painter.setPen(Qt::NoPen);
                painter.drawEllipse(1, 1, 14, 14);
                painter.end();
                box->setPixmap(icon);
            }
            layout.addWidget(box);
            QCOMPARE(box->parentWidget(), &window);
        }
        window.resize(320, 260);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        saveWidgetShot(window, "decorated-group-box");
    }
};

QTEST_MAIN(TestDecoratedGroupBox)
#include "tst_decoratedgroupbox.moc"
