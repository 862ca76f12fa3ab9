#pragma once

#include "supply/PyIntf.h"

#include <QStringList>

namespace PythonWrapper {

// The bridge to the VISA module "pythonVisaModule" and its class "pythonVisaClass": one VISA
// session, its resources, and at most one open resource to write to and query.
class pyVisaIntf : public pyIntf
{
public:
    pyVisaIntf();
    ~pyVisaIntf();

    // Repeats the module look-up while not ready; true once module and instance exist.
    bool init();
    bool isReady() const { return ready; }

    bool openSession(const char* backend);
    QStringList getListResources(const char* query);
    bool openResource(const QString& name);
    bool closeResource(const QString& name);
    // The answer, or an empty text when the query failed.
    QString query(const QString& command);
    bool write(const QString& command);

private:
    void lookUp();
    // Calls the method `name` of `object` with one string; a new reference, or null with the
    // Python error pending.
    PyObject* call(PyObject* object, const char* name, const QByteArray& argument);

    PyObject* module = nullptr;
    PyObject* instance = nullptr;
    PyObject* openedResource = nullptr;
    bool ready = false;
};

} // namespace PythonWrapper
