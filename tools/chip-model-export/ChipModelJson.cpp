/*
 * Builds one JSON object describing every chip in icMap, keyed by the map's key written as "0x"
 * and four hex digits. Each entry holds the chip's name, channel count, default piezo model (with
 * its voltage limits when a profile exists), default waveform segments and its register map with
 * each register's fields. chipModelJson walks the map and hands each chip to chipJson, which calls
 * the smaller builders. Nothing is cached, so every call reads the tables again.
 */
#include "ChipModelJson.h"

#include "ChipTable.h"
#include "piezoProfile.h"

#include <QJsonArray>

namespace {

QJsonObject fieldJson(const Register::Field& field)
{
    return {{"name", field.name},
            {"position", field.position},
            {"length", field.length},
            {"default", field.defaultValue},
            {"writable", field.writable}};
}

QJsonObject registerJson(const Register::Meta& meta)
{
    QJsonArray fields;
    for (const Register::Field& field : meta.fields)
        fields.append(fieldJson(field));
    // The address is widened to qint64, since QJsonValue has no unsigned constructor.
    return {{"address", qint64(meta.address)}, {"name", meta.name}, {"fields", fields}};
}

QJsonObject waveformJson(const Waveform::Config& config)
{
    QJsonArray segments;
    for (const Waveform::Parameters& segment : config.segments)
        segments.append(QJsonObject{{"vmin", double(segment.vmin)},
                                    {"vmax", double(segment.vmax)},
                                    {"frequency", double(segment.frequency)},
                                    {"cycles", qint64(segment.cycles)}});
    return {{"mode", qint64(config.mode)},
            {"segments", segments},
            {"sampling_rate", qint64(config.samplingRate)},
            {"stabilization", config.stabilization}};
}

QJsonObject piezoJson(PiezoModelEnum model)
{
    QJsonObject piezo{{"model", qint64(model)}};
    // Models without a profile get only their model number, with no voltage limits.
    if (const std::optional<PiezoParams> params = getPiezoProfile(model)) {
        piezo.insert("minimum_mv", params->minimumVoltage);
        piezo.insert("maximum_mv", params->maximumVoltage);
    }
    return piezo;
}

QJsonObject chipJson(const Device::Attributes& chip)
{
    QJsonArray registers;
    for (const Register::Meta& meta : chip.registerMap)
        registers.append(registerJson(meta));
    return {{"name", chip.name},
            {"channel_count", chip.channelCount},
            {"default_piezo", piezoJson(chip.defaultPiezo)},
            {"default_waveform", waveformJson(chip.defaultWaveform)},
            {"registers", registers}};
}

} // namespace

QJsonObject chipModelJson()
{
    QJsonObject chips;
    for (auto chip = icMap().cbegin(); chip != icMap().cend(); ++chip)
        chips.insert(QString::asprintf("0x%04x", chip.key()), chipJson(chip.value()));
    return {{"chips", chips}};
}
