/*
 * Routes one slot's register reads and writes to two query objects. Answers to a read are
 * re-emitted as receivedRegisters; writes report nothing back.
 */
#include "registers/RegisterController.h"

RegisterController::RegisterController(Communication::Stack& stack, unsigned char slotId)
    : getRegistersQuery(&stack, slotId)
    , setRegisterQuery(&stack, slotId)
{
    connect(&getRegistersQuery, &QueryCmd::GetRegisters::updateRegisters, this,
            &RegisterController::commandReceivedResponse);
}

void RegisterController::getAllRegister()
{
    getRegistersQuery.request();
}

void RegisterController::setRegister(Register::Data data)
{
    setRegisterQuery.request(data);
}

void RegisterController::commandReceivedResponse(const QList<Register::Data>& registers)
{
    emit receivedRegisters(registers);
}
