#pragma once

#include "FeedbackQueryCommand.h"
#include "WaveformConfig.h"

#include <QMetaType>

namespace QueryCmd {

// Command 32: the synthesized waveform stored under a client id and feedback name.
class WaveformConfig : public FeedbackQuery
{
    Q_OBJECT

public:
    explicit WaveformConfig(Communication::Stack* stack);

signals:
    void updateWaveform(Waveform::FeedbackIdentifier feedbackIdentifier, Waveform::Config config);
    void setSync(bool state);

protected:
    // An empty reply, or one of the identifier alone, means nothing is stored under the names; any
    // other reply that does not parse to its last byte is dropped with a line on standard error.
    void processSpecificData(QByteArray payload) override;
};

} // namespace QueryCmd

Q_DECLARE_METATYPE(Waveform::Config)
Q_DECLARE_METATYPE(Waveform::FeedbackIdentifier)
