#pragma once
// A disk with no room left, without a privileged mount: while one of these lives, no file of
// this process grows past `bytes` (RLIMIT_FSIZE); a write beyond fails with EFBIG as it would
// with ENOSPC on a full disk. Files already longer stay as they are and can be read.

#include <sys/resource.h>

#include <csignal>

namespace kelvaro::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // The limit's signal would end the process; the failing write is what is wanted.
        previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        active_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() { lift(); }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool active() const { return active_; }
    void lift() {
        if (!active_) return;
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousSignal_);
        active_ = false;
    }

private:
    rlimit previous_{};
    void (*previousSignal_)(int) = SIG_DFL;
    bool active_ = false;
};

}  // namespace kelvaro::test
