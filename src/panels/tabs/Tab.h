#pragma once

#include <QHBoxLayout>
#include <QString>
#include <QWidget>

namespace Tabs {

// The base of every per-slot tab: the title a tab set shows it under, and the horizontal layout
// the derived tab fills.
class Tab : public QWidget
{
    Q_OBJECT

public:
    explicit Tab(QString title);

    QString title;

protected:
    QHBoxLayout tabLayout;
};

} // namespace Tabs
