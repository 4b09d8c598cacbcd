// The 200 factory sounds, in program order.
#pragma once

#include <vector>

#include "tools/presets/PresetBuilder.h"

std::vector<tagPresetSound> FactorySounds();
