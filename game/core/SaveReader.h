#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace game {

// Reads saved values that hand-edited or damaged profiles may hold in any shape. A value that cannot be used as
// it stands (another kind, not finite, outside the range the tables allow) gives one log line naming the key,
// the value found and the value used (engine::Prefs::rejected), and the game goes on with the nearest sound
// value. A missing key gives the default without a word. Reads never write: a rejected value stays stored until
// the game writes that key for its own reasons.
class SaveReader {
public:
    // What an id that no row has turns into.
    enum class UnknownId { Nearest, Default };

    // A whole number kept as an int row, in lo..hi; outside, the nearer bound. Another kind gives `def`.
    static int Count(std::string_view key, int def, int lo, int hi);
    // Money, saved as text by the game but read from any numeric kind (text, int or float row) as its number.
    // Not a number or not finite gives `def`; below 0 gives 0 unless the balance may be negative.
    enum class Sign { NeverNegative, MayBeNegative };
    static double Money(std::string_view key, double def = 0.0, Sign sign = Sign::NeverNegative);
    // An id that must be one of `ids` (ascending), named `what` in the log. An id no row has gives the nearest
    // row's id (the lower one on a tie) or `def`; with `aboveLastValid`, ids above the last row are kept as
    // read. Another kind gives `def`. An empty `ids` (no table) keeps whatever int is stored.
    static int Id(std::string_view key, int def, const std::vector<int>& ids, std::string_view what,
                  UnknownId unknown = UnknownId::Nearest, bool aboveLastValid = false);
    // The int row under the key as stored, without any check or log; nothing for a missing key or another kind.
    static std::optional<int64_t> PeekInt(std::string_view key);
};

}  // namespace game
