#include "features/district/district_tile.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/app_folders.h"
#include "common/navigation.h"
#include "common/widgets/app_sheet.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "features/shared/routes/file_routes.h"
#include "features/shared/vocabulary_list_page.h"
#include "features/shared/routes/open_routes.h"

namespace kelvaro {

namespace {

inline const QColor kDeepPurple500{0x67, 0x3A, 0xB7};
inline const QString kSure = QStringLiteral("آیا مطمئن هستید؟");
inline const QString kYes = QStringLiteral("آره، مطمئنم");
inline const QString kNo = QStringLiteral("منصـــرف شدم");

VocabularyRowOptions tileOptions(const db::District &district, OneOpenRow *openRow,
                                 const DistrictListCallbacks *callbacks) {
    VocabularyRowOptions o;
    o.icon = AppIcon::mapMarker;
    o.iconColour = AppColors::accentText;
    o.title = district.title.value_or(QString());
    o.menuColour = AppColors::iconColor;
    o.actions = {{AppIcon::pencil, kit_colors::green, {}},
                 {AppIcon::merge, kDeepPurple500, {}},
                 {AppIcon::deleteForever, kit_colors::red, {}}};
    if (callbacks && callbacks->count) o.count = [callbacks, district] { return callbacks->count(district); };
    o.onCounted = [callbacks, id = district.id](std::uint64_t n) {
        if (callbacks && callbacks->onCounted) callbacks->onCounted(n, id);
    };
    o.onExpanded = [openRow](VocabularyRow *row) {
        if (openRow) openRow->opened(row);
    };
    return o;
}

}  // namespace

DistrictTile::DistrictTile(db::District district, int index, const std::vector<db::District> *all,
                           OneOpenRow *openRow, const DistrictListCallbacks *callbacks, QWidget *parent)
    : VocabularyRow(tileOptions(district, openRow, callbacks), parent),
      district_(std::move(district)),
      index_(index),
      all_(all),
      callbacks_(callbacks) {
    setObjectName(QStringLiteral("districtTile"));
    setActionHandler(0, [this] { edit(); });
    setActionHandler(1, [this] { confirmMerge(); });
    setActionHandler(2, [this] { confirmDelete(); });
    setTapHandler([this] {
        const routes::FileListArgs args = routes::districtFilesArgs(
            std::int64_t(district_.id), district_.title.value_or(QString()), assetsFolder());
        routes::openFileList(this, args);
    });
}

void DistrictTile::edit() {
    toggle();
    if (callbacks_ && callbacks_->onEdit) callbacks_->onEdit(index_);
}

void DistrictTile::confirmDelete() {
    toggle();
    AppSheet sheet;
    sheet.title = kSure;
    sheet.message = QStringLiteral("بعد از حذف محله ،قادر به برگرداندن آن نخواهید بود!");
    sheet.confirmLabel = kYes;
    sheet.secondLabel = kNo;
    sheet.animationPath = assetsFolder() + QStringLiteral("/lottie/anim_delete_district.json");
    const DistrictListCallbacks *callbacks = callbacks_;
    const int index = index_;
    sheet.onConfirm = [callbacks, index] {
        if (callbacks && callbacks->onDelete) callbacks->onDelete(index);
    };
    sheet_ = showAppSheet(std::move(sheet), this);
}

void DistrictTile::confirmMerge() {
    toggle();
    AppSheet sheet;
    sheet.title = kSure;
    sheet.message =
        QStringLiteral("در صورت ادامه فایل های این محله به محله جدید منتقل شده و این محله حذف خواهد شد.");
    sheet.confirmLabel = kYes;
    sheet.secondLabel = kNo;
    QPointer<DistrictTile> guard(this);
    sheet.onConfirm = [guard] {
        if (!guard) return;
        SearchableDropdown dropdown;
        dropdown.title = QStringLiteral("محله مورد نظر را انتخاب نمایید");
        dropdown.leading = [] { return new IconView(AppIcon::map, 22, AppColors::accentText); };
        // Every district of the page, the tile's own one too.
        std::vector<QString> values;
        if (guard->all_) {
            for (const db::District &d : *guard->all_) {
                MenuEntry entry;
                entry.label = d.title.value_or(QString());
                entry.value = d.serverId.value_or(QString());
                values.push_back(*entry.value);
                dropdown.entries.push_back(std::move(entry));
            }
        }
        const QString from = guard->district_.serverId.value_or(QString());
        const DistrictListCallbacks *callbacks = guard->callbacks_;
        dropdown.onSelected = [callbacks, from, values](int i) {
            if (i < 0 || i >= int(values.size())) return;
            // A district merged into itself would lose nothing but its files' link: no request.
            if (values[std::size_t(i)] == from) return;
            if (callbacks && callbacks->onMerge) callbacks->onMerge(from, values[std::size_t(i)]);
        };
        guard->dropdown_ = buildSearchableDropdown(std::move(dropdown), guard);
    };
    sheet_ = showAppSheet(std::move(sheet), this);
}

DistrictList::DistrictList(DistrictListCallbacks callbacks, QWidget *parent)
    : QWidget(parent), callbacks_(std::move(callbacks)) {
    setObjectName(QStringLiteral("districtList"));
    scroll_ = addVocabularyScroll(this);
}

void DistrictList::setDistricts(std::vector<db::District> districts, std::optional<std::vector<db::District>> all) {
    districts_ = std::move(districts);
    all_ = all ? std::move(*all) : districts_;
    rows_ = refillVocabularyRows(scroll_, [this](QWidget *rows, QVBoxLayout *column) {
        for (std::size_t i = 0; i < districts_.size(); ++i)
            column->addWidget(
                new DistrictTile(districts_[i], int(i), &all_, &openRow_, &callbacks_, rows));
    });
}

QList<DistrictTile *> DistrictList::tiles() const {
    return rows_ ? rows_->findChildren<DistrictTile *>() : QList<DistrictTile *>{};
}

}  // namespace kelvaro
