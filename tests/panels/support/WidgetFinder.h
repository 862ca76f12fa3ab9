#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

// The panels keep their entries private; a test finds them as a user does, by the text beside them.

inline QLabel* labelOf(const QWidget* root, const QString& text)
{
    for (QLabel* label : root->findChildren<QLabel*>())
        if (label->text() == text)
            return label;
    return nullptr;
}

template <typename Button = QAbstractButton>
Button* buttonOf(const QWidget* root, const QString& text)
{
    for (Button* button : root->findChildren<Button*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// The entry frame that holds the label `text`.
inline QFrame* frameOf(const QWidget* root, const QString& text)
{
    QLabel* label = labelOf(root, text);
    return label ? qobject_cast<QFrame*>(label->parentWidget()) : nullptr;
}

template <typename Entry>
Entry* entryOf(const QWidget* root, const QString& text)
{
    QFrame* frame = frameOf(root, text);
    return frame ? frame->findChild<Entry*>() : nullptr;
}

inline bool paintedInvalid(const QWidget* frame)
{
    return frame && frame->styleSheet().contains("red");
}
