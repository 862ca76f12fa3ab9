// Pictures of every HTOL panel and of the whole monitor, with the program's style sheet and
// fonts, for a person to look at: htol-shots <folder> (run from the program's folder).
#include "CommunicationStack.h"
#include "HtolStatusPayload.h"
#include "log/LoggerWidget.h"
#include "startup.h"
#include "status/GeneralStatusWidget.h"
#include "status/Motherboard.h"
#include "status/MotherboardWidget.h"
#include "supply/TestEquipmentWidget.h"
#include "ups/UpsWidget.h"
#include "view/HtolTriggerWidget.h"
#include "view/HtolView.h"
#include "view/Monitor.h"

#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Some sockets in trouble, one left out of the run.
HtolController::HtolStatus sampleStatus(uint8_t mbId)
{
    HtolController::HtolStatus status;
    status.mbId = mbId;
    status.cycles = 40;
    status.scStatus[1] = scCounts(1, 0, 0, 0, 0, 0);
    status.scStatus[2] = scCounts(0, 40, 0, 3, 120, 0);
    status.scStatus[5] = scCounts(0, 0, 254, 0, 0, 25000);
    status.scStatus[6] = scCounts(0, 0, 0, 999999, 0, 4000000000LL);
    return status;
}

void save(QWidget& widget, const QString& folder, const QString& name)
{
    widget.show();
    QTest::qWait(200);
    widget.grab().save(QDir(folder).filePath(name + ".png"));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setStyleSheet(setStyle());
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();

    Motherboard card(3, 7);
    card.updateFields(scCounts(1, 31, -1, 254, 300, 3100));
    card.refresh();
    save(card, folder, "card");

    // The widest totals a field shows in full, and one past them.
    Motherboard wideCard(11, 8);
    wideCard.updateFields(scCounts(123456, -99999, 888888, 999999, 1000000, 4000000000LL));
    wideCard.refresh();
    save(wideCard, folder, "card-wide");

    Communication::Stack stack;
    Htol::Monitor monitor(stack);
    monitor.resize(1880, 1040);
    auto* grid = monitor.findChild<MotherboardWidget*>();
    auto* general = monitor.findChild<GeneralStatusWidget*>();
    grid->card(2, 4)->click();
    for (uint8_t mb : {0, 2, 7}) {
        general->updateFields(sampleStatus(mb), grid);
        grid->updateFields(sampleStatus(mb));
    }
    grid->refresh();
    general->refresh(3723004);
    monitor.findChild<LoggerWidget*>()->findChild<QLineEdit*>("MbLineEdit")->setText(
        "/home/operator/Desktop/HTOL_logFile_05_March_2021(2).txt");
    auto* ups = monitor.findChild<UpsWidget*>();
    ups->updateUpsStatus(UpsStateOnBatteryDischarging);
    ups->updateUpsRemainingTime(1830);
    save(monitor, folder, "monitor");

    // A log open, the supply section left out: the UPS and supply panels come alive.
    QTemporaryDir logFolder;
    auto* logPanel = monitor.findChild<LoggerWidget*>();
    logPanel->findChild<QLineEdit*>("MbLineEdit")->setText(logFolder.filePath("shots.txt"));
    for (QPushButton* button : logPanel->findChildren<QPushButton*>())
        if (button->text() == "Open")
            button->click();
    monitor.findChild<TestEquipmentWidget*>()->findChild<QCheckBox*>()->setChecked(true);
    save(monitor, folder, "monitor-log-open");

    for (QWidget* panel : std::initializer_list<QWidget*>{grid, general, monitor.findChild<HtolTriggerWidget*>(),
                                                          monitor.findChild<LoggerWidget*>(), ups,
                                                          monitor.findChild<TestEquipmentWidget*>()})
        panel->grab().save(QDir(folder).filePath(QString(panel->metaObject()->className()) + ".png"));
    return 0;
}
