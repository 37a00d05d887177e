#pragma once

#include <string_view>

// Entry points of the fuzz targets. Each takes any bytes and must neither crash nor hang; a rejected input is
// logged, never thrown. The seeded fuzz tests call them in CTest; with STRATA_FUZZ=ON each one also builds as a
// libFuzzer executable around LibFuzzerMain.cpp.
namespace fuzz {

void TableText(std::string_view data);

}  // namespace fuzz
