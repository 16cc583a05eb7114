/*
 * Shows sheets that rise from the bottom edge, and builds the app's standard sheet and message
 * menu on them. pushSheetRoute finds a host, creates the route, lets the builder fill it and then
 * opens it; showAppSheet supplies a builder that makes the title, message and button row.
 * panelRect is the one source of the panel's geometry, used both for the resting place and for the
 * transition. In the message menu, deleting passes through a confirmation sheet, while editing
 * runs its callback directly.
 */
#include "common/widgets/app_sheet.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

#include "common/widgets/app_text.h"
#include "common/widgets/chrome.h"
#include "common/widgets/lottie_view.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"

namespace kelvaro {

SheetRoute::SheetRoute(QColor background, SheetRouteOptions options, QWidget *host)
    : ModalRoute(host, 250, 200), background_(std::move(background)), options_(options) {
    setBarrierColour(options_.barrierColour.value_or(kit_colors::sheetBarrier));
    setBarrierDismissible(options_.dismissible);
    QWidget *p = panel();
    p->setAttribute(Qt::WA_StyledBackground);
    p->setObjectName(QStringLiteral("sheetPanel"));
    // The id selector limits the background and the rounded corners to the panel; without it the
    // rule would spread to the widgets inside.
    p->setStyleSheet(QStringLiteral("#sheetPanel { background: %1; border-top-left-radius: %2px; "
                                    "border-top-right-radius: %2px; }")
                         .arg(cssColor(background_))
                         .arg(options_.topRadius));
    auto *l = new QVBoxLayout(p);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
}

// The layout takes the content over as a child of the panel. Call this once per route: another
// call would add a further widget below the first, while content_ would point only to the newer
// one. Null content leaves the panel empty.
void SheetRoute::setContent(QWidget *content) {
    content_ = content;
    if (content) {
        panel()->layout()->addWidget(content);
        // Measured with its style sheets and fonts applied, and again whenever it changes size
        // (a tab of the contacts sheet, a font that arrives late): the sheet is as tall as its
        // content and nothing of it is cut off at the foot.
        content->ensurePolished();
        panel()->installEventFilter(this);
    }
    relayout();
}

// Keeps the panel as tall as its content: when something inside changes its size needs, Qt posts a
// LayoutRequest to the panel and the rectangle is worked out again. A closing sheet keeps its
// geometry. The event is only observed here, so it still goes on to ModalRoute.
bool SheetRoute::eventFilter(QObject *watched, QEvent *event) {
    if (watched == panel() && event->type() == QEvent::LayoutRequest && !isClosing()) {
        const QRect wanted = panelRect();
        if (wanted != panel()->geometry()) panel()->setGeometry(wanted);
    }
    return ModalRoute::eventFilter(watched, event);
}

// Centres the panel horizontally and rests it on the host's bottom edge. In a host of 1000 by 800,
// with a maximum width of 600 and content 300 high, the result starts at (200, 500) and measures
// 600 by 300. The width has to be settled first, since wrapped text gets its height from it.
QRect SheetRoute::panelRect() const {
    const int hostW = width();
    const int hostH = height();
    const int w = options_.maxWidth ? std::min(hostW, int(*options_.maxWidth)) : hostW;
    QLayout *l = panel()->layout();
    int h = l ? l->totalHeightForWidth(w) : 0;
    // A layout whose height does not depend on its width answers -1, so its size hint is used
    // instead.
    if (h < 0 && l) {
        h = l->totalSizeHint().height();
    }
    // Never shorter than what the content cannot do without (a fixed tab bar at its foot).
    if (l) {
        h = std::max(h, l->totalMinimumSize().height());
    }
    // Content taller than the host is held to the host's height. The inner maximum keeps the upper
    // bound from falling below 0, which std::clamp does not allow.
    h = std::clamp(h, 0, std::max(0, hostH));
    return QRect((hostW - w) / 2, hostH - h, w, h);
}

void SheetRoute::paintTransition(QPainter &painter, const QPixmap &snapshot, double progress) {
    // Rises from the bottom edge.
    const QRect r = panelRect();
    // At progress 0 the snapshot lies just below the host, at 1 in its resting place. With a
    // height of 800 and a panel of 300, progress 0.5 draws it at 650. The clamp stops a value
    // above 1 from lifting the sheet off the edge.
    const double y = height() - r.height() * std::clamp(progress, 0.0, 1.0);
    painter.drawPixmap(QPointF(r.x(), y), snapshot);
}

// Returns null when no host is found, and the builder is then not called. The builder runs once,
// before this function returns, and receives the route so that its widgets can close it. The
// content is set before open(), so the sheet's height is known when it starts to rise.
SheetRoute *pushSheetRoute(const QColor &background, const std::function<QWidget *(SheetRoute *)> &builder,
                           QWidget *context, SheetRouteOptions options) {
    // The nearest navigator: the desktop pane hosting the page, else the window.
    QWidget *host = panelScopeOf(context);
    if (!host) {
        host = routeHostOf(context);
    }
    if (!host) {
        return nullptr;
    }
    auto *route = new SheetRoute(background, options, host);
    route->setContent(builder ? builder(route) : nullptr);
    route->open();
    return route;
}

namespace {

// One wide button of the sheet: a raised card with the icon and the label.
class SheetButton : public Tappable {
public:
    SheetButton(AppIcon icon, QColor iconColour, QString label)
        : icon_(icon), iconColour_(std::move(iconColour)), label_(std::move(label)) {
        setObjectName(QStringLiteral("sheetButton"));
        setAccessibleName(label_);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setMinimumWidth(0);
        // The theme colours are read while painting, so a repaint is all a theme change needs.
        followTheme(this, [this] { update(); });
    }
    QString label() const { return label_; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The inset leaves room around the card for the shadow, which is drawn first and slightly
        // lower so that the card covers the rest of it.
        const QRectF card = QRectF(rect()).adjusted(4, 4, -4, -4);
        QPainterPath path;
        path.addRoundedRect(card, 22.5, 22.5);
        p.fillPath(path.translated(0, 1.2), kit_colors::shadow);
        p.fillPath(path, AppColors::surface);
        const QRectF inner = card.adjusted(10, 10, -10, -10);
        // The icon sits at the right, where a right-to-left line begins, and the label gets what
        // remains. A button 160 wide and 60 high has its icon from x = 124 to 146 and its text
        // from 14 to 114, a gap of 10 between them.
        const QRectF icon(inner.right() - 22, inner.center().y() - 11, 22, 22);
        paintIcon(p, icon, icon_, iconColour_);
        const QRectF text(inner.left(), inner.top(), icon.left() - 10 - inner.left(), inner.height());
        p.setPen(AppColors::accentText);
        p.setFont(appFont(defaultTextSize));
        QTextOption option(Qt::AlignCenter);
        option.setTextDirection(Qt::RightToLeft);
        option.setWrapMode(QTextOption::NoWrap);
        // The label stays on one line, so one that is too long is shortened with an ellipsis
        // instead of running into the icon.
        p.drawText(text, QFontMetrics(p.font()).elidedText(label_, Qt::ElideRight, int(text.width())),
                   option);
    }

private:
    AppIcon icon_;
    QColor iconColour_;
    QString label_;
};

}  // namespace

SheetRoute *showAppSheet(AppSheet sheet, QWidget *context) {
    SheetRouteOptions options;
    options.topRadius = 30;
    options.maxWidth = kSheetMaxWidth;
    options.dismissible = sheet.dismissible;
    options.flagB = true;
    // The builder is kept in a std::function, which may be copied; through the shared pointer all
    // copies read the same sheet.
    auto shared = std::make_shared<AppSheet>(std::move(sheet));
    return pushSheetRoute(
        AppColors::sheetBackground,
        [shared](SheetRoute *route) -> QWidget * {
            auto *content = new QWidget;
            content->setLayoutDirection(Qt::RightToLeft);
            auto *col = new QVBoxLayout(content);
            col->setContentsMargins(0, 0, 0, 0);
            col->setSpacing(0);
            if (shared->animationPath) {
                col->addSpacing(5);
                auto *anim = new LottieView(*shared->animationPath);
                anim->setObjectName(QStringLiteral("sheetAnimation"));
                anim->setFixedHeight(280);
                col->addWidget(anim);
                col->addSpacing(15);
            } else {
                col->addSpacing(30);
            }
            TextOptions title;
            title.size = 22;
            title.colour = AppColors::accentText;
            title.alignment = Qt::AlignCenter;
            col->addWidget(new AppText(shared->title, title));
            col->addSpacing(15);
            auto *message = appTextVariant(AppColors::secondaryText, shared->message, [] {
                TextOptions t;
                t.size = 18;
                return t;
            }());
            col->addWidget(wrapWithInsets(message, QMargins(8, 0, 8, 0)));
            col->addSpacing(20);
            auto *row = new QWidget;
            row->setObjectName(QStringLiteral("sheetButtons"));
            row->setFixedHeight(60);
            auto *buttons = new QHBoxLayout(row);
            buttons->setContentsMargins(0, 0, 0, 0);
            buttons->setSpacing(0);
            // This helper captures by reference because it is used only while the builder runs.
            // The tap handler outlives the builder, so it holds its own copies of the route
            // pointer and the action.
            auto add = [&](AppIcon icon, const QColor &colour, const QString &label,
                           std::function<void()> action) {
                auto *button = new SheetButton(icon, colour, label);
                button->onTap = [route, action] {
                    // Closing comes first, so the route pointer is not used again after the
                    // action, which may do anything, including opening another sheet. A button
                    // without an action just closes.
                    route->close();
                    if (action) {
                        action();
                    }
                };
                buttons->addWidget(button, 1);
            };
            // The confirm button is present in every sheet and is added first, which puts it at
            // the right end of the right-to-left row. All buttons have the same stretch and share
            // the width.
            add(shared->confirmIcon, shared->confirmColour.value_or(kit_colors::green), shared->confirmLabel, shared->onConfirm);
            if (shared->showSecond) {
                add(shared->secondIcon, kit_colors::red, shared->secondLabel, shared->onSecond);
            }
            if (shared->showThird) {
                add(shared->thirdIcon, kit_colors::blue, shared->thirdLabel, shared->onThird);
            }
            col->addWidget(row);
            col->addSpacing(isDesktop ? 40 : 10);
            return content;
        },
        context, options);
}

// Lists the buttons in the order they were added: confirm, then second, then third. A hidden
// button leaves no gap, so index 1 is the third button when the second is not shown. A null route,
// or content without a button row, gives an empty list.
QList<QWidget *> appSheetButtons(SheetRoute *route) {
    QList<QWidget *> out;
    if (!route || !route->content()) {
        return out;
    }
    if (auto *row = route->content()->findChild<QWidget *>(QStringLiteral("sheetButtons"))) {
        for (QObject *child : row->children()) {
            // The row's layout is among its children too; the cast leaves it out.
            if (auto *w = qobject_cast<QWidget *>(child)) {
                out.append(w);
            }
        }
    }
    return out;
}

bool canManageChannel(const std::optional<QStringList> &managerIds,
                      const std::optional<QString> &currentUserId) {
    if (!managerIds) {
        return false;
    }
    return managerIds->contains(currentUserId.value_or(QString()));
}

// onDelete runs only from the confirm button; no action is set here for the second one.
SheetRoute *showDeleteMessageConfirm(QWidget *context, std::function<void()> onDelete,
                                     const QString &assetsFolder) {
    AppSheet sheet;
    sheet.title = kSureTitle;
    sheet.message = kDeleteMessageText;
    sheet.confirmLabel = kSureConfirm;
    sheet.confirmIcon = AppIcon::checkCircle;
    sheet.secondLabel = kSureCancel;
    sheet.secondIcon = AppIcon::closeCircle;
    sheet.thirdLabel = QString();
    sheet.dismissible = true;
    sheet.animationPath = assetsFolder + QStringLiteral("/lottie/anim_delete.json");
    sheet.onConfirm = std::move(onDelete);
    return showAppSheet(std::move(sheet), context);
}

// Returns null and shows nothing when the user may not manage the messages.
SearchDialog *showEditDeleteMenu(QWidget *context, bool canManage, std::function<void()> onEdit,
                                 std::function<void()> onDelete, const QString &assetsFolder) {
    if (!canManage) {
        return nullptr;
    }
    SearchableDropdown menu;
    menu.withHeader = false;
    MenuEntry remove;
    remove.label = QStringLiteral("حذف");
    // These index values, not the places in the list, are what onSelected tests, so both must
    // change together.
    remove.index = 1;
    remove.icon = AppIcon::deleteEmpty;
    MenuEntry edit;
    edit.label = QStringLiteral("ویرایش");
    edit.index = 2;
    edit.icon = AppIcon::pencil;
    menu.entries = {remove, edit};
    // The host is looked up now and held weakly: if it is destroyed before a choice is made, the
    // pointer turns null and the confirmation is skipped.
    QPointer<QWidget> host = routeHostOf(context);
    menu.onSelected = [host, onEdit, onDelete, assetsFolder](int index) {
        if (index == 1) {
            if (host) {
                showDeleteMessageConfirm(host, onDelete, assetsFolder);
            }
        } else if (index == 2 && onEdit) {
            onEdit();
        }
    };
    return buildSearchableDropdown(std::move(menu), context);
}

}  // namespace kelvaro
