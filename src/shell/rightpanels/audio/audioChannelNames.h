#pragma once

#include <QString>

// The name of an audio channel of a board with `count` channels: "Mono", or "Left" and
// "Right". Boards with other counts get "Channel N" rather than nothing.
QString audioChannelName(unsigned char count, unsigned char index);
