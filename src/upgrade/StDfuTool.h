#pragma once

#include "IDfuTool.h"

// The STM32 programmer: writes a .hex image into a board's bootloader in USB DFU mode.
class StDfuTool : public IDfuTool
{
public:
    explicit StDfuTool(const QString& firmwarePath);

    void processDfutToolOutput(ProgressListener& listener, const QString& line) const override;

    QString startAddress;
};
