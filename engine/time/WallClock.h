#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/time/Civil.h"

namespace engine {

// The device clock: UTC now and the local time zone. Game code reads it only through the engine,
// so tests can move it forward, backward and across midnight or a daylight-saving change.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual int64_t utcNowMs() = 0;
    // Local wall time of a UTC instant.
    virtual CivilTime toLocal(int64_t utcMs) = 0;
    // UTC instant of a local wall time. A wall time that does not exist (skipped by a spring-forward change)
    // moves forward by the gap; an ambiguous one takes the earlier instant.
    virtual int64_t toUtc(const CivilTime& local) = 0;

    CivilTime localNow() { return toLocal(utcNowMs()); }
    // Today's date at 00:00:00 local wall time.
    CivilTime localToday() { return dateOnly(localNow()); }
};

// The machine's clock and zone (clock_gettime, localtime_r, mktime).
class SystemWallClock : public WallClock {
public:
    int64_t utcNowMs() override;
    CivilTime toLocal(int64_t utcMs) override;
    int64_t toUtc(const CivilTime& local) override;
};

// A settable clock with a zone given as offset transitions: tests need no tzdata.
class FakeWallClock : public WallClock {
public:
    struct Transition {
        int64_t fromUtcMs;  // the offset applies from this instant on
        int offsetMinutes;
    };
    explicit FakeWallClock(int64_t utcMs = 0, int offsetMinutes = 0);

    void set(int64_t utcMs) { now_ = utcMs; }
    void advance(int64_t ms) { now_ += ms; }
    // Replaces the zone: `baseOffset` before the first transition.
    void setZone(int baseOffsetMinutes, std::vector<Transition> transitions = {});

    int64_t utcNowMs() override { return now_; }
    CivilTime toLocal(int64_t utcMs) override;
    int64_t toUtc(const CivilTime& local) override;

private:
    int offsetAt(int64_t utcMs) const;
    int64_t now_;
    int baseOffset_;
    std::vector<Transition> transitions_;
};

}  // namespace engine

namespace engine {

// The machine's clock moved by a settable offset (the scenario runner's "clock +S"): zone rules stay real.
class OffsetWallClock : public SystemWallClock {
public:
    explicit OffsetWallClock(int64_t offsetMs = 0) : offsetMs_(offsetMs) {}
    int64_t utcNowMs() override { return SystemWallClock::utcNowMs() + offsetMs_; }
    void shift(int64_t ms) { offsetMs_ += ms; }
    int64_t offsetMs() const { return offsetMs_; }

private:
    int64_t offsetMs_;
};

}  // namespace engine
