#pragma once

#include "QueryCommandHandler.h"
#include "RegisterData.h"

#include <QList>

namespace QueryCmd {

// Command 2 "Read-Register": reads every register of one chip slot in one go.
class GetRegisters : public AbstractQueryHandler
{
    Q_OBJECT

public:
    GetRegisters(Communication::Stack* stack, unsigned char slot);

public slots:
    // Sends the slot id as the only payload byte.
    void request() override;

signals:
    // Once per well-formed reply, in the board's order; an empty list too.
    void updateRegisters(QList<Register::Data> registers);

protected:
    // Reply: u8 count n, then n records of u8 address and u16 value. A reply shorter than its
    // count announces is dropped whole: reading the missing records as zeros would show the
    // user register values the chip never reported.
    void processSpecificData(QByteArray payload) override;

private:
    unsigned char slot;
};

} // namespace QueryCmd
