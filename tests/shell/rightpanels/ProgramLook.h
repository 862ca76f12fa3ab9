#pragma once

#include "RuntimeFolder.h"
#include "startup.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QStringList>
#include <QWidget>

// The look the program has when started from its runtime folder: its style sheet, its images
// and its fonts, read relative to the working directory as the program reads them. False, with
// the reason on the test's output, when they cannot be found: a window checked without them is
// not the window users see, and its layout tells nothing.
inline bool dressLikeTheProgram(const RuntimeFolder& runtime)
{
    const QString source = qEnvironmentVariable("DEVKIT_SOURCE_DIR");
    if (source.isEmpty()) {
        qWarning("The program's look is missing: DEVKIT_SOURCE_DIR is not set (ctest sets it to the "
                 "source tree, whose runtime/ holds styles/ and fonts/)");
        return false;
    }
    for (const char* folder : {"styles", "fonts"}) {
        const QString installed = source + "/runtime/" + folder;
        if (!QFileInfo(installed).isDir()) {
            qWarning("The program's look is missing: %s is not a folder", qPrintable(installed));
            return false;
        }
        if (!QFile::link(installed, runtime.path() + "/" + folder)) {
            qWarning("The program's look is missing: %s cannot be linked into %s", qPrintable(installed),
                     qPrintable(runtime.path()));
            return false;
        }
    }
    const QString sheet = setStyle();
    if (sheet.isEmpty()) {
        qWarning("The program's look is missing: %s/runtime/styles/StyleSheet.css is empty or unreadable",
                 qPrintable(source));
        return false;
    }
    qApp->setStyleSheet(sheet);
    return true;
}

// A widget as a failure message names it: class, object name and the start of its text.
inline QString describe(const QWidget* widget)
{
    const auto* label = qobject_cast<const QLabel*>(widget);
    return QString("%1 %2 \"%3\"")
        .arg(widget->metaObject()->className(), widget->objectName(), label ? label->text().left(20) : QString());
}

// Pairs of visible sibling widgets under the panel whose places overlap. Ruled lines are left
// out: a grid's rules cross each other by design.
inline QStringList overlaps(const QWidget& panel)
{
    auto isRule = [](const QWidget* widget) {
        const auto* frame = qobject_cast<const QFrame*>(widget);
        return frame && (frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine);
    };
    QStringList found;
    QList<const QWidget*> parents{&panel};
    for (const QWidget* child : panel.findChildren<QWidget*>())
        parents.append(child);
    for (const QWidget* parent : parents) {
        QList<QWidget*> shown;
        for (QWidget* child : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (child->isVisible() && !isRule(child))
                shown.append(child);
        for (int i = 0; i < shown.size(); ++i)
            for (int j = i + 1; j < shown.size(); ++j)
                if (shown[i]->geometry().intersects(shown[j]->geometry()))
                    found.append(describe(shown[i]) + " and " + describe(shown[j]));
    }
    return found;
}

// Visible widgets under the panel that were given less room than they need to show whole.
inline QStringList squeezed(const QWidget& panel)
{
    QStringList found;
    for (const QWidget* child : panel.findChildren<QWidget*>()) {
        const QSize needed = child->minimumSizeHint().boundedTo(child->maximumSize());
        if (child->isVisible() && (child->width() < needed.width() || child->height() < needed.height()))
            found.append(QString("%1 is %2 x %3, needs %4 x %5")
                             .arg(describe(child))
                             .arg(child->width())
                             .arg(child->height())
                             .arg(needed.width())
                             .arg(needed.height()));
    }
    return found;
}
