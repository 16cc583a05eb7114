#pragma once
// The page of the route `match_filter`: "فیلتر فایل های مرتبط" over the matched file's range
// rows and option groups, at most 700 wide, with "لغو فیلترها" and "ذخیره فیلترها" below. Save
// hands the enabled conditions to the opener's result slot, cancel hands false; both close the
// page. Nothing is searched here.
//
//   auto *page = new MatchFilterPage(local, hub, queryText);

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "data/db/entities.h"

class QVBoxLayout;

namespace kelvaro {
class ApiHub;
class AppButton;
}  // namespace kelvaro
namespace kelvaro::sync {
class LocalStore;
}

namespace kelvaro::match_filter {

class MatchFilterHolder;
class MatchRangeRow;
class MatchOptionGroup;

inline const QString kMatchFilterTitle = QStringLiteral("فیلتر فایل های مرتبط");
inline constexpr int kMatchFilterMaxWidth = 700;

// The one extra row of a rent file: the total rent ("اجاره کل"), a filterable currency input.
db::FormInput totalRentInput();

class MatchFilterPage : public QWidget {
    Q_OBJECT
public:
    MatchFilterPage(sync::LocalStore &local, ApiHub &hub, const QString &query, QWidget *parent = nullptr);
    ~MatchFilterPage() override;

    MatchFilterHolder *controller() const { return controller_.get(); }
    const std::vector<MatchRangeRow *> &rangeRows() const { return rows_; }
    const std::vector<MatchOptionGroup *> &optionGroups() const { return groups_; }
    AppButton *saveButton() const { return save_; }
    AppButton *cancelButton() const { return cancel_; }
    QWidget *content() const { return content_; }

    void save();
    void cancel();

private:
    void onState();
    void buildRows();

    std::unique_ptr<MatchFilterHolder> controller_;
    QWidget *content_ = nullptr;
    QVBoxLayout *list_ = nullptr;
    AppButton *save_ = nullptr;
    AppButton *cancel_ = nullptr;
    std::vector<MatchRangeRow *> rows_;
    std::vector<MatchOptionGroup *> groups_;
    std::optional<db::FormInput> totalRent_;  // made once for the page
};

}  // namespace kelvaro::match_filter
