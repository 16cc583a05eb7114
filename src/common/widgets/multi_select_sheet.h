#pragma once
// The one multi-select sheet: a title with an icon, a tick per option (a search field over
// them when there are more than seven), and the confirm button "ثبت". Options carry plain
// values, so the access sheets of cabinets and binders and the later access steps share it.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

#include "common/widgets/icons.h"

class QLineEdit;

namespace kelvaro {

class SheetRoute;

struct SelectOption {
    QString title;
    QString value;
    bool selected = false;
    bool initiallySelected = false;
};

// More than this many options bring the search field.
inline constexpr int kMultiSelectSearchThreshold = 7;
inline constexpr double kMultiSelectWidth = 550;

// The values that lost their tick and those that gained one, each in option order.
struct SelectChanges {
    QStringList removed;
    QStringList added;
};
SelectChanges selectionChanges(const std::vector<SelectOption> &options);

class MultiSelectList : public QWidget {
    Q_OBJECT
public:
    MultiSelectList(QString title, AppIcon icon, std::vector<SelectOption> options,
                    std::function<void()> onConfirm, QWidget *parent = nullptr);

    std::vector<SelectOption> &options() { return options_; }
    QLineEdit *searchField() const { return search_; }
    // Ticks or unticks the option at an index (as a tap on its row does).
    void setSelected(int index, bool selected);
    void confirm();
    void setOnConfirm(std::function<void()> onConfirm) { onConfirm_ = std::move(onConfirm); }
    // The rows the search text leaves visible.
    int visibleRows() const;

private:
    void filter(const QString &text);

    std::vector<SelectOption> options_;
    std::function<void()> onConfirm_;
    QLineEdit *search_ = nullptr;
    std::vector<QWidget *> rows_;
    std::vector<QWidget *> boxes_;
};

struct MultiSelectSheet {
    QString title;
    AppIcon icon = AppIcon::none;
    std::vector<SelectOption> options;
    // The two optional switches of the sheet; the screens here leave both off.
    bool switchA = false;
    bool switchB = false;
    // Runs after the sheet has closed, with the options as they were confirmed.
    std::function<void(const std::vector<SelectOption> &)> onConfirm;
};

SheetRoute *showMultiSelectSheet(MultiSelectSheet sheet, QWidget *context);

}  // namespace kelvaro
