#pragma once

#include <QString>

typedef struct _object PyObject;

namespace PythonWrapper {

// The base of the Python bridges: it makes sure the process's interpreter runs, captures what
// Python writes to its standard output and error, reports Python failures, and looks modules,
// classes and attributes up.
class pyIntf
{
public:
    pyIntf();
    ~pyIntf();

    pyIntf(const pyIntf&) = delete;
    pyIntf& operator=(const pyIntf&) = delete;

    bool isInterpreterRunning() const { return mainModule != nullptr; }

    // Puts the output capture in place in module "__main__".
    void setDebug();
    // Shows everything Python has written since the capture began, with the pending error's
    // traceback, if any. A pending SystemExit is reported like any other error: it never ends the
    // program.
    void getDebug();
    static void userFeedback(const QString& text);
    // While off (during teardown, say), reports go to the debug output instead of a message box.
    void setInteractive(bool interactive) { this->interactive = interactive; }

    // Each returns a new reference, or null after a report.
    PyObject* getModule(const char* name);
    PyObject* getClassInstance(PyObject* module, const char* className);
    PyObject* getFunction(PyObject* object, const char* name);

protected:
    void feedback(const QString& text);
    // Moves the pending Python error, if any, into the captured output without showing it.
    static void captureError();

private:
    PyObject* mainModule = nullptr;
    bool interactive = true;
};

} // namespace PythonWrapper
