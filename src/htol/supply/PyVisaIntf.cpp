/*
 * Connects to a Python VISA class. `lookUp` imports the module and creates one instance of the
 * class. Every operation goes through `call`, which fetches a method by name and passes it one
 * string. Most methods work on `instance`. An opened resource is kept in `openedResource` until
 * `close` is called on it or the bridge is destroyed. On failure some operations only move the
 * error into the captured output, while opening and closing also show it through getDebug.
 */
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "supply/PyVisaIntf.h"

namespace PythonWrapper {
namespace {

const char* const pyTamrelVisaModuleName = "pythonVisaModule";
const char* const pyTamrelVisaClassName = "pythonVisaClass";
const char* const pyTamrelVisaFctOpenSession = "openSession";
const char* const pyTamrelVisaFctGetListResources = "getListResources";
const char* const pyTamrelVisaFctOpenResource = "openResource";
const char* const pyTamrelVisaFctCloseResource = "close";
const char* const pyTamrelVisaFctQuery = "query";
const char* const pyTamrelVisaFctWrite = "write";

// The message reads "<function> : Problem encountered!", for example "close : Problem
// encountered!".
QString problem(const char* function)
{
    return QStringLiteral("%1 : Problem encountered!").arg(QString::fromLatin1(function));
}

QString textOf(PyObject* object)
{
    // A null or non-str object yields an empty QString. A failed UTF-8 conversion also yields one,
    // and leaves a Python error pending for the caller to clear.
    const char* text = object && PyUnicode_Check(object) ? PyUnicode_AsUTF8(object) : nullptr;
    return text ? QString::fromUtf8(text) : QString();
}

} // namespace

pyVisaIntf::pyVisaIntf()
{
    lookUp();
}

pyVisaIntf::~pyVisaIntf()
{
    if (!ready)
        return;
    // Py_CLEAR releases each reference and nulls the pointer, so a second teardown finds nothing
    // to release.
    Py_CLEAR(openedResource);
    Py_CLEAR(instance);
    Py_CLEAR(module);
    ready = false;
}

void pyVisaIntf::lookUp()
{
    if (!isInterpreterRunning())
        return;
    // A module found on an earlier, partial attempt is kept, so a retry through init only looks up
    // what is still missing.
    if (!module)
        module = getModule(pyTamrelVisaModuleName);
    if (module && !instance)
        instance = getClassInstance(module, pyTamrelVisaClassName);
    ready = module && instance;
}

bool pyVisaIntf::init()
{
    if (!ready)
        lookUp();
    return ready;
}

PyObject* pyVisaIntf::call(PyObject* object, const char* name, const QByteArray& argument)
{
    PyObject* function = getFunction(object, name);
    if (!function)
        return nullptr;
    // "(s)" builds a one-element tuple holding a str decoded from UTF-8; the text ends at the
    // first NUL byte.
    PyObject* arguments = Py_BuildValue("(s)", argument.constData());
    PyObject* result = arguments ? PyObject_CallObject(function, arguments) : nullptr;
    Py_XDECREF(arguments);
    // `function` is the new reference from getFunction and is released whether or not the call
    // succeeded.
    Py_DECREF(function);
    return result;
}

bool pyVisaIntf::openSession(const char* backend)
{
    if (!ready || !backend)
        return false;
    PyObject* result = call(instance, pyTamrelVisaFctOpenSession, QByteArray(backend));
    if (!result) {
        // The traceback goes into the captured output without being shown; only the short message
        // below reaches the user.
        captureError();
        feedback(QStringLiteral("%1 result: Problem encountered!").arg(QString::fromLatin1(pyTamrelVisaFctOpenSession)));
        return false;
    }
    Py_DECREF(result);
    return true;
}

QStringList pyVisaIntf::getListResources(const char* query)
{
    QStringList resources;
    if (!ready || !query)
        return resources;
    PyObject* result = call(instance, pyTamrelVisaFctGetListResources, QByteArray(query));
    if (!result) {
        captureError();
        return resources;
    }
    // Anything but a tuple of texts lists nothing; texts among other items are kept.
    if (PyTuple_Check(result))
        for (Py_ssize_t i = PyTuple_Size(result) - 1; i >= 0; --i) {
            const QString name = textOf(PyTuple_GetItem(result, i));
            if (!name.isEmpty())
                resources << name;
        }
    Py_DECREF(result);
    // This clears an error a failed UTF-8 conversion may have left inside textOf.
    PyErr_Clear();
    return resources;
}

bool pyVisaIntf::openResource(const QString& name)
{
    if (!ready)
        return false;
    // The bridge holds only one resource at a time, so the previous one must be closed before
    // another is opened.
    if (openedResource) {
        feedback(QStringLiteral("resource shall be closed first!"));
        return false;
    }
    if (name.isEmpty())
        return false;
    PyObject* result = call(instance, pyTamrelVisaFctOpenResource, name.toUtf8());
    if (!result) {
        getDebug();
        feedback(problem(pyTamrelVisaFctOpenResource));
        return false;
    }
    // The new reference now belongs to `openedResource`, and is released by closeResource or the
    // destructor.
    openedResource = result;
    return true;
}

bool pyVisaIntf::closeResource(const QString& name)
{
    if (!ready || !openedResource)
        return false;
    // `close` is called on the resource object itself, not on `instance`, and the name is passed
    // as its one argument.
    PyObject* result = call(openedResource, pyTamrelVisaFctCloseResource, name.toUtf8());
    if (!result) {
        getDebug();
        feedback(problem(pyTamrelVisaFctCloseResource));
        return false;
    }
    Py_DECREF(result);
    feedback(QStringLiteral("resource properly closed!"));
    // The resource is released only after a successful close. After a failure it stays held, and
    // openResource keeps refusing.
    Py_CLEAR(openedResource);
    return true;
}

QString pyVisaIntf::query(const QString& command)
{
    if (!ready)
        return QString();
    PyObject* result = call(instance, pyTamrelVisaFctQuery, command.toUtf8());
    if (!result) {
        captureError();
        return QString();
    }
    const QString answer = textOf(result);
    Py_DECREF(result);
    PyErr_Clear();
    return answer;
}

bool pyVisaIntf::write(const QString& command)
{
    // Unlike query, an empty command is rejected before Python is reached.
    if (!ready || command.isEmpty())
        return false;
    PyObject* result = call(instance, pyTamrelVisaFctWrite, command.toUtf8());
    if (!result) {
        captureError();
        return false;
    }
    Py_DECREF(result);
    return true;
}

} // namespace PythonWrapper
