#pragma once

#include "ICommandListener.h"
#include "QueryCommandHandler.h"

#include <cstdint>

namespace QueryCmd {

// Command 210: the test firmware reads the identification of the board's flash memory.
class GetFlashId : public AbstractQueryHandler
{
    Q_OBJECT

public:
    explicit GetFlashId(Communication::Stack* stack);

    // `listener` may be null (the one given before is kept).
    void request(ICommandListener<unsigned int>* listener);

signals:
    void flashIdReceived(uint32_t FlashId);

protected:
    // Four bytes are the identification; any other non-empty answer is a failure for the
    // listener; an empty answer is ignored.
    void processSpecificData(QByteArray payload) override;

private:
    static constexpr int idSize = 4;

    ICommandListener<unsigned int>* listener = nullptr;
};

} // namespace QueryCmd
