#pragma once

#include <QObject>

#include <memory>
#include <vector>

class AbstractRightMenu;

// Hides right panels at once and deletes them part by part, one part per turn of the event
// loop: a panel holding hundreds of chips' tabs would hold the window for seconds if it went
// whole.
class PanelRetirement : public QObject
{
public:
    ~PanelRetirement() override;

    void retire(std::unique_ptr<AbstractRightMenu> panel);
    // Deletes every panel still here, at once.
    void clear();

private:
    void scheduleNext();
    void dismantleNext();

    std::vector<std::unique_ptr<AbstractRightMenu>> panels;
    bool scheduled = false;
};
