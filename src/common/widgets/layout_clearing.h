#pragma once
// Emptying a layout before it is filled again. What happens to the widgets it held is the
// caller's choice: a widget whose signal is being handled must not be deleted at once.

class QLayout;

namespace kelvaro {

enum class LayoutWidgets {
    hideAndDeleteLater,  // gone from the screen now, deleted once the event loop returns
    deleteLater,         // stays drawn until the event loop returns
    deleteNow,           // deleted with its item
    keep,                // the caller owns them and has already dealt with them
};

// Takes every item out of the layout and deletes it; nested layouts are emptied the same way.
void clearLayout(QLayout *layout, LayoutWidgets widgets);

}  // namespace kelvaro
