// The connected window at the smallest size it takes and at a large one, in the program's style
// sheet and fonts: the Audio-mode panel keeps every row whole, scrolls only up and down when it
// does not fit and shows its longest error without moving anything, showing a register field's
// description moves nothing else in the Haptic panel, and the chip strip keeps its height and
// buttons with any number of tiles. ctest runs it offscreen and on Xvfb. With
// DEVKIT_SHOTS_DIR set, each window is also saved there as a PNG for a person to look at.
#include "ChipTable.h"
#include "ProgramLook.h"
#include "WindowOnBoard.h"
#include "registers/RegisterField.h"
#include "registers/RegisterLine.h"
#include "rightpanels/audio/AudioModeRightMenu.h"
#include "rightpanels/audio/AudioPiezo.h"
#include "rightpanels/audio/AudioSlot.h"
#include "tabs/Tab.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

using Slot = WindowOnBoard::Slot;
using Piezo = AudioModeRightMenu::Slot::Piezo;

Q_DECLARE_METATYPE(QList<Slot>)

namespace {

QString shotsFolder()
{
    return qEnvironmentVariable("DEVKIT_SHOTS_DIR");
}

void saveShot(QWidget& window, const QString& name)
{
    if (shotsFolder().isEmpty())
        return;
    QDir().mkpath(shotsFolder());
    QVERIFY(window.grab().save(shotsFolder() + "/" + name + ".png"));
}

QString tagAsFileName()
{
    return QString(QTest::currentDataTag()).replace(' ', '-').remove(',');
}

// Where each visible widget under `top` sits in the window.
QMap<const QWidget*, QRect> placesIn(const QWidget& top)
{
    QMap<const QWidget*, QRect> places;
    for (const QWidget* child : top.findChildren<QWidget*>())
        if (child->isVisible())
            places.insert(child, QRect(child->mapTo(top.window(), QPoint(0, 0)), child->size()));
    return places;
}

// Every tab on screen has all of its content: one shown for the first time builds it over several
// turns of the event loop, and a pause between two of them is not the end.
bool shownTabsComplete(const QWidget& top)
{
    const QList<Tabs::Tab*> tabs = top.findChildren<Tabs::Tab*>();
    return std::all_of(tabs.begin(), tabs.end(), [](const Tabs::Tab* tab) { return !tab->isVisible() || tab->hasContent(); });
}

// Waits until every tab on screen is complete and nothing in `top` moves any more: a scroll area
// settles its bars over a few rounds of layout after a resize, and a tab lays its content out in
// later turns of the event loop, on a loaded machine some time later.
bool settled(const QWidget& top)
{
    auto previous = placesIn(top);
    bool still = false;
    WindowOnBoard::waitFor([&] {
        if (still)
            return true;
        QTest::qWait(50);
        auto now = placesIn(top);
        std::swap(now, previous);
        still = now == previous && shownTabsComplete(top);
        return still;
    });
    return still;
}

// The window connected to a board of `chips` in `mode`, in the program's look, brought to `size`
// as a window without a window manager takes it.
bool openAtSize(WindowOnBoard& fixture, const QList<Slot>& chips, int mode, QSize size)
{
    if (!fixture.isReady() || !dressLikeTheProgram(*fixture.runtime))
        return false;
    // Built again once the look is in place, as the program builds its window: the left menu
    // reads its logo when it is built, and without it the menu is narrower and leaves the right
    // panel more room than users have.
    fixture.window.reset();
    fixture.window = std::make_unique<MainWindow>();
    fixture.window->show();
    if (!fixture.setSlots(chips) || !fixture.setMode(mode) || !fixture.connectBoard())
        return false;
    fixture.window->showNormal();
    fixture.window->resize(size);
    return settled(*fixture.window) && fixture.window->size() == size;
}

// What keeps the Audio-mode panel from showing whole: overlapping or squeezed widgets, and a
// content wider than its area, which scrolls sideways and takes the error column out of reach.
QStringList unfit(const QWidget& panel, const QScrollArea& area)
{
    QStringList found = overlaps(panel) + squeezed(panel);
    const int needed = area.widget()->width();
    const int shown = area.viewport()->width();
    if (needed > shown)
        found.append(QString("the panel needs %1 px across, has %2").arg(needed).arg(shown));
    return found;
}

// Names of the widgets whose place differs between the two records, but for those inside
// `changing` (a description box, a message): its content is what changes.
QStringList moved(const QMap<const QWidget*, QRect>& before, const QMap<const QWidget*, QRect>& after,
                  const QWidget* changing)
{
    QStringList found;
    for (auto place = before.begin(); place != before.end(); ++place)
        if (!changing->isAncestorOf(place.key()) && after.value(place.key()) != place.value())
            found.append(describe(place.key()));
    return found;
}

struct FieldChoice {
    uint address;
    int index;
    QString name;
};

// The fields of the map with the longest and the shortest help text.
QPair<FieldChoice, FieldChoice> longestAndShortest(const QList<Register::Meta>& map)
{
    FieldChoice longest{0, 0, {}};
    FieldChoice shortest{0, 0, {}};
    int most = -1;
    int least = std::numeric_limits<int>::max();
    for (const Register::Meta& reg : map)
        for (int i = 0; i < reg.fields.size(); ++i) {
            const int length = reg.fields.at(i).description.size();
            if (length > most) {
                most = length;
                longest = {reg.address, i, reg.fields.at(i).name};
            }
            if (length < least) {
                least = length;
                shortest = {reg.address, i, reg.fields.at(i).name};
            }
        }
    return {longest, shortest};
}

Tabs::RegisterField* fieldEditor(const QWidget& view, const FieldChoice& choice)
{
    for (Tabs::RegisterLine* line : view.findChildren<Tabs::RegisterLine*>())
        if (line->findChild<QLineEdit*>("RegisterAddr")->text().toUInt(nullptr, 16) == choice.address)
            return line->findChildren<Tabs::RegisterField*>().value(choice.index);
    return nullptr;
}

} // namespace

class TestWindowFit : public QObject
{
    Q_OBJECT

private slots:
    void audioPanelKeepsEveryRowWhole_data()
    {
        QTest::addColumn<int>("boardType");
        QTest::addColumn<QList<Slot>>("chips");
        QTest::addColumn<QSize>("size");
        const QList<Slot> oneSlot{{true, 0x4114}};
        const QList<Slot> twoSlots{{true, 0x6A}, {true, 0x6A}};
        const QList<Slot> fourSlots{{true, 0x31}, {true, 0x31}, {true, 0x31}, {true, 0x31}};
        for (const QSize size : {QSize(1366, 700), QSize(1366, 768), QSize(1920, 1050)}) {
            const QString at = QString("%1x%2").arg(size.width()).arg(size.height());
            QTest::addRow("one slot, four outputs, %s", qPrintable(at)) << 21 << oneSlot << size;
            QTest::addRow("two slots, %s", qPrintable(at)) << 22 << twoSlots << size;
            QTest::addRow("four slots, %s", qPrintable(at)) << 24 << fourSlots << size;
        }
    }
    void audioPanelKeepsEveryRowWhole()
    {
        QFETCH(int, boardType);
        QFETCH(QList<Slot>, chips);
        QFETCH(QSize, size);
        WindowOnBoard fixture({"--board-type", QString::number(boardType)});
        QVERIFY(openAtSize(fixture, chips, 2, size));
        auto* panel = dynamic_cast<AudioModeRightMenu*>(fixture.rightPanel());
        QVERIFY(panel);
        QCOMPARE(int(panel->slotList().size()), chips.size());

        auto* area = panel->findChild<QScrollArea*>("ScrollArea");
        QVERIFY(area);
        QStringList problems = unfit(*panel, *area);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        if (size.height() >= 1050)
            QCOMPARE(area->verticalScrollBar()->maximum(), 0);
        saveShot(*fixture.window, "audio-" + tagAsFileName());

        // The longest error an output can show takes the room held for it: nothing moves.
        Piezo& first = *panel->slotList().front()->piezos.front();
        const auto before = placesIn(*panel);
        first.minEdit->clear();
        first.maxEdit->clear();
        panel->saveBtnClicked();
        QCOMPARE(first.errorLabel->text(), first.widestError());
        QVERIFY(settled(*fixture.window));
        problems = unfit(*panel, *area);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        const QStringList movedWidgets = moved(before, placesIn(*panel), first.errorLabel);
        QVERIFY2(movedWidgets.isEmpty(), qPrintable("the error moved " + movedWidgets.join("; ")));
        saveShot(*fixture.window, "audio-" + tagAsFileName() + "-error");

        QPushButton* save = panel->saveBtn();
        area->ensureWidgetVisible(save, 0, 0);
        QTest::qWait(50);
        const QRect placed(save->mapTo(area->viewport(), QPoint(0, 0)), save->size());
        QVERIFY2(area->viewport()->rect().contains(placed), "\"Save\" cannot be scrolled into view whole");
        if (area->verticalScrollBar()->maximum() > 0)
            saveShot(*fixture.window, "audio-" + tagAsFileName() + "-scrolled");
    }

    // A normal board's tiles fit beside the board-wide buttons; a board claiming 30 slots gets
    // a row of tiles that scrolls sideways, in a strip of the same height whose tiles stay whole
    // and whose buttons stay in view.
    void chipStripScrollsOnlyWhenTheTilesDoNotFit_data()
    {
        QTest::addColumn<QSize>("size");
        for (const QSize size : {QSize(1366, 700), QSize(1920, 1050)})
            QTest::addRow("%dx%d", size.width(), size.height()) << size;
    }
    void chipStripScrollsOnlyWhenTheTilesDoNotFit()
    {
        QFETCH(QSize, size);
        int normalHeight = 0;
        for (const int slotCount : {4, 30}) {
            WindowOnBoard fixture({"--board-type", "8"});
            const QVector<Slot> chips(slotCount, Slot{true, 0x4114});
            QVERIFY(openAtSize(fixture, chips.toList(), 1, size));
            auto* strip = fixture.window->findChild<QWidget*>("PresentationTopMenu");
            QVERIFY(strip);
            const auto tiles = [strip] { return strip->findChildren<QWidget*>("PresentationWidget"); };
            QVERIFY(WindowOnBoard::waitFor([&] { return tiles().size() == slotCount; }));
            QVERIFY(settled(*fixture.window));
            saveShot(*fixture.window, QString("chipstrip-%1-slots-%2").arg(slotCount).arg(tagAsFileName()));

            auto* tileRow = strip->findChild<QScrollArea*>("ChipTileScrollArea");
            QVERIFY(tileRow);
            QCOMPARE(tileRow->horizontalScrollBar()->maximum() > 0, slotCount > 4);
            const QStringList overlapping = overlaps(*strip);
            QVERIFY2(overlapping.isEmpty(), qPrintable(overlapping.join("; ")));
            const QStringList cramped = squeezed(*strip);
            QVERIFY2(cramped.isEmpty(), qPrintable(cramped.join("; ")));
            for (const QWidget* tile : tiles())
                QVERIFY2(tile->geometry().bottom() < tileRow->viewport()->height(), "a tile runs under the scroll bar");
            for (const QPushButton* button : strip->findChildren<QPushButton*>()) {
                const QRect placed(button->mapTo(strip, QPoint(0, 0)), button->size());
                QVERIFY2(button->isVisible() && strip->rect().contains(placed), qPrintable(button->text()));
            }
            if (slotCount == 4)
                normalHeight = strip->height();
            else
                QCOMPARE(strip->height(), normalHeight);
        }
    }

    // Clicking fields with long and short help texts, one after the other: the chip strip, the
    // register list and the box itself stay where they are, and the whole text can be read.
    void registerDescriptionMovesNothing_data()
    {
        QTest::addColumn<int>("boardType");
        QTest::addColumn<int>("chipId");
        QTest::addColumn<QSize>("size");
        for (const QSize size : {QSize(1366, 700), QSize(1920, 1050)}) {
            const QString at = QString("%1x%2").arg(size.width()).arg(size.height());
            QTest::addRow("QVR4120, %s", qPrintable(at)) << 8 << 0x4114 << size;
            QTest::addRow("QVR2280, %s", qPrintable(at)) << 20 << 0x6A << size;
        }
    }
    void registerDescriptionMovesNothing()
    {
        QFETCH(int, boardType);
        QFETCH(int, chipId);
        QFETCH(QSize, size);
        WindowOnBoard fixture({"--board-type", QString::number(boardType)});
        const Slot chip{true, chipId};
        QVERIFY(openAtSize(fixture, {chip, chip, chip, chip}, 1, size));
        auto* channels = fixture.window->findChild<QTabWidget*>("ChannelTabs");
        QVERIFY(channels);
        auto* slotTabs = channels->currentWidget()->findChild<QTabWidget*>("FunctionTabs");
        QVERIFY(slotTabs);
        slotTabs->setCurrentIndex(1);
        QVERIFY(settled(*fixture.window));
        QWidget* view = slotTabs->currentWidget();
        QWidget* box = view->findChild<QWidget*>("RegisterDescriptionBox");
        QVERIFY(box);
        const QList<QLabel*> texts = box->findChildren<QLabel*>("RegisterDescriptionText");
        QCOMPARE(texts.size(), 6);
        QLabel* name = texts.first();
        QLabel* description = texts.last();
        const auto before = placesIn(*fixture.rightPanel());

        const auto [longest, shortest] = longestAndShortest(icMap().value(uint16_t(chipId)).registerMap);
        for (const FieldChoice& choice : {longest, shortest, longest}) {
            Tabs::RegisterField* editor = fieldEditor(*view, choice);
            QVERIFY2(editor, qPrintable(choice.name));
            QTest::mouseClick(editor, Qt::LeftButton);
            QTest::qWait(50);
            QCOMPARE(name->text(), choice.name);
            const QStringList movedWidgets = moved(before, placesIn(*fixture.rightPanel()), box);
            QVERIFY2(movedWidgets.isEmpty(), qPrintable(choice.name + " moved " + movedWidgets.join("; ")));
            // The text is laid out whole; where the box is too short for it, it scrolls.
            QVERIFY(description->height() >= description->heightForWidth(description->width()));
            saveShot(*fixture.window, "registers-" + tagAsFileName() + "-" + choice.name);
        }
    }
};

QTEST_MAIN(TestWindowFit)
#include "tst_windowfit.moc"
