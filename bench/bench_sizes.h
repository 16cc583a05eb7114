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

// One line of /proc/self/status ("VmRSS: %lf kB"), in MB (0 where /proc cannot tell).
inline double statusMb(const char *format) {
    FILE *f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    double kb = 0;
    while (std::fgets(line, sizeof line, f)) {
        if (std::sscanf(line, format, &kb) == 1) break;
    }
    std::fclose(f);
    return kb / 1024.0;
}

// The process's resident memory, in MB.
inline double residentMb() {
    return statusMb("VmRSS: %lf kB");
}

// The process's resident memory that no file backs (its heap and stacks; not the store's mapped
// file), in MB.
inline double anonymousMb() {
    return statusMb("RssAnon: %lf kB");
}

// The most the process held resident since the last resetPeakResident, in MB.
inline double peakResidentMb() {
    return statusMb("VmHWM: %lf kB");
}

// Starts the peak over from the present resident memory (Linux 4.0 and later).
inline void resetPeakResident() {
    if (FILE *f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

}  // namespace kelvaro::bench
