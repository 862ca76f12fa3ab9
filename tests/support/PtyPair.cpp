/*
 * Opens a pseudo-terminal master and links its slave device under a fixed name in a temporary
 * folder. It keeps the slave open in raw mode, and the test writes and reads through the
 * non-blocking master. Any failed step calls hangUp, which leaves both descriptors at -1. After
 * that isOpen is false, readAvailable returns nothing, and write fails for any non-empty data.
 */
#include "PtyPair.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

PtyPair::PtyPair()
{
    masterFd = posix_openpt(O_RDWR | O_NOCTTY);
    if (masterFd < 0)
        return;
    // The slave side cannot be opened until the master has been granted and unlocked.
    if (grantpt(masterFd) != 0 || unlockpt(masterFd) != 0) {
        hangUp();
        return;
    }
    const QString device = QString::fromLocal8Bit(ptsname(masterFd));
    const QString link = nameFolder.filePath(QStringLiteral("line"));
    if (!nameFolder.isValid() || !QFile::link(device, link)) {
        hangUp();
        return;
    }
    path = link;
    // Holding the slave open keeps the line up while the port under test opens and closes it.
    slaveFd = ::open(ptsname(masterFd), O_RDWR | O_NOCTTY);
    termios attributes{};
    if (slaveFd < 0 || tcgetattr(slaveFd, &attributes) != 0) {
        hangUp();
        return;
    }
    // Raw mode passes every byte through unchanged, with no echo and no line editing.
    cfmakeraw(&attributes);
    tcsetattr(slaveFd, TCSANOW, &attributes);
    // Non-blocking, so readAvailable stops at EAGAIN instead of waiting for more.
    fcntl(masterFd, F_SETFL, fcntl(masterFd, F_GETFL) | O_NONBLOCK);
}

PtyPair::~PtyPair()
{
    hangUp();
}

bool PtyPair::write(const QByteArray& bytes)
{
    qsizetype written = 0;
    while (masterFd >= 0 && written < bytes.size()) {
        const ssize_t n = ::write(masterFd, bytes.constData() + written, size_t(bytes.size() - written));
        // EAGAIN means the pty buffer is full and EINTR means a signal arrived; the loop waits 1
        // ms and retries.
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        if (n > 0)
            written += n;
        else
            usleep(1000);
    }
    return written == bytes.size();
}

QByteArray PtyPair::readAvailable()
{
    QByteArray result;
    char buffer[4096];
    ssize_t n;
    while (masterFd >= 0 && (n = ::read(masterFd, buffer, sizeof buffer)) > 0)
        result.append(buffer, int(n));
    return result;
}

void PtyPair::hangUp()
{
    if (slaveFd >= 0)
        ::close(slaveFd);
    if (masterFd >= 0)
        ::close(masterFd);
    slaveFd = masterFd = -1;
}
