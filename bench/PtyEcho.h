#pragma once

#include <QString>

#include <cstdint>
#include <thread>
#include <vector>

// A pseudo-terminal whose far end a thread of this process serves like a board: every request
// frame it reads is answered at once, with one write per read, by a reply of the same sequence
// number carrying `replyPayloadSize` bytes. The replies are built up front, so the echo costs the
// same whoever talks to it.
class PtyEcho
{
public:
    PtyEcho(int command, int replyPayloadSize);
    ~PtyEcho();

    PtyEcho(const PtyEcho&) = delete;
    PtyEcho& operator=(const PtyEcho&) = delete;

    bool isOpen() const { return thread.joinable(); }
    QString slavePath() const { return path; }

private:
    void serve();
    // Appends the replies to the complete request frames at the front of `pending` and drops them.
    void answerFrames(std::vector<uint8_t>& pending, std::vector<uint8_t>& answers) const;

    int masterFd = -1;
    int slaveFd = -1;
    int stopPipe[2] = {-1, -1};
    QString path;
    std::vector<std::vector<uint8_t>> replyBySequence;
    std::thread thread;
};

// The request frame the stack sends for `command` with `payload` and sequence number `seq`.
std::vector<uint8_t> requestFrame(int seq, int command, const std::vector<uint8_t>& payload);
