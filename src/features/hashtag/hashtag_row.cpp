/*
 * Adapts the shared vocabulary row to hashtags and keeps a list of such rows. The list owns the
 * callbacks and the open-row tracker, and each row gets pointers to both, so the list has to
 * outlive its rows. Edit and delete report the row's position in the shown list, while a finished
 * file count reports the hashtag's id. Each setHashtags call refills the list with new rows.
 */
#include "features/hashtag/hashtag_row.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/app_folders.h"
#include "common/navigation.h"
#include "common/widgets/app_sheet.h"
#include "common/widgets/palette.h"
#include "features/shared/routes/file_routes.h"
#include "features/shared/vocabulary_list_page.h"
#include "features/shared/routes/open_routes.h"

namespace kelvaro {

namespace {

VocabularyRowOptions rowOptions(const db::Hashtag &hashtag, OneOpenRow *openRow,
                                const HashtagListCallbacks *callbacks) {
    const bool night = nightMode();
    VocabularyRowOptions o;
    o.icon = AppIcon::poundBox;
    o.iconColour = night ? QColor(0x60, 0x7D, 0x8B) : QColor(0x21, 0x96, 0xF3);
    o.title = hashtag.title.value_or(QString());
    o.titleColour = night ? QColor(0xFE, 0xFE, 0xFE) : QColor(0, 0, 0);
    o.background = night ? QColor(0x11, 0x19, 0x24) : QColor(0xFF, 0xFF, 0xFF);
    o.menuColour = night ? QColor(0xB0, 0xBE, 0xC5) : QColor(0x37, 0x47, 0x4F);
    // The order is fixed: the constructor attaches its handlers by index, 0 for edit and 1 for
    // delete. The handlers stay empty here because the row they need does not exist yet.
    o.actions = {{AppIcon::pencil, QColor(0x4C, 0xAF, 0x50), {}},
                 {AppIcon::deleteForever, QColor(0xF4, 0x43, 0x36), {}}};
    // The hashtag is captured by value, so the count does not lean on the row's copy. Without a
    // count callback the option stays unset.
    if (callbacks && callbacks->count) o.count = [callbacks, hashtag] { return callbacks->count(hashtag); };
    // Reports by id because a position can point to another hashtag once the shown list has
    // changed.
    o.onCounted = [callbacks, id = hashtag.id](std::uint64_t n) {
        if (callbacks && callbacks->onCounted) callbacks->onCounted(n, id);
    };
    o.onExpanded = [openRow](VocabularyRow *row) {
        if (openRow) openRow->opened(row);
    };
    return o;
}

}  // namespace

// The base is initialised before the members, so rowOptions() reads the hashtag before it is moved
// into hashtag_.
HashtagRow::HashtagRow(db::Hashtag hashtag, int position, OneOpenRow *openRow, const HashtagListCallbacks *callbacks,
                       QWidget *parent)
    : VocabularyRow(rowOptions(hashtag, openRow, callbacks), parent),
      hashtag_(std::move(hashtag)),
      position_(position),
      callbacks_(callbacks) {
    setObjectName(QStringLiteral("hashtagRow"));
    setActionHandler(0, [this] { requestEdit(); });
    setActionHandler(1, [this] { confirmDelete(); });
    setTapHandler([this] { openFiles(); });
}

void HashtagRow::requestEdit() {
    toggle();
    if (callbacks_ && callbacks_->onEdit) callbacks_->onEdit(position_);
}

void HashtagRow::confirmDelete() {
    toggle();
    AppSheet sheet;
    sheet.title = QStringLiteral("آیا مطمئن هستید؟");
    sheet.message = QStringLiteral("بعد از حذف برچسب ،قادر به برگرداندن آن نخواهید بود!");
    sheet.confirmLabel = QStringLiteral("آره، مطمئنم");
    sheet.secondLabel = QStringLiteral("منصـــرف شدم");
    sheet.animationPath = assetsFolder() + QStringLiteral("/lottie/anim_delete_hashtag.json");
    const HashtagListCallbacks *callbacks = callbacks_;
    const int position = position_;
    // Pointer and position are copied so that the closure does not touch the row, which a refill
    // may have replaced while the sheet was open. The callbacks belong to the row list and must
    // still exist on confirmation.
    sheet.onConfirm = [callbacks, position] {
        if (callbacks && callbacks->onDelete) callbacks->onDelete(position);
    };
    sheet_ = showAppSheet(std::move(sheet), this);
}

void HashtagRow::openFiles() {
    // Passes the local database id, unlike the file count, which goes by server id.
    const routes::FileListArgs args =
        routes::hashtagFilesArgs(std::int64_t(hashtag_.id), hashtag_.title.value_or(QString()), assetsFolder());
    routes::openFileList(this, args);
}

HashtagRowList::HashtagRowList(HashtagListCallbacks callbacks, QWidget *parent)
    : QWidget(parent), callbacks_(std::move(callbacks)) {
    setObjectName(QStringLiteral("hashtagRowList"));
    scroll_ = addVocabularyScroll(this);
}

void HashtagRowList::setHashtags(std::vector<db::Hashtag> shown) {
    // Shown is captured by reference, so the filling has to finish before this method returns.
    // Each row's position is its index here: the third shown hashtag gets 2.
    rows_ = refillVocabularyRows(scroll_, [this, &shown](QWidget *rows, QVBoxLayout *column) {
        for (std::size_t i = 0; i < shown.size(); ++i)
            column->addWidget(new HashtagRow(shown[i], int(i), &openRow_, &callbacks_, rows));
    });
}

QList<HashtagRow *> HashtagRowList::rows() const {
    // While rows_ is null there is nothing to search, and the result is an empty list.
    return rows_ ? rows_->findChildren<HashtagRow *>() : QList<HashtagRow *>{};
}

}  // namespace kelvaro
