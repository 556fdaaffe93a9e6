#pragma once

#include "../support/TempFolder.h"

namespace Platform::Storage::Testing {
using TempFolder = Tintara::Testing::TempFolder;
} // namespace Platform::Storage::Testing
