/*
 * Draws the button bar under the pager and holds the functions that open a file's notes, print and
 * related pages. A tap only reports its ToolbarAction to the callback given at construction; the
 * owner decides which file it applies to and calls the open functions. These return false without
 * a source widget, and otherwise set the host tab's label before opening the route. The trade type
 * decides both the related-files icon and the editor page type through one shared test.
 */
#include "features/file_details/file_details_toolbar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include "common/navigation.h"
#include "common/widgets/chrome.h"
#include "common/widgets/desktop_page_panel.h"
#include "common/widgets/palette.h"
#include "common/widgets/toast.h"
#include "features/shared/routes/file_routes.h"
#include "data/sync/file_texts.h"
#include "features/file_details/file_share_menu.h"
#include "features/shared/file_card.h"
#include "features/shared/routes/open_routes.h"
#include "features/shared/routes/thread_routes.h"

namespace kelvaro::file_details {

namespace {

// Offers are 1 to 4 and 9 to 12; any other value, such as 5 or 0, counts as a request. So
// editPageType(9) is 2 and editPageType(5) is 3.
bool isOfferTrade(std::int64_t t) {
    return (t >= 1 && t <= 4) || (t >= 9 && t <= 12);
}

// The toolbar's buttons show only icons: their names come up under the pointer.
QString actionName(ToolbarAction action) {
    switch (action) {
        case ToolbarAction::edit:
            return QStringLiteral("ویرایش فایل");
        case ToolbarAction::notes:
            return QStringLiteral("یادداشت ها");
        case ToolbarAction::contacts:
            return QStringLiteral("اطلاعات تماس");
        case ToolbarAction::related:
            return QStringLiteral("فایل های مرتبط");
        case ToolbarAction::share:
            return QStringLiteral("اشتراک گذاری");
        case ToolbarAction::print:
            // Leaves the switch for the return below it, which also gives the function a result on
            // every path.
            break;
    }
    return QStringLiteral("چاپ");
}

QString iconName(AppIcon icon) {
    // Knows just the two icons relatedFilesIcon() can return; a third one there would be labelled
    // as the attachment here.
    return icon == AppIcon::clipboardAccount ? QStringLiteral("clipboardAccount") : QStringLiteral("attachment");
}

}  // namespace

bool openFileNotesPage(QWidget *from, const db::FileItem &item) {
    if (!from) return false;
    // Checked before the tab is labelled, so a refused draft leaves the host tab's title as it
    // was.
    if (item.file.draft) {
        showToast(kDraftFileToast);
        return false;
    }
    labelHostTabAfterFrame(from, QStringLiteral("یادداشت ") + sync::fileCodeText(item), QStringLiteral("noteFile"),
                           QStringLiteral("icon"));
    return routes::openFileNotes(from, routes::fileNotesArgs(item.file));
}

bool openFilePrintPage(QWidget *from, const db::FileItem &item) {
    if (!from) return false;
    if (item.file.draft) {
        showToast(kDraftFileToast);
        return false;
    }
    labelHostTabAfterFrame(from, QStringLiteral("چاپ ") + sync::fileCodeText(item), QStringLiteral("print"),
                           QStringLiteral("icon"));
    return openPage(from, QStringLiteral("print"),
                    PageQuery{{QStringLiteral("fileId"), item.file.serverId.value_or(QString())}});
}

bool openRelatedFilesPage(QWidget *from, const db::FileItem &item) {
    if (!from) return false;
    labelHostTabAfterFrame(from, QStringLiteral("فایل مرتبط با ") + sync::fileCodeText(item),
                           iconName(relatedFilesIcon(item)), QStringLiteral("icon"));
    routes::FileListArgs args;
    // The related list is matched by the file's local id, unlike the print route, which takes the
    // server id.
    args.matchFileId = std::int64_t(item.file.id);
    args.pageTitle = QStringLiteral("فایل های مرتبط");
    args.removeWhenDelete = true;
    return routes::openFileList(from, args);
}

AppIcon relatedFilesIcon(const std::optional<db::FileItem> &item) {
    return item && isOfferTrade(item->file.tradeType) ? AppIcon::clipboardAccount : AppIcon::attachment;
}

std::int64_t editPageType(std::int64_t tradeType) {
    return isOfferTrade(tradeType) ? 2 : 3;
}

FileDetailsToolbar::FileDetailsToolbar(std::function<void(ToolbarAction)> onAction, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("fileDetailsToolbar"));
    setFixedSize(kWidth, kHeight);
    setLayoutDirection(Qt::RightToLeft);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // This order must stay that of the ToolbarAction enum, because buttons_ is indexed by the
    // enum's value. The right-to-left layout puts the first entry at the right end.
    const std::vector<std::pair<ToolbarAction, AppIcon>> order{
        {ToolbarAction::edit, AppIcon::pencil},         {ToolbarAction::notes, AppIcon::messageBulleted},
        {ToolbarAction::contacts, AppIcon::accountDetails}, {ToolbarAction::related, related_},
        {ToolbarAction::share, AppIcon::shareVariant},  {ToolbarAction::print, AppIcon::printer}};
    for (const auto &[action, icon] : order) {
        const ToolbarAction a = action;
        auto *b = new ChromeIconButton(icon, 25, AppColors::iconColor, [onAction, a] {
            if (onAction) onAction(a);
        });
        b->setCursor(Qt::PointingHandCursor);
        b->setToolTip(actionName(a));
        // Opens up the size limits so that the equal stretch can divide the bar: 390 pixels over
        // six buttons is 65 each.
        b->setMinimumSize(0, 0);
        b->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        buttons_.push_back(b);
        row->addWidget(b, 1);
    }
}

void FileDetailsToolbar::setRelatedIcon(AppIcon icon) {
    // The button is replaced only when the icon really changes, so paging between files of the
    // same kind leaves it alone.
    if (icon == related_) return;
    related_ = icon;
    auto *old = buttons_[std::size_t(ToolbarAction::related)];
    auto *row = static_cast<QHBoxLayout *>(layout());
    const int at = row->indexOf(old);
    // Copied from the old button, so the new one keeps reporting the same action after the old is
    // deleted.
    auto onTap = old->onTap;
    auto *b = new ChromeIconButton(icon, 25, AppColors::iconColor, onTap);
    b->setCursor(Qt::PointingHandCursor);
    b->setToolTip(old->toolTip());
    b->setMinimumSize(0, 0);
        b->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Inserted at the old button's index before that one is removed, so the new button takes
    // exactly its place in the row.
    row->insertWidget(at, b, 1);
    row->removeWidget(old);
    old->deleteLater();
    // A pointer obtained earlier from button() for this action goes stale here; ask for it again
    // after an icon change.
    buttons_[std::size_t(ToolbarAction::related)] = b;
}

Tappable *FileDetailsToolbar::button(ToolbarAction action) const {
    return buttons_[std::size_t(action)];
}

void FileDetailsToolbar::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    // Rounds the two top corners by 15 pixels, with the corner itself as the curve's control
    // point, and leaves the bottom corners square.
    QPainterPath shape;
    shape.moveTo(r.bottomLeft());
    shape.lineTo(r.left(), r.top() + 15);
    shape.quadTo(r.topLeft(), QPointF(r.left() + 15, r.top()));
    shape.lineTo(r.right() - 15, r.top());
    shape.quadTo(r.topRight(), QPointF(r.right(), r.top() + 15));
    shape.lineTo(r.bottomRight());
    shape.closeSubpath();
    p.fillPath(shape, AppColors::surface);
}

}  // namespace kelvaro::file_details
