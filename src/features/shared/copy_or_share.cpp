/*
 * Either shares the text directly or copies it through copyTextWithToast, passing a callback that
 * shares its own copy.
 */
#include "features/shared/copy_or_share.h"

#include "common/widgets/toast.h"
#include "platform/share_sheet.h"

namespace kelvaro {

void copyOrShareText(const QString &text, QWidget *context, bool copy) {
    if (!copy) {
        platform::shareText(text);
        return;
    }
    copyTextWithToast(text, kCopiedMessage, context, [text] { platform::shareText(text); });
}

}  // namespace kelvaro
