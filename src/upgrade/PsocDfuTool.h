#pragma once

#include "IDfuTool.h"

// The PSoC DFU host: writes a .cyacd2 image over the bootloader's USB serial port.
class PsocDfuTool : public IDfuTool
{
public:
    explicit PsocDfuTool(const QString& firmwarePath);

    void processDfutToolOutput(ProgressListener& listener, const QString& line) const override;

    static QString programPath();
};
