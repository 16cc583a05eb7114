#pragma once
// The district page's list: one DistrictTile per district with its file count, a tap opening the
// district's files, and the edit, merge and delete actions behind the strip. The tiles tell the
// page through callbacks, which its state holder turns into events.

#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "common/widgets/app_sheet.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/vocabulary_row.h"
#include "data/db/entities.h"

class QScrollArea;

namespace kelvaro {

class SearchDialog;
class SheetRoute;

// The list holder's EditDistrict, DeleteDistrict, MergeDistricts and SetDistrictFileCount
// (DistrictListHolder::rowCallbacks).
struct DistrictListCallbacks {
    std::function<void(int index)> onEdit;
    std::function<void(int index)> onDelete;
    std::function<void(const QString &from, const QString &to)> onMerge;
    std::function<void(std::uint64_t count, db::Id districtId)> onCounted;
    // The district's files the tile shows; none: no count.
    std::function<std::uint64_t(const db::District &district)> count;
};

class DistrictTile : public VocabularyRow {
    Q_OBJECT
public:
    DistrictTile(db::District district, int index, const std::vector<db::District> *all,
                 OneOpenRow *openRow, const DistrictListCallbacks *callbacks, QWidget *parent = nullptr);

    const db::District &district() const { return district_; }
    // The sheets and the drop-down the actions open, for hosts that drive them.
    SheetRoute *lastSheet() const { return sheet_; }
    SearchDialog *lastDropdown() const { return dropdown_; }
    void edit();
    void confirmDelete();
    void confirmMerge();

private:
    db::District district_;
    int index_;
    const std::vector<db::District> *all_;
    const DistrictListCallbacks *callbacks_;
    QPointer<SheetRoute> sheet_;
    QPointer<SearchDialog> dropdown_;
};

class DistrictList : public QWidget {
    Q_OBJECT
public:
    explicit DistrictList(DistrictListCallbacks callbacks, QWidget *parent = nullptr);
    // New tiles for the page's list: strips closed, counts taken again. The merge drop-down
    // offers `all` (the account's every district), or the shown ones without it.
    void setDistricts(std::vector<db::District> districts,
                      std::optional<std::vector<db::District>> all = std::nullopt);
    QList<DistrictTile *> tiles() const;

private:
    DistrictListCallbacks callbacks_;
    std::vector<db::District> districts_;
    std::vector<db::District> all_;
    OneOpenRow openRow_;
    QWidget *rows_ = nullptr;
    QScrollArea *scroll_ = nullptr;
};

}  // namespace kelvaro
