#include "TrafficLog.h"

#include "CmdNames.h"

#include <charconv>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <sstream>
#include <string>

namespace Communication {

namespace TrafficLog {

namespace {

void appendNumber(std::string& line, int value)
{
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    line.append(digits, written.ptr);
}

// ">> " or "<< ", the command name, "\t(SeqNb=<n>, Payload size=<n>)".
void writeFrameLine(const char* direction, int commandId, int seqId, int payloadSize)
{
    thread_local std::string line;
    line.assign(direction);
    appendCommandName(line, CommandId(commandId));
    line += "\t(SeqNb=";
    appendNumber(line, seqId);
    line += ", Payload size=";
    appendNumber(line, payloadSize);
    line += ")\n";
    std::cout.write(line.data(), std::streamsize(line.size()));
}

std::terminate_handler replacedHandler = nullptr;

[[noreturn]] void flushThenTerminate()
{
    flush();
    if (replacedHandler)
        replacedHandler();
    std::abort();
}

} // namespace

void requestSent(int commandId, int seqId, int payloadSize)
{
    writeFrameLine(">> ", commandId, seqId, payloadSize);
}

void responseReceived(int commandId, int seqId, ResponseStatus status, int payloadSize)
{
    writeFrameLine("<< ", commandId, seqId, payloadSize);
    if (status == RESPONSE_SUCCESS)
        return;
    std::ostringstream line;
    line << "Request error : cmd=" << CommandId(commandId) << ", seq nb=" << seqId << ", response status=" << status
         << "(" << int(status) << ")\n";
    // Both streams often end in one file: the reply's line goes first.
    std::cout.flush();
    std::cerr << line.str();
}

void flush()
{
    std::cout.flush();
    std::cerr.flush();
}

void flushOnTermination()
{
    static const bool installed = [] {
        replacedHandler = std::set_terminate(flushThenTerminate);
        return true;
    }();
    (void)installed;
}

} // namespace TrafficLog

} // namespace Communication
