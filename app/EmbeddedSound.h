#pragma once

#include <string_view>

#include "platform/media/Sound.h"

// Loads `sound` from the embedded block `resourceName` as compressed data over the block's whole
// length. A missing block leaves the sound empty (it plays nothing).
void loadEmbeddedSound(platform::Sound& sound, std::string_view resourceName, bool playAsMusic);
