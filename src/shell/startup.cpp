/*
 * Start-up helpers: detecting the firmware-validation bypass argument, loading the style sheet
 * after registering fonts, and choosing the X11 GL integration.
 */
#include "startup.h"

#include "fonts.h"

#include <QFile>

#include <cstring>

const char* const PROGRAM_ARGUMENTS_STR[1] = {"SKIP_FW_VALIDATION"};

bool skipFwValidationRequested(int argc, const char* const* argv)
{
    bool requested = false;
    // Starts at 1 to skip the program name; a repeated argument changes nothing.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], PROGRAM_ARGUMENTS_STR[0]) == 0)
            requested = true;
    return requested;
}

QString setStyle()
{
    QFile styleSheet(QStringLiteral("styles/StyleSheet.css"));
    // Fonts are registered even when the style sheet cannot be opened.
    fonts::fontsAddFonts();
    if (!styleSheet.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    const QByteArray text = styleSheet.readAll();
    // Text after the first NUL byte is dropped.
    const int nul = text.indexOf('\0');
    return QString::fromLatin1(nul < 0 ? text : text.left(nul));
}

void chooseGraphicsIntegration()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
}
