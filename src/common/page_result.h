#pragma once
// The result of a page opened for one: the opener's callback waits in the opened page's slot.
// The page hands its result over once at most (the slot is emptied before the callback runs, so
// a callback that opens the page again or delivers again finds it empty); a page that closes
// without one completes the wait with an empty QVariant, which every callback tells apart by
// its type. The slot guards its owner, the widget that opened the page: once that is gone, or
// its page has closed (the shell drops the slot then), nothing is called.

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <utility>

namespace kelvaro {

using PageResultCallback = std::function<void(const QVariant &result)>;

class PageResultSlot {
public:
    // Without an owner the callback is not guarded.
    void set(PageResultCallback callback, QObject *owner = nullptr) {
        callback_ = std::move(callback);
        owner_ = owner;
        guarded_ = owner != nullptr;
    }
    bool holds() const { return static_cast<bool>(callback_) && !ownerGone(); }
    // Runs the waiting callback with the result; false when none waits (or its owner is gone).
    bool deliver(const QVariant &result) {
        PageResultCallback callback = take();
        if (!callback) return false;
        callback(result);
        return true;
    }
    void drop() {
        callback_ = {};
        owner_ = nullptr;
        guarded_ = false;
    }
    // Takes the waiting callback out (empty when none waits or its owner is gone).
    PageResultCallback take() {
        PageResultCallback callback = std::exchange(callback_, {});
        const bool gone = ownerGone();
        owner_ = nullptr;
        guarded_ = false;
        return gone ? PageResultCallback{} : callback;
    }

private:
    bool ownerGone() const { return guarded_ && owner_.isNull(); }

    PageResultCallback callback_;
    QPointer<QObject> owner_;
    bool guarded_ = false;
};

}  // namespace kelvaro
