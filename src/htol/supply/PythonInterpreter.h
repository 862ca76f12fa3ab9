#pragma once

#include <QString>

namespace PythonWrapper {

// The one embedded Python interpreter of the process. It is started on first use, isolated from
// the environment (no PYTHON* variables, no user site, no working folder on the module path) with
// Debian's Python as its home, and finds its own modules only in the "python" folder beside the
// program. It is finalised when the application ends, never earlier: bridges come and go, the
// interpreter stays.
class Interpreter
{
public:
    // True when the interpreter runs (started now or before); the failure otherwise.
    static bool ensureStarted(QString* failure = nullptr);
    // The folder whose modules the interpreter imports first.
    static QString moduleFolder();
};

} // namespace PythonWrapper
