#pragma once

#include <QString>

#include <cstdint>
#include <thread>
#include <vector>

// Pseudo-terminals whose far ends one thread of this process serves like boards: every request
// frame it reads is answered at once, with one write per read, by a reply of the same sequence
// number carrying `replyPayloadSize` bytes. The replies are built up front, and one thread serves
// every line, so the echo costs the same whoever talks to it.
class PtyEcho
{
public:
    PtyEcho(int command, int replyPayloadSize, int lineCount);
    ~PtyEcho();

    PtyEcho(const PtyEcho&) = delete;
    PtyEcho& operator=(const PtyEcho&) = delete;

    bool isOpen() const { return thread.joinable(); }
    QString slavePath(int line) const { return lines[size_t(line)].path; }

private:
    struct Line {
        int masterFd = -1;
        int slaveFd = -1;
        QString path;
        std::vector<uint8_t> pending;  // the start of a request frame not read whole yet
    };

    bool openLine(Line& line);
    void serve();
    bool answer(Line& line, std::vector<uint8_t>& answers);
    // Appends the replies to the complete request frames at the front of `pending` and drops them.
    void answerFrames(std::vector<uint8_t>& pending, std::vector<uint8_t>& answers) const;

    std::vector<Line> lines;
    int stopPipe[2] = {-1, -1};
    std::vector<std::vector<uint8_t>> replyBySequence;
    std::thread thread;
};

// The request frame the stack sends for `command` with `payload` and sequence number `seq`.
std::vector<uint8_t> requestFrame(int seq, int command, const std::vector<uint8_t>& payload);
