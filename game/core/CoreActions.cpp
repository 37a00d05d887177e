// Player actions of the application core, for scenario scripts: the coin and diamond aids, test aids through
// the wallet's own operations.
#include "engine/text/Text.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/PlayerActions.h"

namespace game {

namespace {

std::string withNumber(const std::vector<std::string>& args, double& out) {
    if (args.size() != 1) return "expected one number";
    auto v = engine::text::parseDouble(args[0]);
    if (!v) return "not a number: " + args[0];
    out = *v;
    return {};
}

[[maybe_unused]] const bool registered = [] {
    PlayerActions::Register("add-coin", "AMOUNT", [](const std::vector<std::string>& a) {
        double v = 0;
        auto err = withNumber(a, v);
        if (err.empty()) CurrencyMgr::Instance().AddCoin(v);
        return err;
    });
    PlayerActions::Register("add-diamond", "AMOUNT", [](const std::vector<std::string>& a) {
        double v = 0;
        auto err = withNumber(a, v);
        if (err.empty()) CurrencyMgr::Instance().AddDiamond(v);
        return err;
    });
    return true;
}();

}  // namespace

}  // namespace game
