#pragma once
// The scroll listener of a property-file list, written against what it needs of the list's
// holder: its scroll fields and its two events. The list body owns a FileListScrollBody and
// calls onFileListScrolled on every scroll notification of the holder's scroll bar.
//
//   connect(bar, &QScrollBar::valueChanged, body, [&] { onFileListScrolled(holder, scroll, local); });

#include <optional>

#include "common/enums.h"
#include "data/db/entities.h"
#include "data/sync/local_store.h"

class QScrollBar;

namespace kelvaro::file_views {

// Half of this, in pixels, is how far a binder list moves before its place is saved again.
inline constexpr double kFileCardExtent = 372;
inline constexpr double kFileRowExtent = 64;
// Offsets within this of the top (scrolled-down signal) or of the end (next page).
inline constexpr double kFileListScrollEdge = 300;

// What the listener reads of the holder at one notification.
struct FileListScrollFields {
    // The holder has a scroll controller attached to exactly one list.
    bool attached = false;
    // Pixels scrolled from the top, and the largest such offset.
    double offset = 0;
    double maxExtent = 0;
    FileListPageType pageType = FileListPageType::unknown;
    // The binder's local id; none outside a binder.
    std::optional<db::Id> binderId;
    bool scrolledDown = false;
    bool hasMorePages = false;
};

// The file list's holder as the listener sees it.
class FileListScrollHolder {
public:
    virtual ~FileListScrollHolder() = default;
    virtual FileListScrollFields scrollFields() const = 0;
    // The scrolled-down event, with whether the list is now scrolled down.
    virtual void sendScrolledDown(bool down) = 0;
    // The load-next-page event.
    virtual void sendLoadNextPage() = 0;
};

// The list body's own part: the offset it saved last, and its layout.
struct FileListScrollBody {
    double lastSavedOffset = 0;
    bool rowLayout = false;
};

// Fills the attached flag, offset and maximum from a vertical scroll bar (not attached: null).
void readScrollBar(const QScrollBar *bar, FileListScrollFields &fields);

// One scroll notification: a binder list saves its offset (binder id 0 when absent) when it
// moved more than half a row from the last saved one, or reached 0; the scrolled-down event
// is sent when the offset crosses 300 (true above, false below, nothing at 300); the next page
// is asked for when less than 300 remain and the holder has more pages. Never throws.
void onFileListScrolled(FileListScrollHolder &holder, FileListScrollBody &body, const sync::LocalStore &local);

}  // namespace kelvaro::file_views
