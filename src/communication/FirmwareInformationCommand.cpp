/*
 * Asks the board for its firmware information and, when the command is not supported, falls back
 * to the board information query. legacyRequestPending marks whether a fallback answer still
 * belongs to the current request. handleRequestError sets it, and request and cancel clear it.
 * takeLegacyAnswer reads and clears it, so at most one fallback outcome passes through.
 */
#include "FirmwareInformationCommand.h"

#include "IdentificationReplies.h"

namespace QueryCmd {

FirmwareInformation::FirmwareInformation(Communication::Stack* stack)
    : AbstractQueryHandler(CMD_GET_FIRMWARE_INFORMATION, stack, true)
    , legacyBoardInformation(stack)
{
    connect(&legacyBoardInformation, &BoardInformation::dataReady, this, &FirmwareInformation::processLegacy);
    connect(&legacyBoardInformation, &BoardInformation::requestError, this,
            &FirmwareInformation::legacyRequestError);
    connect(&legacyBoardInformation, &BoardInformation::requestTimeout, this,
            &FirmwareInformation::legacyRequestTimeout);
}

void FirmwareInformation::request()
{
    // A fallback still outstanding belongs to the previous request: its late outcome must not
    // end this one.
    legacyRequestPending = false;
    AbstractQueryHandler::request();
}

void FirmwareInformation::cancel()
{
    legacyRequestPending = false;
    legacyBoardInformation.cancel();
    AbstractQueryHandler::cancel();
}

void FirmwareInformation::handleRequestError(ResponseStatus status)
{
    // Every status except command-not-supported ends the request through the base class handling.
    if (status != RESPONSE_COMMAND_NOT_SUPPORTED) {
        AbstractQueryHandler::handleRequestError(status);
        return;
    }
    legacyRequestPending = true;
    legacyBoardInformation.request();
}

void FirmwareInformation::processSpecificData(QByteArray payload)
{
    const std::optional<Board::FirmwareInfo> info = Board::parseFirmwareInformation(payload);
    if (info)
        emit dataReady(*info);
    else
        emit malformedReply();
}

void FirmwareInformation::processLegacy(Board::Meta data)
{
    if (!takeLegacyAnswer())
        return;
    Board::FirmwareInfo info;
    // The board information carries only a version text and a board type, so the other fields stay
    // empty and official stays false.
    info.bspVersion = data.firmwareVersion;
    info.boardType = data.boardType;
    emit dataReady(info);
}

void FirmwareInformation::legacyRequestError(ResponseStatus status)
{
    if (takeLegacyAnswer())
        emit requestError(status);
}

// Like the command's own time-out, this one leaves a late answer welcome.
void FirmwareInformation::legacyRequestTimeout()
{
    // Leaves the flag set, so an answer that arrives after the time-out is still taken.
    if (legacyRequestPending)
        emit requestTimeout();
}

bool FirmwareInformation::takeLegacyAnswer()
{
    const bool pending = legacyRequestPending;
    legacyRequestPending = false;
    return pending;
}

} // namespace QueryCmd
