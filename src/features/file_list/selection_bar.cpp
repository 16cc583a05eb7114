#include "features/file_list/selection_bar.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <memory>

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
#include "features/shared/file_actions.h"
#include "features/shared/file_card_looks.h"

namespace kelvaro::file_list {

namespace {

AppIcon iconOf(const QString &name, const FileListState &s) {
    const file_actions::FileActionRow *offered = file_actions::fileActionOfBarName(name);
    if (offered == nullptr) return AppIcon::none;
    return file_actions::fileActionBarIcon(offered->key, s.tradeType.value_or(0) >= 9);
}

QString barName(file_actions::FileActionKey key) {
    return file_actions::fileAction(key).barName;
}

}  // namespace

QStringList selectionBarButtons(const FileListState &s) {
    using file_actions::FileActionKey;
    if (!s.account) return {};
    const bool manager = sync::isManagerLevel(*s.account);
    const bool mayDelete =
        manager || (s.account->users != nullptr && sync::hasDeleteRight(*s.account->users, s.account->account));
    QStringList out;
    if (s.status == FileListStatus::binMode) {
        if (mayDelete) out << barName(FileActionKey::restore);
        // Destroying files for good needs the delete right, like binning them.
        if (mayDelete) out << barName(FileActionKey::deleteForever);
        if (mayDelete) out << barName(FileActionKey::emptyBin);
        return out;
    }
    const bool live = s.tradeType.value_or(0) <= 8;
    if (mayDelete) out << barName(FileActionKey::bin);
    out << barName(FileActionKey::pin);
    if (mayDelete) out << barName(FileActionKey::archive);
    if (manager && live) out << barName(FileActionKey::send) << barName(FileActionKey::assignTo);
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
    const file_actions::FileActionRow *offered = file_actions::fileActionOfBarName(name);
    if (offered == nullptr || !host_.send || !host_.state) return;
    using file_actions::FileActionKey;
    const auto send = host_.send;
    const auto state = host_.state;
    const FileActionKey action = offered->key;
    // The batch of the action over the files selected when it sends, its value given or fixed.
    auto sendBatch = [send, state, action](sync::FileRequestValue value = {},
                                           std::optional<std::int64_t> date = std::nullopt) {
        if (std::holds_alternative<std::monostate>(value)) value = file_actions::fileAction(action).batchValue;
        send(FileListBatchActionRequested{selectedFileIds(state()), file_actions::fileActionWord(action),
                                          std::move(value), date});
    };
    const FileListState now = state();
    switch (action) {
    case FileActionKey::bin:
    case FileActionKey::restore:
    case FileActionKey::deleteForever:
        file_actions::askThen(this, action, false, [sendBatch] { sendBatch(); });
        break;
    case FileActionKey::emptyBin:
        // The whole bin of the list, whatever is selected.
        file_actions::askThen(this, action, false, [send, action] {
            send(FileListBatchActionRequested{QStringList(), file_actions::fileActionWord(action),
                                              file_actions::fileAction(action).batchValue, std::nullopt});
        });
        break;
    case FileActionKey::archive: {
        const std::int64_t a = now.tradeType.value_or(0);
        const std::int64_t code = file_actions::archiveTradeTarget(a);
        // Milliseconds, as every stored and sent date.
        file_actions::askArchiveDay(this, a, QDateTime::currentMSecsSinceEpoch(),
                                    [sendBatch, code](qint64 day) { sendBatch(code, std::int64_t(day)); });
        break;
    }
    case FileActionKey::pin: {
        const QString me = now.account ? now.account->account.serverId.value_or(QString()) : QString();
        bool anyUnpinned = false;
        for (const db::FileItem &item : now.files)
            if (item.selected && !file_views::isPinnedByUser(item, me)) anyUnpinned = true;
        sendBatch(anyUnpinned);
        break;
    }
    case FileActionKey::send: {
        const QStringList ids = selectedFileIds(now);
        PageCallbacks callbacks;
        callbacks.onResult = [send, ids](const QVariant &result) {
            if (result.typeId() == QMetaType::QStringList)
                send(FileListSentToColleagues{ids, result.toStringList()});
        };
        callbacks.onClosed = [send] { send(FileListSelectionToggled{-1}); };
        openPage(this, QStringLiteral("friend"), {}, std::move(callbacks));
        break;
    }
    case FileActionKey::assignTo: {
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
        sheet.title = offered->look.label;
        sheet.icon = offered->look.icon;
        sheet.singleChoice = true;
        sheet.onSubmit = [send, ids, options, action] {
            for (const SelectOption &o : *options) {
                if (!o.selected) continue;
                send(FileListBatchActionRequested{ids, file_actions::fileActionWord(action), o.payload.toString(),
                                                  std::nullopt});
                return;
            }
        };
        showMultiSelectSheet(std::move(sheet), this);
        break;
    }
    default:
        break;  // not on the bar
    }
}

}  // namespace kelvaro::file_list
