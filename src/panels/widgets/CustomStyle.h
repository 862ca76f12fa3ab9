#pragma once

#include <QCommonStyle>

class DecoratedGroupBox;

// The style that paints a decorated group box: a common-style group box whose title moves right
// to make room for an image. Only the decorated group box builds one, and it hands it only its
// own option; any other option is painted as the common style paints it.
class CustomStyle : public QCommonStyle
{
    Q_OBJECT

public:
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;

private:
    friend class DecoratedGroupBox;
    CustomStyle() = default;
};
