#pragma once
// The sheet that picks a file list's order: one field (which fields a list offers depends on its
// trade and property codes) and one direction, answered together by "ذخیره تغییرات".
//
//   showSortSheet(page, SortSheetValues{state.orderField, state.orderType, trade, property},
//                 [holder](QString field, QString type) { holder->add(FileListSortChosen{field, type}); });

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kelvaro {
class SearchDialog;
}

namespace kelvaro::file_list {

inline const QString kSortSheetTitle = QStringLiteral("ترتیب بر اساس");
inline const QString kSortSaveLabel = QStringLiteral("ذخیره تغییرات");
inline constexpr double kSortSheetWidth = 550;

struct SortOption {
    QString label;
    QString key;
    friend bool operator==(const SortOption &, const SortOption &) = default;
};

// What the sheet starts from: the list's order and its codes (an absent code counts as 0).
struct SortSheetValues {
    std::optional<QString> orderField;
    std::optional<QString> orderType;
    std::int64_t tradeType = 0;
    std::int64_t propertyType = 0;
};

// The field rows a list of these codes offers, in order.
std::vector<SortOption> sortFieldOptions(std::int64_t tradeType, std::int64_t propertyType);
// "صعودی" asc, "نزولی" desc.
const std::vector<SortOption> &sortDirectionOptions();

using SortAnswer = std::function<void(const QString &field, const QString &direction)>;

// The sheet's content: the field card, the direction card and the save button. A row marks its
// key when it is the current choice; a tap changes only the sheet's own choice.
class SortSheet : public QWidget {
    Q_OBJECT
public:
    SortSheet(SortSheetValues values, SortAnswer answer, std::function<void()> closeSheet,
              QWidget *parent = nullptr);

    const std::optional<QString> &field() const { return field_; }
    const std::optional<QString> &direction() const { return direction_; }
    const std::vector<SortOption> &fields() const { return fields_; }
    // The row of a field or direction key (the first with that key); none when not offered.
    QWidget *fieldRow(const QString &key) const;
    QWidget *directionRow(const QString &key) const;
    QWidget *saveButton() const { return save_; }

    void chooseField(const QString &key);
    void chooseDirection(const QString &key);
    // Closes the sheet, then answers (the empty text for a choice not made).
    void save();

private:
    void refreshMarks();

    std::optional<QString> field_;
    std::optional<QString> direction_;
    std::vector<SortOption> fields_;
    SortAnswer answer_;
    std::function<void()> closeSheet_;
    std::vector<std::pair<QString, QWidget *>> fieldRows_;
    std::vector<std::pair<QString, QWidget *>> directionRows_;
    QWidget *save_ = nullptr;
};

// Opens the sheet in the search dialog frame (550 wide, no search field). Closing it any other
// way than by saving answers nothing.
SearchDialog *showSortSheet(QWidget *context, SortSheetValues values, SortAnswer answer);

}  // namespace kelvaro::file_list
