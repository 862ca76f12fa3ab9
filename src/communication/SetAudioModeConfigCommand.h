#pragma once

#include "AudioModeConfig.h"
#include "QueryCommandHandler.h"

namespace QueryCmd {

// Command 130: stores the audio routing of the board's slots.
class SetAudioModeConfigCommand : public AbstractQueryHandler
{
    Q_OBJECT

public:
    explicit SetAudioModeConfigCommand(Communication::Stack* stack);

    // Every configuration goes with the same pair count, the largest among them; shorter
    // lists are padded with 00 00 pairs.
    bool setAudioModeConfig(const std::vector<AudioModeConfig>& configs);

signals:
    // Only for a reply that is exactly the byte 01.
    void setAudioModeConfigSuccess();

protected:
    void processSpecificData(QByteArray payload) override;
};

} // namespace QueryCmd
