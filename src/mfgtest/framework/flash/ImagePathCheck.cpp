/*
 * Checks the path's characters before anything touches the file system, then its suffix, existence
 * and kind, returning the first problem found; tclBracedWord only puts braces around a path that
 * was already accepted.
 */
#include "flash/ImagePathCheck.h"

#include <QFileInfo>

QString imagePathProblem(const QString& absolutePath)
{
    static const QString tclSpecial = QStringLiteral("[]{}$\\\";");
    for (const QChar c : absolutePath) {
        if (tclSpecial.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return QStringLiteral("the image path holds the character '%1', which OpenOCD's command language would interpret").arg(c);
    }
    const QFileInfo info(absolutePath);
    // For example, "fw.ELF" passes because the suffix is compared without regard to case, while
    // "fw.elf.bak" fails because its suffix is "bak".
    if (info.suffix().compare(QStringLiteral("elf"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("the image is not an .elf file");
    if (!info.exists())
        return QStringLiteral("the image does not exist");
    if (!info.isFile())
        return QStringLiteral("the image is not a regular file");
    return {};
}

QString tclBracedWord(const QString& acceptedPath)
{
    return QLatin1Char('{') + acceptedPath + QLatin1Char('}');
}
