// The processor time the whole process has used, over all its threads: the drawn benchmarks report it per frame,
// since the software rasterizer spreads a frame over many threads and the wall time hides what they cost.
#pragma once

#include <sys/resource.h>

#include <dirent.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace bench {

inline double processCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) * 1e-3;
    };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

// Each thread's processor time so far (ms, by thread id), from the scheduler's own accounting. A frame can take no
// less than its busiest thread's share, whatever the number of cores: the serial part the wall time waits on.
inline std::map<long, double> threadCpuMs() {
    std::map<long, double> out;
    DIR* dir = opendir("/proc/self/task");
    if (!dir) return out;
    while (dirent* e = readdir(dir)) {
        char* end = nullptr;
        long tid = std::strtol(e->d_name, &end, 10);
        if (end == e->d_name || *end != '\0') continue;
        std::string path = "/proc/self/task/" + std::string(e->d_name) + "/schedstat";
        if (FILE* f = std::fopen(path.c_str(), "r")) {
            unsigned long long ns = 0;
            if (std::fscanf(f, "%llu", &ns) == 1) out[tid] = static_cast<double>(ns) * 1e-6;
            std::fclose(f);
        }
    }
    closedir(dir);
    return out;
}

// Per frame over `frames`: the main thread's processor time and the busiest other thread's, between two readings.
struct ThreadShares {
    double mainMs = 0.0;
    double busiestOtherMs = 0.0;
};

inline ThreadShares threadShares(const std::map<long, double>& before, const std::map<long, double>& after,
                                 double frames) {
    ThreadShares s;
    if (frames <= 0.0) return s;
    const long self = static_cast<long>(getpid());
    for (const auto& [tid, ms] : after) {
        auto it = before.find(tid);
        double used = (ms - (it == before.end() ? 0.0 : it->second)) / frames;
        if (tid == self)
            s.mainMs = used;
        else if (used > s.busiestOtherMs)
            s.busiestOtherMs = used;
    }
    return s;
}

}  // namespace bench
