#pragma once

#include <QString>

// The program arguments the program recognises.
extern const char* const PROGRAM_ARGUMENTS_STR[1];

// Whether "SKIP_FW_VALIDATION" stands, exactly, among the arguments after the program name.
bool skipFwValidationRequested(int argc, const char* const* argv);

// Registers the application fonts and returns the text of "styles/StyleSheet.css" (up to a NUL
// byte, read as Latin-1), or an empty text when the file cannot be read.
QString setStyle();

// Turns Qt's X11 OpenGL integration off unless the user chose one through Qt's own variable
// QT_XCB_GL_INTEGRATION: the program draws no OpenGL, and setting the GL stack up costs start-up
// time and some 50 MiB. Call before the application object exists.
void chooseGraphicsIntegration();
