#pragma once
// What the store-sized benches share: how many files to make and the process's resident memory.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace kelvaro::bench {

inline int fileCount() {
    // KELVARO_BENCH_FILES sets the size by hand (the scaling runs: 10000, 100000, 1000000).
    if (const char *files = std::getenv("KELVARO_BENCH_FILES"); files && std::atoi(files) > 0)
        return std::atoi(files);
    const char *smoke = std::getenv("KELVARO_BENCH_SMOKE");
    return (smoke && *smoke && std::string(smoke) != "0") ? 2000 : 100000;
}

// The process's resident memory, in MB (0 where /proc cannot tell).
inline double residentMb() {
    FILE *f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    double kb = 0;
    while (std::fgets(line, sizeof line, f)) {
        if (std::sscanf(line, "VmRSS: %lf kB", &kb) == 1) break;
    }
    std::fclose(f);
    return kb / 1024.0;
}

}  // namespace kelvaro::bench
