#include "features/device_list/device_list_page.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/app_folders.h"
#include "common/jalali.h"
#include "common/navigation.h"
#include "common/widgets/app_sheet.h"
#include "common/widgets/app_text.h"
#include "common/widgets/chrome.h"
#include "common/widgets/icons.h"
#include "common/widgets/layout_clearing.h"
#include "common/widgets/palette.h"
#include "common/widgets/titled_page.h"

namespace kelvaro::device_list {

namespace {

// The platform badge: a 35-wide circle with a white glyph.
class PlatformBadgeView : public QWidget {
public:
    PlatformBadgeView(PlatformBadge badge, QWidget *parent) : QWidget(parent), badge_(std::move(badge)) {
        setFixedSize(35, 35);
        setObjectName(QStringLiteral("badge_") + badge_.icon);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(badge_.colour);
        p.drawEllipse(rect());
        const QPointF c(17.5, 17.5);
        p.setBrush(Qt::white);
        if (badge_.icon == QLatin1String("laptop")) {
            p.drawRoundedRect(QRectF(c.x() - 8, c.y() - 7, 16, 11), 1.5, 1.5);
            p.setBrush(badge_.colour);
            p.drawRect(QRectF(c.x() - 6, c.y() - 5, 12, 7));
            p.setBrush(Qt::white);
            p.drawRoundedRect(QRectF(c.x() - 10, c.y() + 5, 20, 2.5), 1, 1);
        } else if (badge_.icon == QLatin1String("android")) {
            QPainterPath head;
            head.moveTo(c.x() - 8, c.y() + 1);
            head.arcTo(QRectF(c.x() - 8, c.y() - 7, 16, 16), 180, -180);
            head.closeSubpath();
            p.drawPath(head);
            p.drawRoundedRect(QRectF(c.x() - 8, c.y() + 2.5, 16, 7), 1.5, 1.5);
            p.setPen(QPen(Qt::white, 1.4));
            p.drawLine(QPointF(c.x() - 5, c.y() - 9), QPointF(c.x() - 3.5, c.y() - 6));
            p.drawLine(QPointF(c.x() + 5, c.y() - 9), QPointF(c.x() + 3.5, c.y() - 6));
            p.setPen(Qt::NoPen);
            p.setBrush(badge_.colour);
            p.drawEllipse(QPointF(c.x() - 3.5, c.y() - 2), 1.2, 1.2);
            p.drawEllipse(QPointF(c.x() + 3.5, c.y() - 2), 1.2, 1.2);
        } else if (badge_.icon == QLatin1String("appleIos")) {
            p.drawEllipse(QRectF(c.x() - 7.5, c.y() - 5, 15, 14));
            p.setBrush(badge_.colour);
            p.drawEllipse(QRectF(c.x() + 4, c.y() - 2, 6, 6));
            p.setBrush(Qt::white);
            p.drawEllipse(QRectF(c.x() - 0.5, c.y() - 10, 4, 6));
        } else {
            paintIcon(p, QRectF(c.x() - 10, c.y() - 10, 20, 20), AppIcon::account, Qt::white);
        }
    }

private:
    PlatformBadge badge_;
};

}  // namespace

QString deviceListTitle(const DeviceListState &state) {
    const QString prefix = QStringLiteral("دستگاه های ");
    if (state.mine) return prefix + QStringLiteral("من");
    return prefix + (state.owner ? state.owner->fullName.value_or(QString()) : QString());
}

PlatformBadge platformBadgeOf(const std::optional<std::int64_t> &platform) {
    switch (platform.value_or(0)) {
        case 64:
            return {QStringLiteral("laptop"), QColor(0x1E, 0x88, 0xE5)};
        case 128:
            return {QStringLiteral("android"), QColor(0x43, 0xA0, 0x47)};
        case 256:
            return {QStringLiteral("appleIos"), QColor(Qt::black)};
        default:
            return {QStringLiteral("account"), QColor(0x1E, 0x88, 0xE5)};
    }
}

DeviceCard::DeviceCard(const DeviceSession &device, int index, QWidget *parent)
    : QWidget(parent), index_(index) {
    setObjectName(QStringLiteral("deviceCard"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(15, 10, 15, 10);
    row->setSpacing(0);
    row->addWidget(new PlatformBadgeView(platformBadgeOf(device.platform), this), 0, Qt::AlignTop);
    row->addSpacing(10);
    auto *column = new QVBoxLayout;
    column->setSpacing(10);
    TextOptions app;
    app.size = 20;
    app.bold = true;
    app.fontFamily = QStringLiteral("lato");
    app.maxLines = 2;
    app.ellipsis = true;
    app.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    column->addWidget(new AppText(device.app.value_or(QString()), app, this));
    TextOptions model;
    model.size = 16;
    model.fontFamily = QStringLiteral("lato");
    model.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    column->addWidget(new AppText(device.model.value_or(QString()), model, this));
    TextOptions ip = model;
    ip.colour = AppColors::secondaryText;
    column->addWidget(new AppText(device.ip.value_or(QString()), ip, this));
    row->addLayout(column, 1);
    TextOptions date;
    date.size = 12;
    date.colour = AppColors::secondaryText;
    date.maxLines = 2;
    const std::optional<qint64> seen =
        device.last_seen ? std::optional<qint64>(*device.last_seen * 1000) : std::optional<qint64>();
    row->addWidget(new AppText(jalaliDateText(seen), date, this), 0, Qt::AlignBottom);
}

void DeviceCard::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(2, 1, -2, -3);
    QPainterPath shadow;
    shadow.addRoundedRect(r.translated(0, 2), 10, 10);
    p.fillPath(shadow, QColor(0, 0, 0, 25));
    QPainterPath card;
    card.addRoundedRect(r, 10, 10);
    p.fillPath(card, AppColors::surface);
}

void DeviceCard::contextMenuEvent(QContextMenuEvent *event) {
    event->accept();
    emit logoutRequested(index_);
}

void DeviceCard::mouseDoubleClickEvent(QMouseEvent *) {
    emit logoutRequested(index_);
}

DeviceListPage::DeviceListPage(std::unique_ptr<DeviceListHolder> holder, QString query, QWidget *parent)
    : QWidget(parent), holder_(std::move(holder)) {
    setObjectName(QStringLiteral("deviceListPage"));
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    list_ = new QWidget;
    list_->setLayoutDirection(Qt::LeftToRight);
    listLayout_ = new QVBoxLayout(list_);
    listLayout_->setSpacing(3);
    listLayout_->setContentsMargins(0, 10, 0, 10);
    scroll->setWidget(contentRow(list_, 700));

    PageScaffoldOptions frame;
    frame.title = deviceListTitle(holder_->state());
    frame.body = scroll;
    frame.canGoBack = true;
    // Opened inside another page (a member's devices): the arrow goes back to it.
    QPointer<DeviceListPage> self(this);
    frame.onBack = [self] {
        if (self) closeHostingPage(self);
    };
    scaffold_ = fillWithPageScaffold(this, std::move(frame));

    connect(holder_.get(), &StateHolderBase::stateChanged, this, [this] { render(); });
    render();
    holder_->add(DeviceListLoadRequested{std::move(query)});
}

DeviceListPage::~DeviceListPage() {
    if (holder_) holder_->close();
}

QString DeviceListPage::title() const {
    return deviceListTitle(holder_->state());
}

QList<DeviceCard *> DeviceListPage::cards() const {
    return list_->findChildren<DeviceCard *>();
}

void DeviceListPage::render() {
    if (auto *t = scaffold_->headerBar()->titleView()) t->setFullText(title());
    clearLayout(listLayout_, LayoutWidgets::deleteNow);
    if (holder_->state().ownerMissing) {
        TextOptions missing;
        missing.size = 18;
        missing.colour = AppColors::secondaryText;
        missing.alignment = Qt::AlignCenter;
        auto *text = new AppText(kDeviceOwnerMissingText, missing, list_);
        text->setObjectName(QStringLiteral("deviceOwnerMissing"));
        text->setWordWrap(true);
        listLayout_->addSpacing(40);
        listLayout_->addWidget(text);
    }
    const auto &devices = holder_->state().devices;
    for (std::size_t i = 0; i < devices.size(); ++i) {
        auto *card = new DeviceCard(devices[i], static_cast<int>(i), list_);
        connect(card, &DeviceCard::logoutRequested, this,
                [this](int index) { showDeviceLogoutDialog(index); });
        listLayout_->addWidget(card);
    }
    listLayout_->addStretch(1);
}

SheetRoute *DeviceListPage::showDeviceLogoutDialog(int index) {
    AppSheet sheet;
    sheet.animationPath = assetsFolder() + QStringLiteral("/lottie/anim_log_out.json");
    sheet.title = kSureTitle;
    sheet.message = holder_->state().mine ? kLogoutMessageMine : kLogoutMessageMember;
    sheet.confirmLabel = kSureConfirm;
    sheet.confirmIcon = AppIcon::checkCircle;
    sheet.secondLabel = kSureCancel;
    sheet.secondIcon = AppIcon::closeCircle;
    QPointer<DeviceListPage> self(this);
    sheet.onConfirm = [self, index] {
        if (self) self->holder_->add(DeviceRemoveRequested{index});
    };
    sheet.onSecond = [] {};
    return showAppSheet(sheet, this);
}

DeviceListPage *createDeviceListPage(ApiClient &client, sync::LocalStore &local, QString query,
                                     QWidget *parent) {
    auto service = std::make_unique<sync::DeviceService>(client, local);
    auto holder = std::make_unique<DeviceListHolder>(*service);
    holder->adoptService(std::move(service));
    return new DeviceListPage(std::move(holder), std::move(query), parent);
}

}  // namespace kelvaro::device_list
