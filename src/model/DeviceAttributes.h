#pragma once

#include "PiezoModelEnum.h"
#include "RegisterMeta.h"
#include "SensingConfig.h"
#include "SensingFormValidator.h"
#include "WaveformConfig.h"

#include <QList>
#include <QMap>
#include <QString>

#include <cstdint>
#include <vector>

namespace Device {

// A feature list is only ever tested for membership. The values carry no names:
//   0  waveform mode 0 may be sent (otherwise mode 2 is sent instead)
//   1  waveform mode 1 may be sent (likewise)
//   2  listed by every chip, tested nowhere
//   3  the sensing event form offers the detection type "Slope"
//   4  the sensing panel offers "Active Sensing"
//   5  the sensing panel offers "Autonomous Sensing"
//   6  listed by the QVR4120 only, tested nowhere
enum SupportedFeatures : std::uint8_t {};

// Everything known about one chip type.
struct Attributes {
    QString name;
    std::uint8_t channelCount = 0;
    std::int16_t vMin = 0;          // V, lowest output voltage the waveform editor accepts
    std::int16_t vMax = 0;          // V, highest output voltage the waveform editor accepts
    std::int16_t vMaxPresetCap = 0; // V, a piezo preset lowers Vmax to at most this
    bool vMinEditable = false;
    bool vMaxEditable = false;
    QList<Register::Meta> registerMap; // in address order
    QList<SupportedFeatures> features;
    QMap<PiezoModelEnum, QList<Sensing::EventConfig>> piezoSensingProfiles; // press event, then release event
    PiezoModelEnum defaultPiezo{};
    std::vector<PiezoModelEnum> piezoProfiles; // models offered, in display order
    Sensing::FormValidator sensingForm;
    Waveform::Config defaultWaveform;
    std::uint8_t gpioNumber = 0; // shown by the trigger panel

    bool offers(std::uint8_t feature) const { return features.contains(static_cast<SupportedFeatures>(feature)); }
};

} // namespace Device
