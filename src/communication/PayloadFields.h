#pragma once

#include <QByteArray>

#include <string>

// Fields of the playback and sensing payloads.

// The low byte of `value`.
QByteArray byteField(unsigned value);
// A u16 big-endian length and the characters, up to the text's first NUL.
QByteArray nameField(const std::string& text);
