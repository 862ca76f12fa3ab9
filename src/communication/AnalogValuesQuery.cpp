/*
 * Sends a manufacturing query and turns its answer into floats, skipping the leading byte and
 * reading two bytes per value. Values go to the kept listener, or out through adcValuesReceived
 * when there is none.
 */
#include "AnalogValuesQuery.h"

#include "MfgListener.h"
#include "utils2.h"

namespace QueryCmd {

AnalogValuesQuery::AnalogValuesQuery(CommandId id, Communication::Stack* stack)
    : AbstractQueryHandler(id, stack, true)
{
    // Signal spies and queued connections look the argument type up by this name.
    qRegisterMetaType<QVector<float>>();
}

std::vector<float> AnalogValuesQuery::decodeValues(const QByteArray& payload)
{
    std::vector<float> values;
    // Starts at 1 to skip the leading byte. A 5-byte payload yields two values, from bytes 1–2 and
    // 3–4, and the loop stops at 5.
    for (int at = 1; at < payload.size(); at += sampleSize)
        values.push_back(Array2BytetoFloat(payload.mid(at, sampleSize)));
    return values;
}

void AnalogValuesQuery::sendWithListener(QByteArray payload, Listener* given)
{
    sendRequest(payload);
    keepListener(listener, given);
}

void AnalogValuesQuery::processSpecificData(QByteArray payload)
{
    const std::vector<float> values = decodeValues(payload);
    if (values.empty())
        return;
    if (listener)
        listener->onSuccess(values);
    else
        emit adcValuesReceived(QVector<float>(values.begin(), values.end()));
}

} // namespace QueryCmd
