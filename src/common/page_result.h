#pragma once
// The result of a page opened for one: the opener's callback waits in the opened page's slot.
// The page hands its result over once at most (the slot is emptied before the callback runs, so
// a callback that opens the page again or delivers again finds it empty), and the slot goes
// with the page: a page that closes without a result never calls back, and no later page can
// reach a callback that was meant for another.

#include <QVariant>
#include <functional>
#include <utility>

namespace kelvaro {

using PageResultCallback = std::function<void(const QVariant &result)>;

class PageResultSlot {
public:
    void set(PageResultCallback callback) { callback_ = std::move(callback); }
    bool holds() const { return static_cast<bool>(callback_); }
    // Runs the waiting callback with the result; false when none waits.
    bool deliver(const QVariant &result) {
        if (!callback_) return false;
        PageResultCallback callback = std::exchange(callback_, {});
        callback(result);
        return true;
    }
    void drop() { callback_ = {}; }
    // Takes the waiting callback out (empty when none waits).
    PageResultCallback take() { return std::exchange(callback_, {}); }

private:
    PageResultCallback callback_;
};

}  // namespace kelvaro
