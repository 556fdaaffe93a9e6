#pragma once

#include "../support/TempFolder.h"

namespace Platform::Core::Testing {
using TempFolder = Tintara::Testing::TempFolder;
} // namespace Platform::Core::Testing
