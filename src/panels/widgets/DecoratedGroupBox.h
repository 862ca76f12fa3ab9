#pragma once

#include <QGroupBox>
#include <QPixmap>

// A group box with a small image (a pass or fail icon, say) in its title line, before the
// title. It paints itself in the common style: the application's style and style sheet do not
// reach it.
class DecoratedGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    DecoratedGroupBox(const QString& title, QWidget* parent = nullptr);

    QPixmap pixmap() const { return image; }
    // A null image draws nothing and leaves the title in its usual place.
    void setPixmap(const QPixmap& pixmap);

    // Pixels from the box's left edge to the image's area.
    int offset() const { return imageOffset; }
    void setOffset(int offset);
    // Empty pixels left and right of the image inside its area.
    int leftSpace() const { return spaceLeft; }
    void setLeftSpace(int space);
    int rightSpace() const { return spaceRight; }
    void setRightSpace(int space);
    void setSpaces(int left, int right);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap image;
    int imageOffset = 5;
    int spaceLeft = 3;
    int spaceRight = 3;
};
