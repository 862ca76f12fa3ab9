#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A raw pseudo-terminal whose far end the test holds itself: bytes written here arrive at the
// port opened on slavePath(), and hangUp() makes that port see the device go away.
class PtyPair
{
public:
    PtyPair();
    ~PtyPair();

    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool isOpen() const { return masterFd >= 0; }
    // The line's own name, a link to the pty's slave side: a serial port's lock file is named
    // after what it opens, and the kernel hands a freed pty number to the next pty at once, while
    // the port that had it in another process may not have dropped its lock yet.
    QString slavePath() const { return path; }

    bool write(const QByteArray& bytes);
    // Everything that has arrived from the port so far, without waiting.
    QByteArray readAvailable();
    void hangUp();

private:
    int masterFd = -1;
    int slaveFd = -1;
    QTemporaryDir nameFolder;
    QString path;
};
