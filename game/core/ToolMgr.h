#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "game/core/Singleton.h"

namespace game {

// Helpers shared by every subsystem: the big-number text every money amount goes through, timer text, random
// picks on the engine's shared generator, interpolation, colour parsing and point rotation. Stateless.
class ToolMgr : public Singleton<ToolMgr> {
public:
    // Money text: below the threshold (1000 when unitCount is 3, else 10^unitCount) the number itself ("#0",
    // or "#0.0" with getFloat); otherwise divided by 1000 until below it, as "#0.00" plus the unit suffix of
    // the number of divisions. Non-finite numbers print as themselves ("∞", "NaN").
    std::string ACNum(double num, bool getFloat = false, int unitCount = 3) const;
    // The same divisions, the quotient rounded to a whole number, plus the suffix (none below the threshold).
    std::string ACNumToRound(double num, int unitCount = 3) const;
    // The suffix after `Units` divisions by 1000: the units row numbered Units - 1; "" outside the table.
    std::string GetUnit(int Units) const;
    // "mm:ss" of whole seconds (minutes padded to two digits only below ten minutes); "--:--" for 0 unless
    // containZero.
    std::string GetTimeDesc(float _second, bool containZero = false) const;

    // A uniformly random int in [min, max].
    int RangeWithMax(int min, int max) const;
    // A uniformly random int in [min, max).
    int Range(int min, int max) const;
    // True for half of the draws.
    bool RangeTrueOrFalse() const;

    // Picks an element with probability proportional to its weight: one draw r in [0, sum of weights), the
    // first element whose running weight sum exceeds r. An empty list (logged) and an all-zero weight table
    // give T{}; one element is returned without a draw; mismatched lengths log and give the first element
    // unless ignoreUnique.
    template <class T>
    T RandomWithWeight(const std::vector<T>& list, const std::vector<int>& weightList,
                       bool ignoreUnique = false) const {
        if (list.empty()) {
            engine::logError("getrandom list is null");
            return T{};
        }
        if (list.size() == 1) return list[0];
        if (list.size() != weightList.size() && !ignoreUnique) {
            engine::logError("list and weight count is unique");
            return list[0];
        }
        int64_t sum = 0;
        for (int w : weightList) sum += w;
        const int upper = static_cast<int>(
            std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        // Always exactly one draw, even when every weight is 0 (the generator then returns 0).
        const int r = engine::Engine::current().random().range(0, upper);
        int64_t running = 0;
        const size_t n = std::min(list.size(), weightList.size());
        for (size_t i = 0; i < n; ++i) {
            running += weightList[i];
            if (running > r) return list[i];
        }
        return T{};
    }

    // Removes a random element and returns it; an empty list is logged and gives T{}.
    template <class T>
    T RandomAndRemove(std::vector<T>& list) const {
        if (list.empty()) {
            engine::logError("getrandom list is null");
            return T{};
        }
        const int i = Range(0, static_cast<int>(list.size()));
        T out = std::move(list[static_cast<size_t>(i)]);
        list.erase(list.begin() + i);
        return out;
    }

    // a at t <= 0, b at t >= 1, otherwise a + (b - a) * t truncated toward zero.
    static int Lerp(int a, int b, float t);
    static long Lerp(long a, long b, float t);

    // "#RGB", "#RRGGBB", "#RGBA" or "#RRGGBBAA" (hex digits in either case); anything else logs
    // "Hex <hex> To Color Failed!" and gives the transparent colour (0, 0, 0, 0).
    glm::vec4 HexToColor(std::string_view hex) const;
    // Six upper-case hex digits of the colour's red, green and blue, without "#".
    std::string ColorToHex(const glm::vec4& color) const;

    // Rotates pos1 about centerPos by `angle` degrees counter-clockwise: in the X-Z plane with yAxis (y kept),
    // otherwise in the X-Y plane (z kept).
    static glm::vec3 GetRotPos(glm::vec3 pos1, glm::vec3 centerPos, float angle, bool yAxis);
};

}  // namespace game
