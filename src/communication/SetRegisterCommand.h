#pragma once

#include "QueryCommandHandler.h"
#include "RegisterData.h"

namespace QueryCmd {

// Command 1 "Set-Register": writes one register of one chip slot. It has no time-out: a write
// the board leaves unanswered is simply superseded by the next one.
class SetRegister : public AbstractQueryHandler
{
    Q_OBJECT

public:
    SetRegister(Communication::Stack* stack, unsigned char slot);

    // Payload: slot id, the address's low byte, the value's low 16 bits big-endian.
    void request(Register::Data data);

signals:
    void setRegisterAck(bool hasWritten);

protected:
    // An empty reply carries no acknowledgement and is ignored.
    void processSpecificData(QByteArray payload) override;

private:
    unsigned char slot;
};

} // namespace QueryCmd
