#pragma once
// One time per benchmark for the tables some benches print after the usual output. Run with
// --benchmark_repetitions, a benchmark reports each repetition and then its mean, median,
// stddev and cv rows; only the median stands for the line (a stddev or cv is no time to
// compare with a target or a peer). Without repetitions the one run is the figure.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace kelvaro::bench {

class RunFigures {
public:
    using Run = benchmark::BenchmarkReporter::Run;

    // Takes what a reporter's ReportRuns is given (repetitions and aggregates come in separate calls).
    void add(const std::vector<Run> &runs) {
        for (const Run &r : runs) {
            if (r.error_occurred) continue;
            const std::string name = r.run_name.str();  // without the aggregate's suffix
            if (r.run_type == Run::RT_Aggregate) {
                if (r.aggregate_name == "median") medians_[name] = r.GetAdjustedRealTime();
            } else {
                times_[name].push_back(r.GetAdjustedRealTime());
            }
        }
    }

    // Each benchmark's figure, in its own unit, by its name (arguments included, no aggregate suffix).
    std::map<std::string, double> figures() const {
        std::map<std::string, double> out = medians_;
        for (auto [name, times] : times_) {
            if (out.count(name)) continue;
            std::sort(times.begin(), times.end());
            const std::size_t n = times.size();
            out[name] = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
        }
        return out;
    }

    // The name up to its first argument: "BM_Count/3/iterations:1" is of the family "BM_Count".
    static std::string family(const std::string &name) { return name.substr(0, name.find('/')); }

private:
    std::map<std::string, double> medians_;
    std::map<std::string, std::vector<double>> times_;
};

}  // namespace kelvaro::bench
