/*
 * Turns one scroll notification into up to three effects: saving a binder's offset, reporting a
 * scrolled-down change and asking for the next page. The holder is read once as a snapshot, and
 * the answers go back through its events. Only lastSavedOffset is carried from one call to the
 * next.
 */
#include "features/shared/file_list_scroll.h"

#include <QDebug>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <exception>

#include "data/sync/query/file_list_services.h"

namespace kelvaro::file_views {

void readScrollBar(const QScrollBar *bar, FileListScrollFields &fields) {
    fields.attached = bar != nullptr;
    fields.offset = bar ? bar->value() : 0;
    fields.maxExtent = bar ? bar->maximum() : 0;
}

void onFileListScrolled(FileListScrollHolder &holder, FileListScrollBody &body, const sync::LocalStore &local) {
    try {
        const FileListScrollFields f = holder.scrollFields();
        if (!f.attached) return;
        const double offset = f.offset;
        if (f.pageType == FileListPageType::kelvaro) {
            const double half = (body.rowLayout ? kFileRowExtent : kFileCardExtent) / 2;
            // With rows, half is 32: after a save at 100, offset 132 saves nothing and 133 does.
            // The zero test stores the top even when the last step there was short.
            if (std::abs(offset - body.lastSavedOffset) > half || offset == 0) {
                body.lastSavedOffset = offset;
                sync::saveBinderScrollPosition(local, f.binderId.value_or(0), offset);
            }
        }
        if (offset > kFileListScrollEdge && !f.scrolledDown) {
            holder.sendScrolledDown(true);
        } else if (offset < kFileListScrollEdge && f.scrolledDown) {
            holder.sendScrolledDown(false);
        }
        // An offset past the maximum counts as nothing remaining.
        const double remaining = std::max(0.0, f.maxExtent - offset);
        if (remaining < kFileListScrollEdge && f.hasMorePages) holder.sendLoadNextPage();
    } catch (const std::exception &e) {
        // A scroll notification must never take the list down.
        qWarning().noquote() << "file list scroll:" << e.what();
    } catch (...) {
        qWarning().noquote() << "file list scroll failed";
    }
}

}  // namespace kelvaro::file_views
