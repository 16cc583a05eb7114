#pragma once
// `YearGrid`: the year view of the date picker, three years a row, rows 52 high.

#include <QAbstractButton>
#include <QWidget>
#include <vector>

#include "common/jalali.h"

class QScrollArea;

namespace kelvaro::pickers {

enum class YearLook { selected, disabled, current, normal };

class YearItem : public QAbstractButton {
    Q_OBJECT
public:
    YearItem(int year, YearLook look, QWidget *parent);
    int year() const { return year_; }
    YearLook look() const { return look_; }
    void setLook(YearLook look);
    QSize sizeHint() const override { return {72, 36}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int year_;
    YearLook look_;
};

class YearGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 52;
    static constexpr int kColumns = 3;
    static constexpr int kMinItems = 18;
    static constexpr int kSideMargin = 16;

    YearGrid(const JalaliDate &today, const JalaliDate &firstDate, const JalaliDate &lastDate,
             const JalaliDate &initialDate, const JalaliDate &selectedDate, bool titleShown,
             QWidget *parent = nullptr);

    int yearCount() const { return lastYear_ - firstYear_ + 1; }
    int itemCount() const { return int(items_.size()); }
    YearItem *item(int index) const { return items_.at(index); }
    // The item showing the year, or nullptr when the grid has no place for it.
    YearItem *itemForYear(int year) const;
    // The offset the grid starts scrolled to, before it is limited to what can scroll.
    int startOffset() const { return startOffset_; }
    QScrollArea *scrollArea() const { return scroll_; }
    // A new selection from the picker; the scroll position stays where the user left it.
    void setSelection(const JalaliDate &initialDate, const JalaliDate &selectedDate);

signals:
    void yearChosen(const kelvaro::JalaliDate &date);

protected:
    void showEvent(QShowEvent *event) override;

private:
    YearLook lookFor(int year) const;

    int firstYear_;
    int lastYear_;
    int todayYear_;
    JalaliDate initial_;
    JalaliDate selected_;
    int startOffset_ = 0;
    bool scrolled_ = false;
    QScrollArea *scroll_ = nullptr;
    std::vector<YearItem *> items_;
};

}  // namespace kelvaro::pickers
