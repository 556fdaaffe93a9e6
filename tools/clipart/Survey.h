#pragma once

#include "pipeline/Quality.h"

#include <filesystem>
#include <ostream>

namespace Tools::Clipart {

// Scores every drawing under root by the quality rules at side pixels, on all cores, and writes
// one line per drawing: "ok" or "fail", its region count, its path under root and its title or
// why it fails. Copies of a drawing already seen fail as copies. Returns the number that pass.
int Survey(const std::filesystem::path& root, const Pipeline::QualityRules& rules, int side, std::ostream& out);

} // namespace Tools::Clipart
