/*
 * Builds and drives the left menu: logo, the kit's name and firmware button, the version, the mode
 * selector, the connection panel, About, Exit and the column of status boxes. The port's
 * connection state drives it. Connected fills the name and modes from the port's board
 * information. Disconnected hides them and resets the status boxes, the status handler and any
 * mode change still in flight. A mode choice sends a ChangeModeCommand, and an error or timeout
 * puts the selector back and warns. Received firmware information picks the firmware button's
 * style sheet and tool tip.
 */
#include "LeftMenu.h"

#include "ApplicationInfo.h"
#include "ChangeModeCommand.h"
#include "IcStatus.h"
#include "boardInformation.h"
#include "firmwareInfoDialog.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QMessageBox>

#include <sstream>

namespace {

const QMap<BoardSupportType, QString>& chipNameMap()
{
    // Built once on first use. Several board types share a name, and types missing from the map
    // fall back to defaultName in kitName.
    static const QMap<BoardSupportType, QString> names{
        {BOARD_PCB_069_DEVKIT, "QVR7350-KIT Controller"},
        {BOARD_PCB_079_DEVKIT, "QVR4120-KIT Controller"},
        {BOARD_PCB_080_FITNESSTRACKER, "FITNESS-Tracker"},
        {BOARD_PCB_086_QVR4120_DEVKIT, "QVR4120-KIT Controller"},
        {BOARD_PCB_087_MANUFACTURING_TEST, "Manufacturing Board"},
        {BOARD_PCB_092_HTOL_BT005, "HTOL Monitor QVR4120"},
        {BOARD_PCB_081_HTOL_BT004, "HTOL Monitor QVR2280"},
        {BOARD_PCB_136_B1_DEVKIT, "QVR2280-KIT Controller"},
        {BOARD_PCB_160_B1_QVR4120_DEVKIT, "QVR4120-KIT Controller"},
        {BOARD_PCB_136_B2_DEVKIT, "QVR2280-KIT Controller"},
        {BOARD_PCB_101_MANUFACTURING_TEST, "Manufacturing Board#101"},
    };
    return names;
}

const QString defaultName = QStringLiteral("Tamrel Controller");

// A style file's text up to its first NUL byte; a null string when it cannot be read.
QString readStyleFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    const QByteArray bytes = file.readAll();
    // The text stops at the first NUL: bytes "a{}", NUL, "xyz" give "a{}".
    const int nul = bytes.indexOf('\0');
    return QString::fromLatin1(nul < 0 ? bytes : bytes.left(nul));
}

} // namespace

// The status handler turns a numeric code into text through icStatusMap. QMap::value gives an
// empty string for a code missing from the map.
LeftMenu::LeftMenu(Communication::Port& port, QWidget* parent)
    : QWidget(parent)
    , portWidget(port, nullptr)
    , port(port)
    , boardInformation(port.getCommStack())
    , icStatus(port.getCommStack(),
               [](int code) { return Device::icStatusMap().value(static_cast<Device::IcError>(code)); })
{
    createLogo();
    createUI();
    setLayout(&menuLayout);
    connectUI();
}

// The members go in reverse order of declaration, each leaving its layout as it goes, so the
// layout (declared first) is the last and finds nothing left to delete.
LeftMenu::~LeftMenu() = default;

QString LeftMenu::kitName(BoardSupportType type)
{
    return chipNameMap().value(type, defaultName);
}

void LeftMenu::createLogo()
{
    logoPixmap.load(QStringLiteral("styles/completeLogo.png"));
    // At ratio 2 the image is drawn at half its pixel size: a 400-pixel-wide file takes 200
    // logical pixels.
    logoPixmap.setDevicePixelRatio(2.0);
    logoLabel.setPixmap(logoPixmap);
    logoLabel.setObjectName("CompleteLogoLabel");
    // The first polish of a frame recomputes its margins: polish first, or they are lost.
    logoLabel.ensurePolished();
    logoLabel.setContentsMargins(5, 25, 0, 50);
}

void LeftMenu::createUI()
{
    setObjectName("LeftMenu");
    // Style sheets paint a plain QWidget's background only with this attribute.
    setAttribute(Qt::WA_StyledBackground, true);
    menuLayout.setSpacing(5);
    menuLayout.setObjectName("MenuLayout");

    kitNameLabel.hide();
    kitNameLabel.setWordWrap(true);
    kitNameLabel.setTextFormat(Qt::PlainText);
    kitNameLabel.setObjectName("AppTitle");
    firmwareButton.hide();
    firmwareButton.setObjectName("MenuButtonFirmware");
    versionLabel.setText("Application version: " + APPLICATION_VERSION());
    versionLabel.setObjectName("LeftMenuLabel");
    modeLabel.setObjectName("CurrentMode");
    modeComboBox.setObjectName("MenuComboBox");
    // The selector starts hidden and empty, with no earlier index recorded.
    clearApplicationMode();
    aboutButton.setText("About");
    aboutButton.setObjectName("MenuButton");
    exitButton.setText("Exit");
    exitButton.setObjectName("MenuButton");

    menuLayout.addWidget(&logoLabel);
    menuLayout.addStretch(1);
    menuLayout.addWidget(&kitNameLabel);
    menuLayout.addWidget(&firmwareButton);
    menuLayout.addWidget(&versionLabel);
    menuLayout.addStretch(1);
    modeLayout.addWidget(&modeLabel);
    modeLayout.addWidget(&modeComboBox);
    menuLayout.addLayout(&modeLayout);
    menuLayout.addStretch(1);
    menuLayout.addWidget(&portWidget);
    menuLayout.addWidget(&aboutButton);
    menuLayout.addWidget(&exitButton);
    menuLayout.setContentsMargins(15, 0, 20, 15);
    // The status column takes the room of the strong stretch below the buttons: its boxes sit
    // at the bottom, and when they do not fit it has all that room to scroll in.
    menuLayout.addWidget(&statusWidget, 5);
}

void LeftMenu::connectUI()
{
    connect(&exitButton, &QPushButton::released, this, [this] { exitApplication(); });
    connect(&aboutButton, &QPushButton::released, this, [this] { showAboutBox(); });
    connect(&firmwareButton, &QPushButton::released, this, [this] { showFirmwareInfoDialog(); });
    connect(&port, &Communication::Port::connectionStatus, this,
            [this](Communication::Port::State state) { updateConnectionState(state); });
    // The board information answer also refreshes the name and firmware button, not just a new
    // connection.
    connect(&boardInformation, &QueryCmd::BoardInformation::dataReady, this,
            [this](const Board::Meta& meta) { setKitNameLabel(meta); });
    // Direct: the box's id comes back through the pointer before the emit returns.
    connect(&icStatus, &EventCmd::IcStatus::icStatusSetEvent, &statusWidget, &StatusWidget::showEvent,
            Qt::DirectConnection);
    connect(&icStatus, &EventCmd::IcStatus::icStatusClearEvent, &statusWidget, &StatusWidget::clearEvent,
            Qt::DirectConnection);
    connect(&port, &Communication::Port::firmwareInformationReceived, this,
            [this](const Board::FirmwareInfo& info) { updateFirmwareInfo(info); });
}

void LeftMenu::updateConnectionState(const Communication::Port::State& state)
{
    // Identifying and FirmwareReceived change nothing in this menu.
    if (state == Communication::Port::Connected) {
        setKitNameLabel(port.getBoardInformation());
        setApplicationMode(port.getBoardInformation().dkMode);
    } else if (state == Communication::Port::Disconnected) {
        firmwareButton.hide();
        kitNameLabel.hide();
        // The boxes and the handler's record of which condition each box shows go together.
        statusWidget.reset();
        icStatus.reset();
        // Deleting a pending command here means its error or timeout can no longer reach
        // changeModeFailed after the board is gone.
        modeChange.reset();
        clearApplicationMode();
    }
}

void LeftMenu::setKitNameLabel(const Board::Meta& meta)
{
    kitNameLabel.setText(kitName(meta.boardType));
    kitNameLabel.show();
    firmwareButton.setText("Firmware Version: " + meta.firmwareVersion);
    firmwareButton.show();
}

void LeftMenu::setApplicationMode(const DkMode& mode)
{
    const std::vector<ApplicationMode> supported = mode.getSupportedModes();
    // Without supported modes no selection connection is made, so modeSelection stays
    // disconnected.
    if (supported.empty()) {
        modeLabel.hide();
        modeComboBox.hide();
        return;
    }
    modeLabel.setText("Mode :");
    // Each item carries its mode as int data, which changeModeComboChanged reads back with
    // currentData.
    for (ApplicationMode each : supported)
        modeComboBox.addItem(QIcon(), QString::fromLatin1(mode.toString(each)), int(each));
    // Found by the same text the items were given. If it is absent, the first item, made current
    // when added to the empty list, stays current.
    const int current = modeComboBox.findText(QString::fromLatin1(mode.toString(mode.getCurrentMode())));
    if (current >= 0)
        modeComboBox.setCurrentIndex(current);
    modeIndexBeforeChange = modeComboBox.currentIndex();
    // Connected only after the list is filled and the current mode chosen, so filling it sends no
    // change request.
    modeSelection = connect(&modeComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
                            [this] { changeModeComboChanged(); });
    modeLabel.show();
    modeComboBox.show();
}

void LeftMenu::clearApplicationMode()
{
    // Disconnected before clear(), whose index change would otherwise call changeModeComboChanged
    // on an emptied list.
    QObject::disconnect(modeSelection);
    modeLabel.clear();
    modeComboBox.clear();
    modeLabel.hide();
    modeComboBox.hide();
    modeIndexBeforeChange = -1;
}

void LeftMenu::changeModeComboChanged()
{
    const auto chosen = static_cast<ApplicationMode>(modeComboBox.currentData().toUInt());
    const ApplicationMode current = port.getBoardInformation().dkMode.getCurrentMode();
    // Choosing the mode already running, or a value that is not valid, only records the index;
    // nothing is sent.
    if (chosen == current || !isValidApplicationMode(chosen)) {
        modeIndexBeforeChange = modeComboBox.currentIndex();
        return;
    }
    // Assigning a new command deletes any earlier one still waiting.
    modeChange = std::make_unique<QueryCmd::ChangeModeCommand>(port.getCommStack());
    connect(modeChange.get(), &QueryCmd::ChangeModeCommand::requestError, this, [this] { changeModeFailed(); });
    connect(modeChange.get(), &QueryCmd::ChangeModeCommand::requestTimeout, this, [this] { changeModeFailed(); });
    // Until the board answers, the selector shows the mode asked for; a refusal puts it back.
    indexToRestore = modeIndexBeforeChange;
    modeIndexBeforeChange = modeComboBox.currentIndex();
    modeChange->changeMode(chosen);
}

void LeftMenu::changeModeFailed()
{
    // Read before the restore, so the warning names the mode that was asked for.
    const QString wanted = modeComboBox.currentText();
    {
        // Blocks the index signal so the restore does not send another change request.
        const QSignalBlocker quiet(modeComboBox);
        modeComboBox.setCurrentIndex(indexToRestore);
    }
    modeIndexBeforeChange = modeComboBox.currentIndex();
    // Releasing leaves modeChange null, so a later reset or assignment cannot delete the object a
    // second time.
    modeChange.release()->deleteLater(); // it is still emitting
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"),
                    QStringLiteral("The board did not change to the %1 mode.").arg(wanted), QMessageBox::Ok, this);
    // Plain text keeps a mode name from being read as rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void LeftMenu::updateFirmwareInfo(Board::FirmwareInfo info)
{
    firmwareInfo = info;
    // An official build clears the tool tip the custom style set before.
    if (info.official) {
        setFirmwareVersionButtonStyle(QStringLiteral("styles/MenuButtonFirmware.css"));
        firmwareButton.setToolTip(QString());
    } else {
        setFirmwareVersionButtonStyle(QStringLiteral("styles/MenuButtonFirmwareCustom.css"));
        firmwareButton.setToolTip(QStringLiteral("This firmware is not officially supported."));
    }
}

void LeftMenu::setFirmwareVersionButtonStyle(const QString& path)
{
    const QString style = readStyleFile(path);
    // A style file that cannot be read leaves the button's current style sheet in place.
    if (!style.isNull())
        firmwareButton.setStyleSheet(style);
}

void LeftMenu::showFirmwareInfoDialog()
{
    // Shows the information last received through updateFirmwareInfo.
    FirmwareInfoDialog dialog(firmwareInfo, this);
    dialog.exec();
}

void LeftMenu::showAboutBox()
{
    QMessageBox::about(this, QStringLiteral("About "), ABOUT_TEXT());
}

void LeftMenu::exitApplication()
{
    // Ends the application's event loop.
    QCoreApplication::quit();
}
