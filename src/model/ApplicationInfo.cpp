/*
 * Supplies the application's identity strings and the HTML of its About box. Each value is a
 * function-local static, built on the function's first call and returned by reference. The
 * references therefore stay valid for the whole run. One string can also be built from another,
 * whatever order other files' static objects are initialised in. APPLICATION_BUILD extends
 * APPLICATION_VERSION, and ABOUT_TEXT combines the name, organisation, build and domain.
 */
#include "ApplicationInfo.h"

const QString& appName()
{
    static const QString text = QStringLiteral("Tamrel Development Kit");
    return text;
}

const QString& APPLICATION_ICON()
{
    static const QString text = QStringLiteral("tamrel.ico");
    return text;
}

const QString& ORGANIZATION_NAME()
{
    static const QString text = QStringLiteral("Tamrel");
    return text;
}

const QString& ORGANIZATION_DOMAIN()
{
    static const QString text = QStringLiteral("tamrel.example");
    return text;
}

const QString& APPLICATION_VERSION()
{
    static const QString text = QStringLiteral("2.12.2");
    return text;
}

const QString& APPLICATION_BUILD()
{
    // Appends the build suffix to the version, so a change made in APPLICATION_VERSION carries
    // into this string and into the About box without editing here.
    static const QString text = APPLICATION_VERSION() + QStringLiteral("+0.r1a83v7");
    return text;
}

const QString& ABOUT_TEXT()
{
    // The notice paragraph is left open: the next paragraph ends it.
    static const QString text = QStringLiteral("<p><b>") + appName() + QStringLiteral("</b></p>")
        + QStringLiteral("<p>") + ORGANIZATION_NAME() + QStringLiteral("</p>")
        + QStringLiteral("<p>This program evaluates, configures and tests the haptic-driver chips "
                         "on their evaluation boards.")
        + QStringLiteral("<p>Version: ") + APPLICATION_BUILD() + QStringLiteral("</p>")
        + QStringLiteral("<p>Visit <a href=\"https://") + ORGANIZATION_DOMAIN() + QStringLiteral("\">")
        + ORGANIZATION_DOMAIN() + QStringLiteral("</a></p>");
    return text;
}
