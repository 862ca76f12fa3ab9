#include "firmwareInfoDialog.h"

#include "BoardTypeNames.h"

#include <utility>

namespace {

const char* const logoFile = "styles/completeLogo.png";
const char* const warningLogoFile = "styles/Warning.png";
// The images are drawn at twice their display size.
const qreal imagePixelRatio = 2.0;

QString boardTypeName(BoardSupportType type)
{
    const auto& names = Board::boardEnumMapping();
    const auto name = names.find(type);
    // The table's entry for its own length names no board.
    if (type == BoardSupportType_Length || name == names.end())
        return QStringLiteral("UNKNOWN BOARD (%1)").arg(static_cast<unsigned>(type));
    return QString::fromLatin1(name->second.data(), static_cast<int>(name->second.size()));
}

// A missing file leaves an empty image: the label then shows nothing.
QPixmap loadImage(const char* path)
{
    QPixmap image(QString::fromLatin1(path));
    image.setDevicePixelRatio(imagePixelRatio);
    return image;
}

} // namespace

FirmwareInfoDialog::FirmwareInfoDialog(Board::FirmwareInfo info, QWidget* parent)
    : QDialog(parent)
    , info(std::move(info))
{
    ui.setupUi(this);
    createLogos();
    setupLayout();
    connect(ui.pushButton_OK, &QPushButton::released, this, &QDialog::accept);
}

FirmwareInfoDialog::~FirmwareInfoDialog() = default;

void FirmwareInfoDialog::createLogos()
{
    logo = loadImage(logoFile);
    ui.label_tamrelLogo->setPixmap(logo);
    // A label's first polish resets its contents margins to its frame's, and these do not fit
    // the label's size before the layout has run: polished first, it keeps them.
    ui.label_tamrelLogo->ensurePolished();
    ui.label_tamrelLogo->setContentsMargins(5, 25, 0, 50);

    warningLogo = loadImage(warningLogoFile);
    ui.label_warningLogo->setPixmap(warningLogo);
}

void FirmwareInfoDialog::setupLayout()
{
    ui.label_boardType->setText(boardTypeName(info.boardType));
    ui.label_stackVersion->setText(info.stackVersion);
    ui.label_coreVersion->setText(info.coreVersion);
    ui.label_bspVersion->setText(info.bspVersion);
    ui.label_hostname->setText(info.hostname);
    ui.label_timestamp->setText(info.timestamp);

    if (info.official)
        ui.widget_customFirmware->hide();
    ui.gridLayout_main->setContentsMargins(15, 0, 20, 15);
    // The dialog takes the size its content asks for, and keeps it.
    setFixedSize(sizeHint());
}
