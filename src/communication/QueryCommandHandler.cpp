/*
 * Implements the request/reply cycle of query commands: a request goes out through the stack,
 * keeps the returned sequence number and may start a single-shot timer. Every reply the stack
 * emits reaches each handler, which keeps only its own; a match stops the timer and goes to the
 * error path or the subclass's decoding.
 */
#include "QueryCommandHandler.h"

#include "CommunicationStack.h"

#include <iostream>

namespace QueryCmd {

AbstractQueryHandler::AbstractQueryHandler(CommandId id, Communication::Stack* stack, bool useTimeout)
    : stack(stack)
    , useTimeout(useTimeout)
    , id(id)
{
    timer.setSingleShot(true);
    // A coarse timer may fire up to 5 % early; the board is granted its full ten seconds.
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(timeoutValue);
    connect(stack, &Communication::Stack::applicationFrameResponse, this,
            &AbstractQueryHandler::processApplicationFrame);
    connect(&timer, &QTimer::timeout, this, &AbstractQueryHandler::timeout);
}

void AbstractQueryHandler::request()
{
    sendRequest(QByteArray());
}

void AbstractQueryHandler::sendRequest(QByteArray payload)
{
    // The stack's number is kept as one byte; a new request replaces it, so a reply to this
    // handler's earlier request no longer matches.
    sequenceNumber = static_cast<uint8_t>(stack->request(id, payload));
    requestSent = true;
    // Starting a running timer restarts it, so only the newest request is timed.
    if (useTimeout)
        timer.start(timeoutValue);
}

void AbstractQueryHandler::cancel()
{
    timer.stop();
    requestSent = false;
}

void AbstractQueryHandler::handleRequestError(ResponseStatus status)
{
    emit requestError(status);
}

void AbstractQueryHandler::processApplicationFrame(int commandId, int seqId, ResponseStatus status,
                                                   QByteArray payload)
{
    if (!requestSent || commandId != static_cast<int>(id) || seqId != sequenceNumber)
        return;
    timer.stop();
    if (status != RESPONSE_SUCCESS)
        handleRequestError(status);
    else
        processSpecificData(payload);
}

void AbstractQueryHandler::timeout()
{
    std::cout << "Timeout on Cmd: " << id << " Sequence Id: " << int(sequenceNumber) << std::endl;
    emit requestTimeout();
}

} // namespace QueryCmd
