// The processor time the whole process has used, over all its threads: the drawn benchmarks report it per frame,
// since the software rasterizer spreads a frame over many threads and the wall time hides what they cost.
#pragma once

#include <sys/resource.h>

namespace bench {

inline double processCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) * 1e-3;
    };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

}  // namespace bench
