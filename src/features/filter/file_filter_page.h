#pragma once
// The search filter page (route "filter"): the trade and property rows with their pickers, the
// range rows, the district card, the option cards, the labels card and the colour row of the
// chosen types, and the bar whose "ذخیره فیلترها" either hands the conditions back or counts
// the files and opens them in the search list.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "common/widgets/search_dialog.h"
#include "features/shared/routes/file_routes.h"
#include "features/filter/file_filter_holder.h"

class QScrollArea;
class QVBoxLayout;

namespace kelvaro {
class ApiHub;
class AppTextField;
class OptionChip;
}  // namespace kelvaro

namespace kelvaro::filter {

inline const QString kFilterPageTitle = QStringLiteral("انتخاب فیلتر");
inline const QString kClearFiltersText = QStringLiteral("لغو فیلترها");
inline const QString kSaveFiltersText = QStringLiteral("ذخیره فیلترها");
inline const QString kSearchingText = QStringLiteral("در حال جستجو بین فایلها");
inline const QString kSearchFailedText = QStringLiteral("جستجو انجام نشد، دوباره تلاش کنید");

// The date row's input, made on the spot: "date"."register", titled "تاریخ".
db::FormInput registerDateInput();
// The labels card: one option per label (key = its local id, parent key "hashtag_id").
db::FormCard labelsCard(const std::vector<db::Hashtag> &hashtags);
// The inputs of the first card that get a range row: filterable, not a district, not the city.
std::vector<db::FormInput> rangeInputs(const std::vector<db::FormCard> &cards);
// The file list a search opens: the count in its title, the search's conditions.
routes::FileListArgs searchResultArgs(const FileFilterState &state, const std::vector<FilterItem> &conditions,
                                    std::uint64_t count, const QString &assetsFolder);

// A range field's text for a stored bound: thousands grouped for currency, a Jalali date for a
// date input; as stored otherwise.
QString rangeFieldText(const db::FormInput &input, const std::optional<QString> &value);
// The moment a picked day gives a date bound: 00:00:00 of the day for "از", 23:59:59 for "تا".
qint64 dateBoundMillis(qint64 pickedMillis, bool first);

class FileFilterPage : public QWidget {
    Q_OBJECT
public:
    FileFilterPage(ApiHub &hub, sync::LocalStore &local, const QString &query, QWidget *parent = nullptr);
    ~FileFilterPage() override;

    FileFilterHolder *controller() const { return holder_.get(); }
    // The option chips of the last build, in order (the labels card's last).
    const std::vector<QPointer<OptionChip>> &optionChips() const { return chips_; }
    // The range fields of the last build: "از" and "تا" of each row in turn.
    const std::vector<QPointer<AppTextField>> &rangeFields() const { return fields_; }
    // The column counts of the option cards of the last build, in order.
    const std::vector<int> &optionColumns() const { return columns_; }
    QWidget *body() const { return body_; }
    // The waiting dialog while a search runs.
    SearchDialog *waitDialog() const { return wait_; }

    // The save button's work after the dialog is up: hands the conditions back, or counts and
    // opens the list. The opener of the result list is replaceable for tests.
    void runFileSearch();
    // "ذخیره فیلترها": the waiting dialog, then the search 100 ms later.
    void startSearch();
    std::function<bool(QWidget *, const routes::FileListArgs &, std::function<void(std::vector<FilterItem>)>)>
        openResultList;

private:
    void onState();
    void render();
    void showTradeTypePicker();
    void showPropertyTypePicker();
    void closeWaitDialog();
    void openDatePicker(const db::FormInput &input, bool first, AppTextField *field);
    void openDistrictPicker();
    QWidget *rangeRow(const db::FormInput &input, QWidget *parent);
    QWidget *districtCard(QWidget *parent);
    QWidget *optionCard(const db::FormCard &card, QWidget *parent);
    QWidget *colorRow(QWidget *parent);
    QWidget *bar(QWidget *parent);

    std::unique_ptr<FileFilterHolder> holder_;
    QWidget *body_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    QVBoxLayout *column_ = nullptr;
    QPointer<SearchDialog> wait_;
    QPointer<QWidget> picker_;
    bool searching_ = false;
    std::vector<QPointer<OptionChip>> chips_;
    std::vector<QPointer<AppTextField>> fields_;
    std::vector<int> columns_;
};

}  // namespace kelvaro::filter
