#pragma once

namespace game::ZarnGames::Bundles::Internal {

// The kind of ad request whose "not loaded" reports are throttled.
enum class RequestType { Inter = 0, Reward = 1, Banner = 2 };

// Throttles the reports of a missing ad of one kind: at most one per DELAY_TIME seconds of game time.
class WaitLogEvent {
public:
    static constexpr float DELAY_TIME = 5.0f;

    explicit WaitLogEvent(RequestType type) : m_requestType(type) {}

    RequestType CurType() const { return m_requestType; }
    void Update(float dt) {
        if (waitTime > 0.0f) waitTime -= dt;
    }
    bool IsReadyLogEvent() const { return waitTime <= 0.0f; }
    void AddDelayTime() { waitTime += DELAY_TIME; }
    void RemoveTime() { waitTime = 0.0f; }

    float waitTime = 0.0f;

private:
    RequestType m_requestType;
};

}  // namespace game::ZarnGames::Bundles::Internal
