/*
 * Shows one centred notice that names the board's application mode, read as Latin-1 text, and
 * points to the left menu's mode button.
 */
#include "rightpanels/UnsupportedModeRightMenu.h"

#include <QLabel>

UnsupportedModeRightMenu::UnsupportedModeRightMenu(QWidget* parent, const char* modeName)
    : AbstractRightMenu(parent)
{
    initLayout(modeName);
}

void UnsupportedModeRightMenu::initLayout(const char* modeName)
{
    auto* notice = new QLabel(QStringLiteral("The current application mode (%1) is not supported by this "
                                             "application.\n\nUse the change mode button from the left menu to "
                                             "change the devkit mode.")
                                  .arg(QString::fromLatin1(modeName)));
    notice->setAlignment(Qt::AlignCenter);
    layout.addWidget(notice, 0);
}
