#pragma once

#include "AudioModeConfig.h"
#include "QueryCommandHandler.h"

namespace QueryCmd {

// Command 34: which audio channel feeds each slot and which of its outputs play it.
class GetAudioModeConfigCommand : public AbstractQueryHandler
{
    Q_OBJECT

public:
    explicit GetAudioModeConfigCommand(Communication::Stack* stack);

signals:
    // Always emitted for a reply; a configuration cut short is dropped, the whole ones stay.
    void audioModeConfigReceived(std::vector<AudioModeConfig> audioModeConfigs);

protected:
    void processSpecificData(QByteArray payload) override;
};

} // namespace QueryCmd
