#pragma once

#include "GetAllRegisterCommand.h"
#include "RegisterData.h"
#include "SetRegisterCommand.h"

#include <QList>
#include <QObject>

namespace Communication {
class Stack;
}

// Reads and writes the registers of one chip slot for its Registers tab. Every call hands one
// request to the stack and returns; read values come back later through receivedRegisters.
class RegisterController : public QObject
{
    Q_OBJECT

public:
    RegisterController(Communication::Stack& stack, unsigned char slotId);

    // Sends one Read-Register request for the slot.
    void getAllRegister();
    // Sends one Set-Register request; its outcome is not reported.
    void setRegister(Register::Data data);

signals:
    // The registers of one answered read, in the order of the answer.
    void receivedRegisters(QList<Register::Data> registers);

private slots:
    void commandReceivedResponse(const QList<Register::Data>& registers);

private:
    QueryCmd::GetRegisters getRegistersQuery;
    QueryCmd::SetRegister setRegisterQuery;
};
