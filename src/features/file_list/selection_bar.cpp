#include "features/file_list/selection_bar.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <memory>

#include "common/app_folders.h"
#include "common/navigation.h"
#include "common/pickers/date_picker_sheet.h"
#include "common/widgets/app_sheet.h"
#include "common/widgets/app_text.h"
#include "common/widgets/icons.h"
#include "common/widgets/multi_select_sheet.h"
#include "common/widgets/small_controls.h"
#include "data/sync/account_members.h"
#include "data/sync/file_rules.h"
#include "data/sync/repositories.h"
#include "features/shared/file_card_looks.h"

namespace kelvaro::file_list {

namespace {

AppIcon iconOf(const QString &name, const FileListState &s) {
    if (name == u"restore") return AppIcon::restore;
    if (name == u"die") return AppIcon::deleteForever;
    if (name == u"empty" || name == u"bin") return AppIcon::deleteEmpty;
    if (name == u"pin") return AppIcon::pin;
    if (name == u"archive") return s.tradeType.value_or(0) < 9 ? AppIcon::archive : AppIcon::packageUp;
    if (name == u"send") return AppIcon::send;
    if (name == u"assignTo") return AppIcon::clipboardAccount;
    return AppIcon::none;
}

void confirm(QWidget *context, const QString &title, const QString &message, const QString &animation,
             std::function<void()> onConfirm) {
    AppSheet sheet;
    sheet.title = title;
    sheet.message = message;
    sheet.confirmLabel = kSureConfirm;
    sheet.secondLabel = kSureCancel;
    sheet.animationPath = assetsFolder() + QStringLiteral("/lottie/") + animation;
    sheet.onConfirm = std::move(onConfirm);
    showAppSheet(std::move(sheet), context);
}

}  // namespace

QStringList selectionBarButtons(const FileListState &s) {
    if (!s.account) return {};
    const bool manager = sync::isManagerLevel(*s.account);
    const bool mayDelete =
        manager || (s.account->users != nullptr && sync::hasDeleteRight(*s.account->users, s.account->account));
    QStringList out;
    if (s.status == FileListStatus::binMode) {
        if (mayDelete) out << QStringLiteral("restore");
        // Destroying files for good needs the delete right, like binning them.
        if (mayDelete) out << QStringLiteral("die");
        if (mayDelete) out << QStringLiteral("empty");
        return out;
    }
    const bool live = s.tradeType.value_or(0) <= 8;
    if (mayDelete) out << QStringLiteral("bin");
    out << QStringLiteral("pin");
    if (mayDelete) out << QStringLiteral("archive");
    if (manager && live) out << QStringLiteral("send") << QStringLiteral("assignTo");
    return out;
}

QStringList selectedFileIds(const FileListState &s) {
    QStringList ids;
    for (const db::FileItem &item : s.files)
        if (item.selected) ids << item.file.serverId.value_or(QString());
    return ids;
}

SelectionBar::SelectionBar(SelectionBarHost host, QWidget *parent) : QWidget(parent), host_(std::move(host)) {
    setObjectName(QStringLiteral("selectionBar"));
    setLayoutDirection(Qt::RightToLeft);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(10);
    buttons_ = new QWidget(this);
    auto *buttonRow = new QHBoxLayout(buttons_);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(0);
    row->addWidget(buttons_);
    row->addStretch(1);
    TextOptions countLook;
    countLook.colour = QColor(Qt::white);
    countLook.size = 24;
    count_ = new AppText(QStringLiteral("0"), countLook, this);
    count_->setObjectName(QStringLiteral("selectionCount"));
    row->addWidget(count_);
    close_ = new Tappable(this);
    close_->setObjectName(QStringLiteral("selectionClose"));
    close_->setFixedSize(30, 30);
    close_->setCursor(Qt::PointingHandCursor);
    auto *closeLayout = new QHBoxLayout(close_);
    closeLayout->setContentsMargins(4, 4, 4, 4);
    closeLayout->addWidget(new IconView(AppIcon::close, 22, Qt::white, close_));
    close_->onTap = [this] {
        if (host_.send) host_.send(FileListSelectionToggled{-1});
    };
    row->addWidget(close_);
}

void SelectionBar::showState(const FileListState &state) {
    count_->setFullText(QString::number(state.selectedCount));
    const QStringList names = selectionBarButtons(state);
    if (names == shownNames_ && !byName_.empty()) return;
    shownNames_ = names;
    for (auto &[name, button] : byName_) delete button;
    byName_.clear();
    auto *layout = static_cast<QHBoxLayout *>(buttons_->layout());
    for (const QString &name : names) {
        auto *button = new Tappable(buttons_);
        button->setObjectName(QStringLiteral("selection_") + name);
        button->setProperty("action", name);
        button->setFixedSize(29, 40);
        button->setCursor(Qt::PointingHandCursor);
        auto *inner = new QHBoxLayout(button);
        inner->setContentsMargins(5, 0, 5, 0);
        inner->addWidget(new IconView(iconOf(name, state), 19, Qt::white, button));
        button->onTap = [this, name] { run(name); };
        layout->addWidget(button);
        byName_[name] = button;
    }
}

Tappable *SelectionBar::button(const QString &name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

QString SelectionBar::countText() const {
    return count_->fullText();
}

void SelectionBar::run(const QString &name) {
    if (!host_.send || !host_.state) return;
    const auto send = host_.send;
    const auto state = host_.state;
    auto sendBatch = [send, state](const QString &action, FileActionValue value,
                                   std::optional<std::int64_t> date = std::nullopt) {
        send(FileListBatchActionRequested{selectedFileIds(state()), action, std::move(value), date});
    };
    const FileListState now = state();
    if (name == u"bin") {
        confirm(this, kSureTitle, QStringLiteral("فایل حذف شده به سطل آشغال منتقل خواهد شد!"),
                QStringLiteral("anim_delete.json"), [sendBatch] { sendBatch(QStringLiteral("bin"), true); });
    } else if (name == u"restore") {
        confirm(this, kSureTitle, QStringLiteral("بعد از بازگردانی ،فایل به کلوارو اصلی منتقل می شود!"),
                QStringLiteral("anim_restore.json"), [sendBatch] { sendBatch(QStringLiteral("bin"), false); });
    } else if (name == u"die") {
        confirm(this, kSureTitle, QStringLiteral("بعد از حذف فایل قادر به بازگردانی آن نخواهید بود!"),
                QStringLiteral("anim_delete_forever.json"), [sendBatch] { sendBatch(QStringLiteral("delete"), true); });
    } else if (name == u"empty") {
        confirm(this, kSureTitle,
                QStringLiteral("بعد از خالی کردن سطل آشغال قادر به بازگردانی فایلهای حذف شده نخواهید بود!"),
                QStringLiteral("anim_empty_recyclebin.json"), [send] {
                    send(FileListBatchActionRequested{QStringList(), QStringLiteral("empty"), QString(), std::nullopt});
                });
    } else if (name == u"archive") {
        const std::int64_t a = now.tradeType.value_or(0);
        const bool back = a > 8;
        const QString message = QStringLiteral("آیا میخواهید فایل را به کلوارو") + QLatin1Char(' ') +
                                (back ? QStringLiteral("اصلی") : QStringLiteral("بایگانی")) +
                                QStringLiteral(" منتقل نمایید؟");
        const std::int64_t code = a < 9 ? a + 8 : a - 8;
        QPointer<SelectionBar> self(this);
        confirm(this, back ? QStringLiteral("انتقال به کلوارو اصلی") : kSureTitle, message,
                back ? QStringLiteral("anim_unarchive.json") : QStringLiteral("anim_archive.json"),
                [self, sendBatch, code] {
                    if (!self) return;
                    // Milliseconds, as every stored and sent date.
                    pickers::showDatePickerSheet(self, QStringLiteral("انتخاب تاریخ"), pickers::DatePickerMode::day,
                                                 QDateTime::currentMSecsSinceEpoch(), [sendBatch, code](qint64 day) {
                                                     sendBatch(QStringLiteral("archive"), code, std::int64_t(day));
                                                 });
                });
    } else if (name == u"pin") {
        const QString me = now.account ? now.account->account.serverId.value_or(QString()) : QString();
        bool anyUnpinned = false;
        for (const db::FileItem &item : now.files)
            if (item.selected && !isPinnedByUser(item, me)) anyUnpinned = true;
        sendBatch(QStringLiteral("pin"), anyUnpinned);
    } else if (name == u"send") {
        const QStringList ids = selectedFileIds(now);
        PageCallbacks callbacks;
        callbacks.onResult = [send, ids](const QVariant &result) {
            if (result.typeId() == QMetaType::QStringList)
                send(FileListSentToColleagues{ids, result.toStringList()});
        };
        callbacks.onClosed = [send] { send(FileListSelectionToggled{-1}); };
        openPage(this, QStringLiteral("friend"), {}, std::move(callbacks));
    } else if (name == u"assignTo") {
        if (host_.local == nullptr) return;
        const QStringList ids = selectedFileIds(now);
        auto options = std::make_shared<SelectOptions>();
        SelectOption manager;
        manager.title = QStringLiteral("مدیر");
        manager.payload = QString();
        options->push_back(manager);
        for (const db::User &agent : sync::getUsers(*host_.local)) {
            SelectOption o;
            o.title = agent.fullName.value_or(QString());
            o.payload = agent.serverId.value_or(QString());
            options->push_back(std::move(o));
        }
        MultiSelectSheet sheet;
        sheet.options = options;
        sheet.title = QStringLiteral("اختصاص به :");
        sheet.icon = AppIcon::clipboardAccount;
        sheet.singleChoice = true;
        sheet.onSubmit = [send, ids, options] {
            for (const SelectOption &o : *options) {
                if (!o.selected) continue;
                send(FileListBatchActionRequested{ids, QStringLiteral("assignTo"), o.payload.toString(), std::nullopt});
                return;
            }
        };
        showMultiSelectSheet(std::move(sheet), this);
    }
}

}  // namespace kelvaro::file_list
