#pragma once

#include <QString>

// The application's identity, shared by the shell. Built on first use, so each is
// complete whenever it is read.
const QString& appName();
const QString& APPLICATION_ICON();    // window icon file
const QString& ORGANIZATION_NAME();
const QString& ORGANIZATION_DOMAIN();
const QString& APPLICATION_VERSION(); // shown by the left menu
const QString& APPLICATION_BUILD();   // the version with its build suffix
const QString& ABOUT_TEXT();          // HTML of the About box
