/*
 * Starts the process's one embedded interpreter on demand and keeps its outcome in two file-scope
 * values: `started` after success, or `startFailure` with the reason. ensureStarted configures an
 * isolated runtime and sets its home. It then puts the module folder first on sys.path and
 * registers `finalize` with Qt, so Py_FinalizeEx runs when the application is torn down and not
 * before.
 */
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "supply/PythonInterpreter.h"

#include <QCoreApplication>
#include <QDir>

namespace PythonWrapper {
namespace {

bool started = false;
// A failed start is not tried again: the runtime may be half set up.
QString startFailure;

void finalize()
{
    // Both checks are needed; if the interpreter is already gone, finalising again is skipped.
    if (started && Py_IsInitialized())
        Py_FinalizeEx();
    started = false;
}

QString statusText(const PyStatus& status)
{
    // Missing fields fall back to fixed words. A status with no `func` reads, for example,
    // "Python: <message>".
    return QString::fromUtf8(status.func ? status.func : "Python") + QStringLiteral(": ")
        + QString::fromUtf8(status.err_msg ? status.err_msg : "initialisation failed");
}

bool putModuleFolderFirst()
{
    // PySys_GetObject returns a borrowed reference, so only `entry` is released.
    PyObject* path = PySys_GetObject("path");
    const QByteArray folder = QDir::toNativeSeparators(Interpreter::moduleFolder()).toUtf8();
    PyObject* entry = PyUnicode_DecodeFSDefault(folder.constData());
    // Index 0 makes modules in this folder win over modules of the same name elsewhere on the
    // path.
    const bool inserted = path && entry && PyList_Insert(path, 0, entry) == 0;
    Py_XDECREF(entry);
    PyErr_Clear();
    return inserted;
}

} // namespace

QString Interpreter::moduleFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("python"));
}

bool Interpreter::ensureStarted(QString* failure)
{
    if (started)
        return true;
    if (!startFailure.isEmpty()) {
        if (failure)
            *failure = startFailure;
        return false;
    }

    PyConfig config;
    PyConfig_InitIsolatedConfig(&config);
    // The program owns its signals; Python must not take SIGINT.
    config.install_signal_handlers = 0;
    // The home comes from the build-time macro DEVKIT_PYTHON_HOME, and initialisation is tried
    // only if that setting was accepted.
    PyStatus status = PyConfig_SetBytesString(&config, &config.home, DEVKIT_PYTHON_HOME);
    if (!PyStatus_Exception(status))
        status = Py_InitializeFromConfig(&config);
    // The configuration is cleared on both outcomes; the runtime keeps its own copy.
    PyConfig_Clear(&config);
    if (PyStatus_Exception(status))
        startFailure = statusText(status);
    else if (!putModuleFolderFirst()) {
        startFailure = QStringLiteral("The module folder cannot be put on Python's path");
        // A runtime that cannot see its module folder is shut down again. `startFailure` is set,
        // so no later call restarts it.
        Py_FinalizeEx();
    }
    if (!startFailure.isEmpty()) {
        if (failure)
            *failure = startFailure;
        return false;
    }
    started = true;
    // The post routine runs when QCoreApplication is destroyed, and finalises only while `started`
    // is true.
    qAddPostRoutine(finalize);
    return true;
}

} // namespace PythonWrapper
