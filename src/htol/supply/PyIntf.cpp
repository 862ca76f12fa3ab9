/*
 * Joins the process's one Python interpreter and installs a catcher in "__main__" once, so that
 * everything Python writes to stdout or stderr gathers as text. The lookups return new references.
 * When one fails, it calls getDebug, which moves the pending exception's traceback into that text
 * and shows all of it. The output goes to a message box, or to the debug output while
 * `interactive` is off. A null `mainModule` means the interpreter is not running, and every lookup
 * then returns null without calling Python.
 */
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "supply/PyIntf.h"

#include "supply/PythonInterpreter.h"

#include <QDebug>
#include <QMessageBox>

namespace PythonWrapper {
namespace {

// Everything Python prints, tracebacks included, collects in catchOutErr.value of "__main__".
const char* const outputCaptureScript = "import sys\n"
                                        "class CatchOutErr:\n"
                                        "    def __init__(self):\n"
                                        "        self.value = ''\n"
                                        "    def write(self, txt):\n"
                                        "        self.value += txt\n"
                                        "catchOutErr = CatchOutErr()\n"
                                        "sys.stdout = catchOutErr\n"
                                        "sys.stderr = catchOutErr\n";

} // namespace

pyIntf::pyIntf()
{
    QString failure;
    // On failure `mainModule` stays null, so isInterpreterRunning is false and every lookup method
    // returns null early.
    if (!Interpreter::ensureStarted(&failure)) {
        qWarning().noquote() << failure;
        userFeedback(QStringLiteral("Py_Initialize is not initialized!"));
        return;
    }
    setDebug();
}

// The interpreter belongs to the process and outlives every bridge.
pyIntf::~pyIntf() = default;

void pyIntf::setDebug()
{
    // PyImport_AddModule returns a borrowed reference, which is why `mainModule` is never
    // released.
    mainModule = PyImport_AddModule("__main__");
    if (!mainModule) {
        PyErr_Clear();
        return;
    }
    // The capture is set up once per process, so that reports keep everything from the start.
    if (PyObject_HasAttrString(mainModule, "catchOutErr"))
        return;
    PyObject* globals = PyModule_GetDict(mainModule);
    // Passing the module dictionary as both globals and locals makes the script's names,
    // `catchOutErr` among them, attributes of "__main__".
    PyObject* result = PyRun_String(outputCaptureScript, Py_file_input, globals, globals);
    // If the script fails, no catcher exists, and getDebug then reports that output is not
    // captured.
    if (!result)
        PyErr_Clear();
    Py_XDECREF(result);
}

void pyIntf::captureError()
{
    if (!PyErr_Occurred())
        return;
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    // Normalising turns `value` into an exception instance before it is displayed; PyErr_Display
    // writes into the redirected stderr, that is, into the catcher.
    PyErr_NormalizeException(&type, &value, &traceback);
    // PyErr_Print would end the whole program on a SystemExit; this only writes the traceback.
    PyErr_Display(type, value, traceback);
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
    // Clearing here leaves no error pending after the call, whatever the display step did.
    PyErr_Clear();
}

void pyIntf::getDebug()
{
    captureError();
    QString captured = QStringLiteral("Python output is not captured.");
    PyObject* catcher = mainModule ? PyObject_GetAttrString(mainModule, "catchOutErr") : nullptr;
    PyObject* value = catcher ? PyObject_GetAttrString(catcher, "value") : nullptr;
    // The UTF-8 buffer belongs to the str object, so it is copied into `captured` before `value`
    // is released.
    if (value && PyUnicode_Check(value)) {
        const char* text = PyUnicode_AsUTF8(value);
        if (text)
            captured = QString::fromUtf8(text);
    }
    Py_XDECREF(value);
    Py_XDECREF(catcher);
    // A failed attribute lookup leaves its own error set; clearing it stops that error from
    // showing up in the next report.
    PyErr_Clear();
    qDebug().noquote() << captured;
    feedback(captured);
}

void pyIntf::userFeedback(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, QString(), text, QMessageBox::Ok);
    // Plain text keeps characters such as '<' in tracebacks from being read as rich-text markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void pyIntf::feedback(const QString& text)
{
    if (interactive)
        userFeedback(text);
    else
        qWarning().noquote() << text;
}

PyObject* pyIntf::getModule(const char* name)
{
    // Without a running interpreter, or with an empty name, this returns null without a report.
    if (!mainModule || !name || !*name)
        return nullptr;
    PyObject* module = PyImport_ImportModule(name);
    if (!module)
        getDebug();
    return module;
}

PyObject* pyIntf::getClassInstance(PyObject* module, const char* className)
{
    if (!module || !className || !*className)
        return nullptr;
    PyObject* type = PyObject_GetAttrString(module, className);
    // Calling the class with no arguments creates the instance. The class reference is released
    // right after, and the instance does not depend on it.
    PyObject* instance = type ? PyObject_CallNoArgs(type) : nullptr;
    Py_XDECREF(type);
    if (!instance)
        getDebug();
    return instance;
}

PyObject* pyIntf::getFunction(PyObject* object, const char* name)
{
    if (!object || !name || !*name)
        return nullptr;
    PyObject* function = PyObject_GetAttrString(object, name);
    if (!function)
        getDebug();
    return function;
}

} // namespace PythonWrapper
