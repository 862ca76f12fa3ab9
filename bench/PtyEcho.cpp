/*
 * Builds and answers frames in which a link frame wraps an application frame. The link frame is a
 * start byte, a big-endian 16-bit length, the application bytes and a CRC-16. The application
 * frame is a fixed first byte, sequence, flags, command, 16-bit length and payload. The
 * constructor builds one reply per sequence number, opens a stop pipe and raw pseudo-terminals,
 * and then starts one thread. That thread polls the pipe and every master, buffers each line's
 * bytes, and answers every complete request with one write per read. If any opening step fails,
 * the thread is never started.
 */
#include "PtyEcho.h"

#include "fastCrc.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr uint8_t startByte = 0xE7;
constexpr size_t linkHeader = 3;
// Three header bytes plus two CRC bytes.
constexpr size_t linkOverhead = 5;  // start byte, length, CRC

std::vector<uint8_t> linkFrameOf(const std::vector<uint8_t>& application)
{
    // A 6-byte application frame gives the length bytes 0x00 0x06.
    std::vector<uint8_t> frame{startByte, uint8_t(application.size() >> 8), uint8_t(application.size())};
    frame.insert(frame.end(), application.begin(), application.end());
    // The CRC covers only the application bytes, seeded with 0xFFFF.
    const uint16_t crc = fastCRC16(0xFFFF, application.data(), uint32_t(application.size()));
    frame.push_back(uint8_t(crc >> 8));
    frame.push_back(uint8_t(crc));
    return frame;
}

std::vector<uint8_t> applicationFrameOf(int seq, int flags, int command, const std::vector<uint8_t>& payload)
{
    std::vector<uint8_t> frame{0x10, uint8_t(seq), uint8_t(flags), uint8_t(command), uint8_t(payload.size() >> 8),
                               uint8_t(payload.size())};
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

bool writeAll(int fd, const uint8_t* data, size_t size)
{
    // Partial writes advance through the data and EINTR retries. Any other error, or a write of
    // zero, gives false.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= size_t(written);
    }
    return true;
}

} // namespace

std::vector<uint8_t> requestFrame(int seq, int command, const std::vector<uint8_t>& payload)
{
    return linkFrameOf(applicationFrameOf(seq, 0x00, command, payload));
}

PtyEcho::PtyEcho(int command, int replyPayloadSize, int lineCount)
    : lines(size_t(lineCount))
{
    const std::vector<uint8_t> replyPayload(size_t(replyPayloadSize), 0x5A);
    // One frame per possible sequence byte, so a request's sequence indexes the table directly.
    for (int seq = 0; seq < 256; ++seq)
        replyBySequence.push_back(linkFrameOf(applicationFrameOf(seq, 0x01, command, replyPayload)));
    // An early return leaves the thread unstarted, so isOpen() is false; the destructor still
    // closes whatever did open.
    if (pipe(stopPipe) != 0)
        return;
    for (Line& line : lines) {
        if (!openLine(line))
            return;
    }
    thread = std::thread(&PtyEcho::serve, this);
}

bool PtyEcho::openLine(Line& line)
{
    line.masterFd = posix_openpt(O_RDWR | O_NOCTTY);
    if (line.masterFd < 0 || grantpt(line.masterFd) != 0 || unlockpt(line.masterFd) != 0)
        return false;
    line.path = QString::fromLocal8Bit(ptsname(line.masterFd));
    line.slaveFd = ::open(ptsname(line.masterFd), O_RDWR | O_NOCTTY);
    termios attributes{};
    if (line.slaveFd < 0 || tcgetattr(line.slaveFd, &attributes) != 0)
        return false;
    // Raw mode passes every byte unchanged, with no echo or line editing.
    cfmakeraw(&attributes);
    return tcsetattr(line.slaveFd, TCSANOW, &attributes) == 0;
}

PtyEcho::~PtyEcho()
{
    if (thread.joinable()) {
        const char stop = 's';
        // One byte makes the pipe readable, which wakes poll and ends serve().
        writeAll(stopPipe[1], reinterpret_cast<const uint8_t*>(&stop), 1);
        thread.join();
    }
    for (const Line& line : lines) {
        for (int fd : {line.slaveFd, line.masterFd}) {
            if (fd >= 0)
                ::close(fd);
        }
    }
    for (int fd : stopPipe) {
        if (fd >= 0)
            ::close(fd);
    }
}

void PtyEcho::serve()
{
    // Entry 0 is the stop pipe and entry i + 1 is line i.
    std::vector<pollfd> watched{{stopPipe[0], POLLIN, 0}};
    for (const Line& line : lines)
        watched.push_back({line.masterFd, POLLIN, 0});
    std::vector<uint8_t> answers;
    for (;;) {
        if (::poll(watched.data(), nfds_t(watched.size()), -1) < 0 && errno != EINTR)
            return;
        if (watched[0].revents != 0)
            return;
        for (size_t i = 0; i < lines.size(); ++i) {
            // A failed write of replies ends the thread for every line.
            if ((watched[i + 1].revents & POLLIN) != 0 && !answer(lines[i], answers))
                return;
        }
    }
}

bool PtyEcho::answer(Line& line, std::vector<uint8_t>& answers)
{
    uint8_t buffer[65536];
    const ssize_t received = ::read(line.masterFd, buffer, sizeof buffer);
    // End of file or a read error is ignored, and the line stays watched.
    if (received <= 0)
        return true;
    line.pending.insert(line.pending.end(), buffer, buffer + received);
    answers.clear();
    answerFrames(line.pending, answers);
    return answers.empty() || writeAll(line.masterFd, answers.data(), answers.size());
}

void PtyEcho::answerFrames(std::vector<uint8_t>& pending, std::vector<uint8_t>& answers) const
{
    size_t at = 0;
    while (pending.size() - at >= linkHeader) {
        // Length bytes 0x00 0x06 give a frame of 6 + 5 = 11 bytes.
        const size_t frameSize = size_t((pending[at + 1] << 8) | pending[at + 2]) + linkOverhead;
        if (pending.size() - at < frameSize)
            break;
        // The sequence byte follows the application frame's first byte. Being a uint8_t, it always
        // indexes within the 256 replies.
        const std::vector<uint8_t>& reply = replyBySequence[pending[at + linkHeader + 1]];
        answers.insert(answers.end(), reply.begin(), reply.end());
        at += frameSize;
    }
    // Only the answered frames are dropped, and a partial frame stays for the next read.
    pending.erase(pending.begin(), pending.begin() + long(at));
}
