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

// Stands in front of std::cout's own buffer and passes everything written to the stream on in
// one piece when the stream is flushed: a batch of traffic-log lines costs one write to the
// file, not one per few kilobytes, and all writers of std::cout keep their order.
class BatchingBuffer : public std::streambuf
{
public:
    explicit BatchingBuffer(std::streambuf* destination)
        : destination(destination)
    {
        setp(storage, storage + sizeof storage);
    }

protected:
    int_type overflow(int_type ch) override
    {
        if (!passOn())
            return traits_type::eof();
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }

    std::streamsize xsputn(const char* text, std::streamsize length) override
    {
        if (length > epptr() - pptr()) {
            if (!passOn())
                return 0;
            if (length > epptr() - pptr())
                return destination->sputn(text, length);
        }
        std::memcpy(pptr(), text, size_t(length));
        pbump(int(length));
        return length;
    }

    int sync() override { return passOn() && destination->pubsync() == 0 ? 0 : -1; }

private:
    bool passOn()
    {
        const std::streamsize held = pptr() - pbase();
        setp(storage, storage + sizeof storage);
        return held == 0 || destination->sputn(storage, held) == held;
    }

    std::streambuf* destination;
    char storage[64 * 1024];
};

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

void install()
{
    static const bool installed = [] {
        // Never destroyed: std::cout is flushed at exit after every other static object has gone.
        std::cout.rdbuf(new BatchingBuffer(std::cout.rdbuf()));
        replacedHandler = std::set_terminate(flushThenTerminate);
        return true;
    }();
    (void)installed;
}

} // namespace TrafficLog

} // namespace Communication
