#pragma once

#include "ICommandListener.h"
#include "QueryCommandHandler.h"

#include <QVector>

#include <vector>

namespace QueryCmd {

// A manufacturing command whose answer is a list of voltages: a leading byte the program does
// not use, then one signed 16-bit count of hundredths per value.
class AnalogValuesQuery : public AbstractQueryHandler
{
    Q_OBJECT

public:
    using Listener = ICommandListener<std::vector<float>>;

    AnalogValuesQuery(CommandId id, Communication::Stack* stack);

    // The values of an answer; a final lone byte counts as a value whose low byte is 00.
    static std::vector<float> decodeValues(const QByteArray& payload);

signals:
    // Emitted only while no listener is set; a listener gets the values instead.
    void adcValuesReceived(QVector<float> values);

protected:
    void sendWithListener(QByteArray payload, Listener* given);
    // An answer without values is ignored.
    void processSpecificData(QByteArray payload) override;

private:
    static constexpr int sampleSize = 2;

    Listener* listener = nullptr;
};

} // namespace QueryCmd
