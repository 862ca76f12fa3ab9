/*
 * Maps command ids to the names the traffic log prints. A std::map lists each id once with its
 * text. On first use that map is copied into a 256-entry array indexed by id, so commandNameText
 * is only a bounds check and an array read. appendCommandName builds on that lookup and falls back
 * to the numeric id. The stream operator writes what appendCommandName produces, so every path
 * prints the same text.
 */
#include "CmdNames.h"

#include <array>
#include <charconv>
#include <map>

const char* commandNameText(CommandId id)
{
    // The three IC status event ids share one name, so the log does not tell them apart.
    static const std::map<uint32_t, const char*> names = {
        {CMD_SET_REGISTER, "Set-Register"},
        {CMD_READ_REGISTER, "Read-Register"},
        {CMD_SAVE_CONFIG, "Save-Config"},
        {CMD_LOAD_CONFIG, "Load-Config"},
        {CMD_RESET_CONFIG, "Reset-Config"},
        {CMD_IC_STATUS_EVENT, "Fw-IC-Status-Event"},
        {CMD_IC_STATUS_EVENT_2, "Fw-IC-Status-Event"},
        {CMD_IC_STATUS_EVENT_3, "Fw-IC-Status-Event"},
        {CMD_IC_END_GESTURE, "Fw-IC-End-Gesture"},
        {CMD_PLAY_WAVE, "Play-Wave"},
        {CMD_STOP_WAVE, "Stop-Wave"},
        {CMD_ENABLE_TRIGGER, "Enable-Trigger"},
        {CMD_DEACTIVATE_SENSING, "Deactivate-Sensing"},
        {CMD_ENABLE_SYNC, "Enable-Sync"},
        {CMD_PLAY_BROADCAST, "Play-Broadcast"},
        {CMD_IC_STATUS_POLLING, "Ic-Status-Polling"},
        {CMD_ENABLE_I3C_MODE, "Enable-I3C-Mode"},
        {CMD_PLAY_WAVE_WITHOUT_HFEM, "Play-Wave-Without-HFEM"},
        {CMD_WAVE_DONE, "Wave-Done"},
        {CMD_GET_TRIGGER, "Get-Trigger"},
        {CMD_GET_SENSING_CONFIG, "Get-Sensing-Config"},
        {CMD_GET_WAVEFORM_CONFIG, "Get-Waveform-Config"},
        {CMD_GET_PIEZO_CONFIG, "Get-Piezo-Config"},
        {CMD_GET_AUDIO_MODE_CONFIG, "Get-Audio-Mode-Config"},
        {CMD_GET_FIRMWARE_INFORMATION, "Get-Firmware-Information"},
        {CMD_SET_PIEZO_CONFIG, "Set-Piezo-Config"},
        {CMD_SET_WAVEFORM, "Set-Waveform"},
        {CMD_SET_SENSING_CONFIG_GENERIC, "Set-Sensing-Config-Generic"},
        {CMD_SET_SENSING_CONFIG, "Set-Sensing-Config"},
        {CMD_SET_SENSING_FEEDBACK, "Set-Sensing-Feedback"},
        {CMD_SET_WAVEFORM_WITHOUT_HFEM, "Set-Waveform-Without-HFEM"},
        {CMD_SET_ADVANCED_GESTURE_CONFIG, "Set-AdvancedGesture-Config"},
        {CMD_RESET_SLIDER_BUTTON, "Reset-Slider-Button"},
        {CMD_HFEM_CONFIGURE_FEEDBACK, "HFEM-Configure-Feedback"},
        {CMD_HFEM_RESET_FEEDBACK, "HFEM-Reset-Feedback"},
        {CMD_HFEM_ASSIGN_TRIGGER_TO_FEEDBACK, "HFEM-Assign-Trigger-To-Feedback"},
        {CMD_HFEM_ASSIGN_DRIVER_TO_FEEDBACK, "HFEM-Assign-Driver-To-Feedback"},
        {CMD_HFEM_LIST_FEEDBACK, "HFEM-ListFeedback"},
        {CMD_HFEM_COUNT_FEEDBACK, "HFEM-CountFeedback"},
        {CMD_HFEM_CREATE_FEEDBACK, "HFEM-CreateFeedback"},
        {CMD_HTOL_START, "Htol-Start"},
        {CMD_HTOL_RESET, "Htol-Reset"},
        {CMD_HTOL_STATUS, "Htol-Status"},
        {CMD_HTOL_ENABLE_SC, "Htol-Enable-Sc"},
        {CMD_SET_AUDIO_MODE_CONFIG, "Set-Audio-Mode-Config"},
        {CMD_FS_LIST_FILES, "Fs-List-Files"},
        {CMD_SETUP_TEST, "SetUp-Test"},
        {CMD_MCU_IO_WRITE_TEST, "MCU-IO-Write-Test"},
        {CMD_MCU_IO_READ_TEST, "MCU-IO-Read-Test"},
        {CMD_ADC_READ_TEST, "ADC-Read-Test"},
        {CMD_DAC_WRITE_TEST, "DAC-Write-Test"},
        {CMD_LED_TEST, "LED-Test"},
        {CMD_I2C_TEST, "I2C-Test"},
        {CMD_SAMPLE_WAVEFORM_TEST, "Sampe-Waveform-Test"},
        {CMD_SAMPLE_DIFFERENTIAL_WAVEFORM_TEST, "Sampe-Differential-Waveform-Test"},
        {CMD_FLASH_TEST, "Flash-Test"},
        {CMD_VK_BUTTON_GET_CONFIG, "VK-Button-GetConfig"},
        {CMD_VK_BUTTON_SET_CONFIG, "VK-Button-SetConfig"},
        {CMD_SLEEP, "Sleep"},
        {CMD_CHANGE_MODE_EVENT, "Change-mode-event"},
        {CMD_CHANGE_MODE, "Change-mode"},
        {CMD_UPGRADE_FIRMWARE, "Upgrade-Firmware"},
        {CMD_GET_BOARD_INFORMATION, "Get-Board-Information"},
    };
    // Looked up twice per round trip by the traffic log: by value, not through the map.
    static const std::array<const char*, 256> byValue = [] {
        // Value-initialised, so every id absent from the map reads as null; for example, id 6 has
        // no entry and comes back null.
        std::array<const char*, 256> table{};
        for (const auto& [value, name] : names)
            table[value] = name;
        return table;
    }();
    // Ids of 256 and above never reach the table and also yield null; for example, 300 does.
    return id < byValue.size() ? byValue[id] : nullptr;
}

void appendCommandName(std::string& text, CommandId id)
{
    if (const char* name = commandNameText(id)) {
        text += name;
        return;
    }
    // A 32-bit unsigned value has at most ten decimal digits, so sixteen chars always suffice and
    // to_chars cannot run out of room.
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof digits, static_cast<uint32_t>(id));
    text += "Unknown (";
    // to_chars writes no terminator; written.ptr marks the end of the digits, so id 6 appends
    // "Unknown (6)".
    text.append(digits, written.ptr);
    text += ')';
}

std::ostream& operator<<(std::ostream& out, const CommandId& id)
{
    // Reuses appendCommandName so that the stream and the traffic log show identical text for both
    // known and unknown ids.
    std::string name;
    appendCommandName(name, id);
    return out << name;
}
