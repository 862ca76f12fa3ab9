#pragma once

#include <QHBoxLayout>
#include <QString>
#include <QWidget>

namespace Tabs {

// The base of every per-slot tab: the title a tab set shows it under, and the horizontal layout
// the derived tab fills.
//
// A board's tab sets would hold a few thousand widgets, most of them on pages nobody opens. A
// tab built with ContentBuild::OnFirstShow fills its layout only when it is first shown (in the
// next turn of the event loop) or when its owner asks for it, in place: each widget then takes
// its look from the style sheet once. A tab too large to build within one turn builds the rest
// in slices, one per later turn, so that the window keeps answering; it has its content once the
// last slice is in. What a tab shows lives elsewhere, so nothing waits for its widgets.
class Tab : public QWidget
{
    Q_OBJECT

public:
    enum class ContentBuild { Now, OnFirstShow };

    explicit Tab(QString title);

    bool hasContent() const { return contentBuilt; }
    // Builds the content now, with all its slices, unless it exists.
    void ensureContent();
    // For a tab whose panel is taken off the window: from now on it builds nothing, and it is
    // cut off from everything it showed and acted on, so it neither sends nor reacts.
    void retire();
    bool isRetired() const { return retired; }

    QString title;

protected:
    // Builds the derived tab's widgets at once or defers them, as `when` says; called at the end
    // of the derived constructor.
    void prepareContent(ContentBuild when);
    // Builds the content, or its first part when the rest follows in slices.
    virtual void buildContent() {}
    // Builds the next slice; true once the content is complete.
    virtual bool buildContentSlice() { return true; }
    void showEvent(QShowEvent* event) override;
    // Cuts the derived tab's connections to its slot's objects.
    virtual void disconnectFromSlot() {}

    QHBoxLayout tabLayout;

private:
    void buildShownContent();
    void buildNextSlice();
    void startContent();

    bool contentStarted = false;
    bool contentBuilt = false;
    bool retired = false;
};

} // namespace Tabs
