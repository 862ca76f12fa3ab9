#include "ApplicationInfo.h"
#include "CommunicationPort.h"
#include "mainwindow.h"
#include "firstPaintReport.h"
#include "startup.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QSettings>

int main(int argc, char* argv[])
{
    if (skipFwValidationRequested(argc, argv))
        Communication::Port::skipFwValidation = true;
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    app.setStyleSheet(setStyle());
    QApplication::setApplicationName(appName());
    QApplication::setWindowIcon(QIcon(APPLICATION_ICON()));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QApplication::setOrganizationName(ORGANIZATION_NAME());
    QApplication::setOrganizationDomain(ORGANIZATION_DOMAIN());

    int exitCode = 0;
    {
        MainWindow window;
        reportFirstPaintOf(window);
        window.show();
        exitCode = app.exec();
    }
    return exitCode;
}
