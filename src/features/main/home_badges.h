#pragma once
// The desk's small count views: a bubble over a child, a header icon with its count, and the
// old-files reminder that slides in at the left edge.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "common/widgets/icons.h"
#include "common/widgets/small_controls.h"
#include "data/sync/account_scope.h"
#include "features/shared/routes/file_routes.h"

class QVariantAnimation;

namespace kelvaro::main {

// The bubble's text: the count; none when absent or below 1.
std::optional<QString> countBadgeText(std::optional<std::int64_t> count);

class CountBadge : public Tappable {
public:
    CountBadge(QWidget *child, std::optional<std::int64_t> count, std::function<void()> onTap,
               std::optional<QColor> bubble = std::nullopt, std::optional<QColor> text = std::nullopt,
               QWidget *parent = nullptr);
    void setCount(std::optional<std::int64_t> count);
    std::optional<QString> bubbleText() const { return countBadgeText(count_); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *child_;
    std::optional<std::int64_t> count_;
    QColor bubble_;
    QColor text_;
};

// The list of old files the reminder opens: every trade not archived, the account's files,
// registered more than a month before `nowMillis`.
routes::FileListArgs oldFilesArgs(const sync::AccountScope &account, std::int64_t nowMillis,
                                const QString &assetsFolder);
// "99+" from 100 on.
QString oldFilesCountText(std::int64_t count);
// The chip's left edge in each stage.
int oldFilesChipX(int stage);

class OldFilesReminder : public Tappable {
public:
    OldFilesReminder(std::int64_t count, sync::AccountScope account, QWidget *parent = nullptr);
    int stage() const { return stage_; }
    void setStage(int stage);
    // The tap: the old files' list.
    void openOldFiles();

private:
    sync::AccountScope account_;
    int stage_ = 0;
    QVariantAnimation *slide_;
};

}  // namespace kelvaro::main
