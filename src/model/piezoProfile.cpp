/*
 * Maps a piezo model number to its catalogue entry and returns either its voltage window in
 * millivolts or its display name. Both lookups share one linear search of a constant table, and a
 * model missing from the table yields an empty optional rather than an error.
 */
#include "piezoProfile.h"

#include <algorithm>
#include <iterator>

namespace {

struct CatalogueEntry {
    std::uint32_t model;
    const char* name;
    std::int32_t minimumVoltage; // mV
    std::int32_t maximumVoltage; // mV
};

// Constant-initialised, so it is complete before any code runs.
constexpr CatalogueEntry catalogue[] = {
    // model  name                      min mV   max mV
    {1,   "TDK 1204H018V060",       -10000,  60000},
    {2,   "TDK 0904H014V060",       -10000,  60000},
    {3,   "TDK 0909H011V060",       -10000,  60000},
    {20,  "TDK 1313H018V120",       -20000, 120000},
    {21,  "TDK 2626H023V120",       -20000, 120000},
    {22,  "TDK 1919H021V120",       -20000, 120000},
    {24,  "TDK 6005H080V120",       -20000, 120000},
    {30,  "Bimitech PUA3020-5H200", -95000,  95000},
    {255, "Custom",                      0,      0},
};

// The first entry whose model matches wins; nullptr means the model is absent, e.g. model 4.
const CatalogueEntry* find(PiezoModelEnum model)
{
    const auto entry = std::find_if(std::begin(catalogue), std::end(catalogue),
                                    [model](const CatalogueEntry& e) { return e.model == model; });
    return entry == std::end(catalogue) ? nullptr : entry;
}

} // namespace

std::optional<PiezoParams> getPiezoProfile(PiezoModelEnum model)
{
    const CatalogueEntry* entry = find(model);
    if (!entry)
        return std::nullopt;
    // The Custom entry, 255, is found like any other model and gives a window of 0 to 0 mV.
    return PiezoParams{model, entry->minimumVoltage, entry->maximumVoltage};
}

std::optional<QString> getPiezoProfileName(PiezoModelEnum model)
{
    const CatalogueEntry* entry = find(model);
    if (!entry)
        return std::nullopt;
    return QString::fromUtf8(entry->name);
}
