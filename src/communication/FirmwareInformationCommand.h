#pragma once

#include "BoardInformationCommand.h"
#include "FirmwareInfo.h"

namespace QueryCmd {

// Command 35: what firmware runs on the board. Older firmware answers "Command not supported";
// the board information is then asked for instead and its version text stands in.
//
// No request ends silently: dataReady, malformedReply, requestError or requestTimeout follows
// each one, the fallback's outcome included.
class FirmwareInformation : public AbstractQueryHandler
{
    Q_OBJECT

public:
    explicit FirmwareInformation(Communication::Stack* stack);

    void cancel() override;

public slots:
    void request() override;

signals:
    void dataReady(Board::FirmwareInfo data);
    // The board answered, but the reply could not be read.
    void malformedReply();

protected:
    void handleRequestError(ResponseStatus status) override;
    void processSpecificData(QByteArray payload) override;

private slots:
    void processLegacy(Board::Meta data);
    void legacyRequestError(ResponseStatus status);
    void legacyRequestTimeout();

private:
    // Consumes the fallback's answer; false for one that belongs to an earlier request.
    bool takeLegacyAnswer();

    BoardInformation legacyBoardInformation;
    bool legacyRequestPending = false;
};

} // namespace QueryCmd
