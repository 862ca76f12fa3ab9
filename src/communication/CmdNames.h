#pragma once

#include <cstdint>
#include <ostream>
#include <string>

// Command identifier of the board protocol: one byte on the wire, 32 bits in memory so that
// it compares freely with the int ids the stack's signals carry.
enum CommandId : uint32_t {
    CMD_SET_REGISTER = 1,
    CMD_READ_REGISTER = 2,
    CMD_SAVE_CONFIG = 3,
    CMD_LOAD_CONFIG = 4,
    CMD_RESET_CONFIG = 5,
    CMD_IC_STATUS_EVENT = 10,
    CMD_IC_STATUS_EVENT_2 = 11,
    CMD_IC_STATUS_EVENT_3 = 12,
    CMD_IC_END_GESTURE = 13,
    CMD_PLAY_WAVE = 20,
    CMD_STOP_WAVE = 21,
    CMD_ENABLE_TRIGGER = 22,
    CMD_DEACTIVATE_SENSING = 23,
    CMD_ENABLE_SYNC = 24,
    CMD_PLAY_BROADCAST = 25,
    CMD_IC_STATUS_POLLING = 26,
    CMD_ENABLE_I3C_MODE = 27,
    CMD_PLAY_WAVE_WITHOUT_HFEM = 28,
    CMD_WAVE_DONE = 29,
    CMD_GET_TRIGGER = 30,
    CMD_GET_SENSING_CONFIG = 31,
    CMD_GET_WAVEFORM_CONFIG = 32,
    CMD_GET_PIEZO_CONFIG = 33,
    CMD_GET_AUDIO_MODE_CONFIG = 34,
    CMD_GET_FIRMWARE_INFORMATION = 35,
    CMD_SET_PIEZO_CONFIG = 40,
    CMD_SET_WAVEFORM = 41,
    CMD_SET_SENSING_CONFIG_GENERIC = 42,
    CMD_SET_SENSING_CONFIG = 44,
    CMD_SET_SENSING_FEEDBACK = 45,
    CMD_SET_WAVEFORM_WITHOUT_HFEM = 47,
    CMD_SET_ADVANCED_GESTURE_CONFIG = 48,
    CMD_RESET_SLIDER_BUTTON = 49,
    CMD_HFEM_CONFIGURE_FEEDBACK = 50,
    CMD_HFEM_RESET_FEEDBACK = 51,
    CMD_HFEM_ASSIGN_TRIGGER_TO_FEEDBACK = 52,
    CMD_HFEM_ASSIGN_DRIVER_TO_FEEDBACK = 53,
    CMD_HFEM_LIST_FEEDBACK = 54,
    CMD_HFEM_COUNT_FEEDBACK = 55,
    CMD_HFEM_CREATE_FEEDBACK = 56,
    CMD_HTOL_START = 100,
    CMD_HTOL_RESET = 101,
    CMD_HTOL_STATUS = 102,
    CMD_HTOL_ENABLE_SC = 103,
    CMD_SET_AUDIO_MODE_CONFIG = 130,
    CMD_FS_LIST_FILES = 150,
    CMD_SETUP_TEST = 200,
    CMD_MCU_IO_WRITE_TEST = 201,
    CMD_MCU_IO_READ_TEST = 202,
    CMD_ADC_READ_TEST = 204,
    CMD_DAC_WRITE_TEST = 205,
    CMD_LED_TEST = 206,
    CMD_I2C_TEST = 207,
    CMD_SAMPLE_WAVEFORM_TEST = 208,
    CMD_SAMPLE_DIFFERENTIAL_WAVEFORM_TEST = 209,
    CMD_FLASH_TEST = 210,
    CMD_VK_BUTTON_GET_CONFIG = 215,
    CMD_VK_BUTTON_SET_CONFIG = 216,
    CMD_SLEEP = 217,
    CMD_CHANGE_MODE_EVENT = 252,
    CMD_CHANGE_MODE = 253,
    CMD_UPGRADE_FIRMWARE = 254,
    CMD_GET_BOARD_INFORMATION = 255,
};

// The command's name text, or null for an id that has none.
const char* commandNameText(CommandId id);

// Appends the command's name as the traffic log shows it; an id without a name appears as
// "Unknown (<id>)".
void appendCommandName(std::string& text, CommandId id);

// Writes the same name.
std::ostream& operator<<(std::ostream& out, const CommandId& id);
