/*
 * Sets up and runs the application. The firmware-validation switch, the graphics choice and
 * high-DPI scaling are handled before the QApplication is created. After that come the locale,
 * style sheet, names and settings format. Finally the main window is shown and the event loop
 * runs.
 */
#include "ApplicationInfo.h"
#include "CommunicationPort.h"
#include "firstPaint.h"
#include "mainwindow.h"
#include "startup.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QSettings>

int main(int argc, char* argv[])
{
    if (skipFwValidationRequested(argc, argv))
        Communication::Port::skipFwValidation = true;
    chooseGraphicsIntegration();
    // This attribute only takes effect when it is set before the QApplication is constructed.
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    app.setStyleSheet(setStyle());
    QApplication::setApplicationName(appName());
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QApplication::setOrganizationName(ORGANIZATION_NAME());
    QApplication::setOrganizationDomain(ORGANIZATION_DOMAIN());

    int exitCode = 0;
    {
        MainWindow window;
        reportFirstPaintOf(window);
        // Seven images to decode and hand to the window system: the window shows first.
        afterFirstPaint(window, [] { QApplication::setWindowIcon(QIcon(APPLICATION_ICON())); });
        window.show();
        exitCode = app.exec();
    }
    return exitCode;
}
