#pragma once

#include <QString>

// OpenOCD reads the image path inside a Tcl command, where "[...]" runs a command and "$"
// substitutes a variable even inside quotes. An image is accepted only as an existing regular
// ".elf" file whose absolute path holds none of Tcl's special characters, so that it can go into
// the command as one braced word. Returns an empty text for an accepted path, else the reason.
QString imagePathProblem(const QString& absolutePath);

// The path as one braced Tcl word; only for a path that imagePathProblem accepted.
QString tclBracedWord(const QString& acceptedPath);
