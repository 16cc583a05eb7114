/*
 * Shows the cabinets of the local store side by side in a scroll area, each as a card with an
 * opening button, an editing button and its binder grid, followed by a button for a new cabinet.
 * The content is not updated piece by piece: build() reads the store, makes a whole new row of
 * cards and swaps it for the old one. Buttons lead to other pages, and the editor's return runs
 * build() again, so the store stays the single source of what is shown.
 */
#include "app/stand_in_desk.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/app_services.h"
#include "app/feature_pages.h"
#include "app/root_view.h"
#include "common/navigation.h"
#include "common/widgets/app_text.h"
#include "common/widgets/cabinet_pictures.h"
#include "common/widgets/palette.h"
#include "common/widgets/small_controls.h"
#include "data/sync/home_records.h"
#include "data/sync/query/binder_pages.h"
#include "features/shared/binders/cabinet_binder_grid.h"

namespace kelvaro::app {

namespace {

// Keeps no copy of the cabinets between builds; its state is the services and the scroll area that
// holds the current row.
class StandInDesk : public QWidget {
public:
    explicit StandInDesk(AppServices &services) : services_(services) {
        setObjectName(QStringLiteral("standInDesk"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        scroll_ = new QScrollArea(this);
        scroll_->setWidgetResizable(true);
        scroll_->setFrameShape(QFrame::NoFrame);
        column->addWidget(scroll_);
        // Needs scroll_ in place, since build() ends by handing its row to it.
        build();
        if (RootView *root = rootViewOf(this))
            connect(&root->refreshNotifier(), &AppRefreshNotifier::refreshed, this, [this] { build(); });
    }

private:
    // The new row is completed off screen and swapped in last, so the old one stays visible until
    // then.
    void build() {
        auto *cards = new QWidget;
        auto *row = new QHBoxLayout(cards);
        row->setContentsMargins(20, 20, 20, 20);
        row->setSpacing(20);
        std::vector<sync::ShelfNode> tree;
        try {
            // A failed read is logged and leaves the tree empty, so the desk still appears, with
            // its add button and the empty message.
            tree = sync::buildShelfTree(services_.localStore);
        } catch (const std::exception &e) {
            qWarning().noquote() << "cabinets not read:" << e.what();
        }
        AppServices *app = &services_;
        const sync::AccountScope account = sync::currentAccountScope(services_.localStore);
        for (const sync::ShelfNode &node : tree) {
            auto *card = new QWidget(cards);
            card->setObjectName(QStringLiteral("standInCabinet"));
            card->setAttribute(Qt::WA_StyledBackground);
            // The selector by object name keeps the colour and the rounded corners on the card,
            // away from the buttons and the grid inside it. An absent type takes the colour of
            // type 0.
            card->setStyleSheet(QStringLiteral("#standInCabinet { background: %1; border-radius: 12px; }")
                                    .arg(cssColor(cabinetBodyColour(int(node.shelf.type.value_or(0))))));
            card->setFixedSize(330, 560);
            auto *inside = new QVBoxLayout(card);
            inside->setContentsMargins(8, 8, 8, 8);
            AppButtonOptions open;
            // A shelf titled "7" gives "کمد 7"; without a title only the word and its space
            // remain.
            open.text = QStringLiteral("کمد") + QLatin1Char(' ') + node.shelf.title.value_or(QString());
            open.height = 44;
            open.colour = cabinetBannerColour(int(node.shelf.bannerColor.value_or(0)));
            // Copied out of the node because the tree is local to build() while the tap handler
            // lives as long as the button.
            const db::Id id = node.shelf.id;
            const QString title = open.text;
            // Weak, so the handler does not hold a bare pointer to a card that a later build
            // replaces.
            QPointer<QWidget> self(card);
            open.onTap = [self, id, title] {
                openDesktopPage(self,
                                DesktopPageRequest{title,
                                                   QStringLiteral("kelvaro"),
                                                   QStringLiteral("icon"),
                                                   QStringLiteral("wardrobe"),
                                                   {{QStringLiteral("shelves_id"), QString::number(id)}}});
            };
            inside->addWidget(new AppButton(open, card));
            AppButtonOptions edit;
            edit.text = QStringLiteral("ویرایش کمد");
            edit.height = 36;
            // False because this cabinet exists already; its id tells the editor which one to
            // load. The add button below passes no id instead.
            const sync::FirstCabinetQuery query{false, id};
            // The bare `this` holds because the button sits inside the desk's own widget tree and
            // goes with it.
            edit.onTap = [this, query] { openEditor(query); };
            inside->addWidget(new AppButton(edit, card));
            // Made anew for each card, since the grid takes its services over by move.
            binders::BindersServices s = binders::bindersServices(
                services_.localStore, services_.hub, services_.socketHolder.emitter(),
                [app](const db::Settings &r) { publishSettings(*app, r); });
            auto *grid = new binders::CabinetBinderGrid(std::move(s), &account, node.shelf, node.items, false,
                                                        card, card);
            // The stretch gives the grid what the two buttons leave of the card's fixed height of
            // 560.
            inside->addWidget(grid, 1);
            row->addWidget(card);
        }
        AppButtonOptions add;
        add.text = QStringLiteral("کمد جدید");
        add.width = 160;
        add.height = 44;
        // Without a cabinet this is the account's first one, which the editor insists on.
        const bool first = tree.empty();
        // `first` is copied as it was at this build; the rebuild after the editor's return works
        // it out again.
        add.onTap = [this, first] { openEditor(sync::FirstCabinetQuery{first, std::nullopt}); };
        row->addWidget(new AppButton(add, cards), 0, Qt::AlignTop);
        if (tree.empty()) {
            TextOptions t;
            t.size = 18;
            row->addWidget(new AppText(QStringLiteral("کمدی برای نمایش نیست"), t, cards));
        }
        row->addStretch(1);
        // Taken out first because setWidget() deletes the widget it replaces at once;
        // deleteLater() lets code of the old row that is still on the call stack finish.
        QWidget *old = scroll_->takeWidget();
        scroll_->setWidget(cards);
        if (old) old->deleteLater();
    }

    // The editor in this page's navigator; the saved cabinet comes back as its result.
    void openEditor(const sync::FirstCabinetQuery &query) {
        // The desk may be gone by the time the editor returns, so the callback checks a weak
        // pointer before building.
        QPointer<StandInDesk> self(this);
        openPage(this, QStringLiteral("shelves"), {{QStringLiteral("query"), query.toText()}},
                 PageCallbacks{[self](const QVariant &) {
                                   // The returned value is ignored: the store is read again in
                                   // full, which also covers a changed title or colour.
                                   if (self) self->build();
                               },
                               {}});
    }

    // Held by reference and used by later builds and taps, so the services must outlive the desk.
    AppServices &services_;
    // Owned by the desk as its child widget; it owns the current row in turn.
    QScrollArea *scroll_;
};

}  // namespace

QWidget *makeStandInDesk(AppServices &services) {
    return new StandInDesk(services);
}

}  // namespace kelvaro::app
