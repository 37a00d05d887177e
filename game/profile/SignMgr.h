#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/config/RefSign.h"
#include "game/core/Send.h"
#include "game/core/Singleton.h"

namespace game {

enum class SignState { CanSign = 0, Signed = 1, SignLock = 2 };

// One day of the daily sign-in and whether it can be claimed.
class SignInfo {
public:
    explicit SignInfo(const RefSign* ref) : refSign(ref) {}

    const RefSign* refSign;
    SignState signState = SignState::SignLock;

    void Refresh();
};

// The daily sign-in of the player-profile layer: one claim a day, day after day. The game carries it but
// never starts it, and its table is never loaded.
class SignMgr : public Singleton<SignMgr> {
public:
    static constexpr const char* LAST_SIGNED_TIME = "LastSignedTime";
    static constexpr const char* SIGN_DAY_KEY = "SignInDay";

    std::vector<std::unique_ptr<SignInfo>> signInfoList;
    // Whole days since the last sign-in.
    int64_t dayInterval = 0;

    void Init();
    void Clear();
    int SignDay() const;
    void SetSignDay(int day);
    void TrySign(int day);
    bool HasCanSign();
    SignInfo* GetSignInfo(int day) const;
    void RefreshAll();

private:
    void OnRefreshDaily(const Args&) { RefreshAll(); }
    void ComputeInterval();
    bool registered_ = false;
};

}  // namespace game
