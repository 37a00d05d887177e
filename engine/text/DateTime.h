#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/time/Civil.h"

namespace engine::text {

// en-US general date-time "M/d/yyyy h:mm:ss tt", e.g. "1/5/2025 12:00:00 AM" (milliseconds dropped).
std::string formatDateTimeUS(const CivilTime& t);
// Strict inverse of formatDateTimeUS (also accepts two-digit month/day/hour); nullopt on any deviation
// or an impossible date.
std::optional<CivilTime> parseDateTimeUS(std::string_view s);

// Time span "hh\:mm\:ss": the hours component 0-23 (whole days dropped), minutes and seconds of the absolute
// span truncated toward zero, two digits each.
std::string formatTimeSpanHMS(int64_t spanMs);

}  // namespace engine::text
