#include "TrafficLog.h"

#include "CmdNames.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <sstream>
#include <string>

namespace Communication {

namespace TrafficLog {

namespace {

// The request and reply lines are written twice per round trip: composed in place, without
// the stream's formatting, and handed to the stream's buffer in one piece.
class LineBuffer
{
public:
    void append(const char* text, size_t length)
    {
        length = std::min(length, sizeof bytes - used);
        std::memcpy(bytes + used, text, length);
        used += length;
    }
    void append(const char* text) { append(text, std::strlen(text)); }
    void appendNumber(int value)
    {
        const auto written = std::to_chars(bytes + used, bytes + sizeof bytes, value);
        used = size_t(written.ptr - bytes);
    }
    void writeTo(std::ostream& out) const
    {
        if (out.good())
            out.rdbuf()->sputn(bytes, std::streamsize(used));
    }

private:
    char bytes[128];
    size_t used = 0;
};

// ">> " or "<< ", the command name, "\t(SeqNb=<n>, Payload size=<n>)".
void writeFrameLine(const char* direction, int commandId, int seqId, int payloadSize)
{
    LineBuffer line;
    line.append(direction);
    if (const char* name = commandNameText(CommandId(commandId))) {
        line.append(name);
    } else {
        std::string unknown;
        appendCommandName(unknown, CommandId(commandId));
        line.append(unknown.data(), unknown.size());
    }
    line.append("\t(SeqNb=");
    line.appendNumber(seqId);
    line.append(", Payload size=");
    line.appendNumber(payloadSize);
    line.append(")\n");
    line.writeTo(std::cout);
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
