#pragma once

#include "ups/UpsLibrary.h"

// The client of Network UPS Tools: runs its command-line client upsc against the UPS server
// of the setting "Ups/server" (the local machine unless set), e.g. "127.0.0.1:3493".
class upsLibraryNUT : public upsLibrary
{
    Q_OBJECT

public:
    explicit upsLibraryNUT(QObject* parent = nullptr);

    static QString serverAddress();

    bool localizeTools(const QString& folder) override;
    QStringList getDefinedUps() override;
    QString getBrand() override;
    QString getModel() override;
    EnumUpsState getStatus() override;
    int32_t getRemainingTime() override;

private:
    // The tool's answer to one variable of the UPS: its one line, or nothing.
    QString variable(const QString& name);

    QString toolsFolder;
    QString server;
};
