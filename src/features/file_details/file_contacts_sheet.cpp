/*
 * Shows a file's contacts in two steps: a plain state is worked out from the file and the account
 * scope, then a widget draws that state. Access is decided first, and a refused account gets a
 * state without names or numbers. Choosing a tab refills the person fields of that state from the
 * sheet's own copy of the file, then rebuilds the whole body. The sheet paints its own rounded
 * gradient and is pushed as a modal route, which its close callback ends. Visit hours open in a
 * separate read-only dialog.
 */
#include "features/file_details/file_contacts_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "common/jalali.h"
#include "common/navigation.h"
#include "common/pickers/visit_hours_picker.h"
#include "common/text_format.h"
#include "common/widgets/app_sheet.h"
#include "common/widgets/palette.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/toast.h"
#include "data/sync/file_record/file_values.h"
#include "data/sync/file_rules.h"
#include "data/sync/visit_hours_record.h"

namespace kelvaro::file_details {

namespace {

// Both ranges include their ends: 8 and 13 count as requests, 9 and 12 do not. The answer changes
// the wording of the customer's tab.
bool isRequestTrade(std::int64_t t) {
    return (t >= 5 && t <= 8) || (t >= 13 && t <= 16);
}

QString text(const std::optional<QString> &t) {
    return t.value_or(QString());
}

// The night mode is asked at each call. The gradient therefore follows it on the next repaint,
// while the tab bar keeps the colours it was built with until the next rebuild.
QColor sheetDark() {
    return nightMode() ? AppColors::nightPanel : QColor(0x0d, 0x47, 0xa1);
}
QColor sheetLight() {
    return nightMode() ? AppColors::nightCard : QColor(0x19, 0x76, 0xd2);
}

QLabel *whiteText(const QString &value, int size, double alpha = 1.0) {
    auto *l = new QLabel(value);
    // Names and numbers come from the service: never markup.
    l->setTextFormat(Qt::PlainText);
    QFont f(QString::fromLatin1(kAppFontFamily));
    f.setPixelSize(size);
    l->setFont(f);
    QColor c(Qt::white);
    c.setAlphaF(float(alpha));
    // The colour is written with its alpha first, so an alpha of 0.7 gives #b3ffffff. The
    // transparent background lets the sheet's gradient show through.
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(c.name(QColor::HexArgb)));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QWidget *divider() {
    auto *d = new QWidget;
    d->setFixedHeight(1);
    d->setStyleSheet(QStringLiteral("background: rgba(255,255,255,80);"));
    return d;
}

// A tappable number: copied with " کپی شد." after it.
Tappable *numberButton(const QString &number, std::optional<AppIcon> icon, int size, QWidget *context) {
    auto *t = new Tappable;
    t->setObjectName(QStringLiteral("contactNumber"));
    t->setCursor(Qt::PointingHandCursor);
    // The raw number is kept as a property, so it can be read from the button without looking into
    // its label.
    t->setProperty("number", number);
    auto *row = new QHBoxLayout(t);
    row->setContentsMargins(4, 6, 4, 6);
    row->setSpacing(6);
    row->addStretch(1);
    if (icon) row->addWidget(new IconView(*icon, 18, Qt::white));
    row->addWidget(whiteText(number, size));
    row->addStretch(1);
    // The sheet may be destroyed before the tap runs. The lambda then passes a null context
    // instead of a dangling pointer.
    QPointer<QWidget> guard(context);
    t->onTap = [number, guard] {
        copyTextWithToast(number, number + kNumberCopied, guard.data());
    };
    return t;
}

// Only the customer's label depends on the kind of trade: the applicant for a request, the owner
// otherwise.
QString tabLabel(ContactsTab tab, bool isRequest) {
    switch (tab) {
    case ContactsTab::customer: return isRequest ? QStringLiteral("متقاضی") : QStringLiteral("مالک");
    case ContactsTab::tenant: return QStringLiteral("مستاجر");
    case ContactsTab::guard: return QStringLiteral("نگهبان");
    }
    return {};
}
AppIcon tabIcon(ContactsTab tab) {
    switch (tab) {
    case ContactsTab::customer: return AppIcon::accountCircle;
    case ContactsTab::tenant: return AppIcon::home;
    case ContactsTab::guard: return AppIcon::security;
    }
    // Reached only by a value outside the enum, since each listed tab returns above.
    return AppIcon::none;
}

}  // namespace

FileContactsState fileContactsState(const db::FileItem &item, const sync::AccountScope &scope) {
    FileContactsState s;
    s.canSeeContacts = sync::fileAccessCheck(scope, item.file);
    // Leaves before any contact is read, so a refused state holds no name, number or tenant figure
    // that a later change to the widget could show by mistake.
    if (!s.canSeeContacts) return s;
    // The tenant tab depends on this stored flag being exactly "true", not on a tenant record
    // being linked. The record can therefore be absent below, even with the flag set.
    s.hasTenant = sync::fileInfoText(item, QStringLiteral("701"), QStringLiteral("condition")) == u"true";
    s.hasGuard = item.file.guardId.target() != nullptr;
    s.isRequest = isRequestTrade(item.file.tradeType);
    s.hasVisit = item.file.visitId.target() != nullptr;
    if (s.hasTenant) {
        const auto tenant = item.file.tenantId.target();
        s.deposit = formatThousands(sync::fileInfoText(item, QStringLiteral("mortgage"), QStringLiteral("tenant")));
        s.rent = formatThousands(sync::fileInfoText(item, QStringLiteral("rent"), QStringLiteral("tenant")));
        // A missing tenant record and a missing due date both become 0, and 0 gives an empty text
        // rather than a converted date.
        const std::int64_t due = tenant ? tenant->dueDate.value_or(0) : 0;
        s.moveOutDate = due == 0 ? QString() : jalaliDateText(due);
    }
    // Runs last and fills the name and numbers for the opening tab. The flags and tenant figures
    // set above are left alone by it.
    selectContactsTab(s, ContactsTab::customer, item);
    return s;
}

void selectContactsTab(FileContactsState &s, ContactsTab tab, const db::FileItem &item) {
    s.selectedTab = tab;
    // Every person field is emptied first, because the tabs fill different numbers of them. Going
    // from a customer with four numbers to a guard with one would otherwise leave number2 to
    // number4 showing the customer's.
    s.name.clear();
    s.number1.clear();
    s.number2.clear();
    s.number3.clear();
    s.number4.clear();
    switch (tab) {
    case ContactsTab::customer: {
        // The name is asked of the file item, outside the check for a linked customer, so it does
        // not depend on that record; the four numbers do.
        s.name = sync::fileCustomerName(item);
        if (const auto c = item.file.customerId.target()) {
            s.number1 = text(c->mobile);
            s.number2 = text(c->mobile2);
            s.number3 = text(c->phone);
            s.number4 = text(c->phone2);
        }
        break;
    }
    case ContactsTab::tenant: {
        // The name comes from the file's tenant values and the phone from the linked record, so
        // without a record the name can still appear beside an empty number.
        s.name = sync::fileInfoText(item, QStringLiteral("name"), QStringLiteral("tenant"));
        if (const auto t = item.file.tenantId.target()) s.number1 = text(t->phone);
        break;
    }
    case ContactsTab::guard: {
        if (const auto g = item.file.guardId.target()) {
            s.name = text(g->fullName);
            s.number1 = text(g->mobile);
        }
        break;
    }
    }
}

std::vector<ContactsTab> contactsTabs(const FileContactsState &s) {
    // With neither a tenant nor a guard the customer is the sole person, so no bar is needed. A
    // file with just a guard gives customer and guard, in that order.
    if (!s.hasTenant && !s.hasGuard) return {};
    std::vector<ContactsTab> out{ContactsTab::customer};
    if (s.hasTenant) out.push_back(ContactsTab::tenant);
    if (s.hasGuard) out.push_back(ContactsTab::guard);
    return out;
}

FileContactsSheet::FileContactsSheet(db::FileItem item, FileContactsState state, std::function<void()> close,
                                     QWidget *parent)
    : QWidget(parent), item_(std::move(item)), state_(std::move(state)), close_(std::move(close)) {
    setObjectName(QStringLiteral("fileContactsSheet"));
    setLayoutDirection(Qt::RightToLeft);
    // The column must exist before rebuild, which adds the body to it. It stays for the sheet's
    // whole life, while the body is replaced on each rebuild.
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 10, 0, 0);
    column_->setSpacing(0);
    rebuild();
}

void FileContactsSheet::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    const QRectF r = rect();
    // Traced from the bottom left, up and round. Each top corner is a curve whose control point is
    // the true corner: at a width of 390 the straight top edge runs from x 15 to x 375. The bottom
    // corners stay square.
    shape.moveTo(r.bottomLeft());
    shape.lineTo(r.left(), r.top() + 15);
    shape.quadTo(r.topLeft(), QPointF(r.left() + 15, r.top()));
    shape.lineTo(r.right() - 15, r.top());
    shape.quadTo(r.topRight(), QPointF(r.right(), r.top() + 15));
    shape.lineTo(r.bottomRight());
    shape.closeSubpath();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, sheetLight());
    g.setColorAt(1, sheetDark());
    p.fillPath(shape, g);
}

void FileContactsSheet::selectTab(ContactsTab tab) {
    // The state is refilled first because rebuild reads the name, the numbers and the selected tab
    // from it.
    selectContactsTab(state_, tab, item_);
    rebuild();
}

QList<QWidget *> FileContactsSheet::numberButtons() const {
    return numbers_;
}

// Looks in the bar as last built. The result is null for a tab the file does not have, or when no
// bar is shown, and a returned button is replaced by the next rebuild.
QWidget *FileContactsSheet::tabButton(ContactsTab tab) const {
    for (const auto &[t, w] : tabs_)
        if (t == tab) return w;
    return nullptr;
}

void FileContactsSheet::rebuild() {
    // The old body is deleted later, not at once: a tab button inside it may be the one whose tap
    // is still running this rebuild.
    if (body_) body_->deleteLater();
    // These point into the old body, so they are emptied before anything new is built. On the
    // refusal path they stay empty, and no number, tab or visit button can be found.
    numbers_.clear();
    tabs_.clear();
    visit_ = nullptr;
    body_ = new QWidget(this);
    auto *col = new QVBoxLayout(body_);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    RoundIconButtonOptions closeOptions;
    closeOptions.radius = 16;
    closeOptions.colour = QColor(255, 255, 255, 40);
    closeOptions.icon = AppIcon::close;
    closeOptions.iconSize = 18;
    closeOptions.iconColour = Qt::white;
    // The callback is copied into the lambda, so a tap does not go through the sheet to find it.
    // An empty callback makes the button do nothing.
    auto close = close_;
    closeOptions.onTap = [close] {
        if (close) close();
    };
    auto *closeButton = new RoundIconButton(closeOptions);
    closeButton->setObjectName(QStringLiteral("contactsClose"));
    auto *top = new QHBoxLayout;
    top->setContentsMargins(10, 0, 10, 0);
    top->addWidget(closeButton);
    top->addStretch(1);
    col->addLayout(top);
    col->addSpacing(10);

    // A refused account gets the close button and this text, and the method returns before the
    // name, the numbers and the tab bar.
    if (!state_.canSeeContacts) {
        auto *refusal = whiteText(kContactsNoAccess, 18);
        refusal->setObjectName(QStringLiteral("contactsNoAccess"));
        refusal->setWordWrap(true);
        refusal->setAlignment(Qt::AlignJustify);
        refusal->setContentsMargins(30, 0, 30, 30);
        col->addWidget(refusal);
        column_->addWidget(body_);
        return;
    }
    auto *name = whiteText(state_.name, 22);
    name->setObjectName(QStringLiteral("contactsName"));
    col->addWidget(name);
    col->addSpacing(8);
    col->addWidget(divider());
    auto addPair = [&](const QString &a, const QString &b, AppIcon icon) {
        auto *row = new QHBoxLayout;
        auto *first = numberButton(a, icon, 18, this);
        auto *second = numberButton(b, icon, 18, this);
        // The order of appending is what numberButtons promises: number1 and number2 from the
        // first call, number3 and number4 from the second. An empty number still gets a button, so
        // the customer's tab has four entries.
        numbers_ << first << second;
        row->addWidget(first, 1);
        row->addWidget(second, 1);
        col->addLayout(row);
    };
    switch (state_.selectedTab) {
    case ContactsTab::customer:
        addPair(state_.number1, state_.number2, AppIcon::cellphone);
        col->addWidget(divider());
        addPair(state_.number3, state_.number4, AppIcon::phone);
        if (state_.hasVisit) {
            AppButtonOptions o;
            o.width = 200;
            o.text = kVisitHoursTitle;
            QPointer<FileContactsSheet> self(this);
            o.onTap = [self] {
                // The file is read from the sheet at the moment of the tap, and the guard covers a
                // sheet already destroyed.
                if (self) showFileVisitHours(self, self->item_);
            };
            auto *visit = new AppButton(o);
            visit->setObjectName(QStringLiteral("contactsVisitHours"));
            // Set for the customer's tab of a file with a visit; in other cases visitButton
            // returns null.
            visit_ = visit;
            col->addSpacing(10);
            col->addWidget(visit, 0, Qt::AlignHCenter);
        }
        break;
    case ContactsTab::tenant: {
        auto *n = numberButton(state_.number1, std::nullopt, 22, this);
        numbers_ << n;
        col->addWidget(n);
        col->addWidget(divider());
        auto *row = new QHBoxLayout;
        auto figure = [&](const QString &label, const QString &value) {
            auto *cell = new QVBoxLayout;
            cell->addWidget(whiteText(label, 16, 0.7));
            auto *v = whiteText(value, 20);
            v->setObjectName(QStringLiteral("tenantFigure"));
            cell->addWidget(v);
            row->addLayout(cell, 1);
        };
        figure(QStringLiteral("مبلغ رهن"), state_.deposit);
        figure(QStringLiteral("مبلغ اجاره"), state_.rent);
        figure(QStringLiteral("تاریخ تخلیه"), state_.moveOutDate);
        col->addSpacing(8);
        col->addLayout(row);
        break;
    }
    case ContactsTab::guard: {
        auto *n = numberButton(state_.number1, std::nullopt, 22, this);
        numbers_ << n;
        col->addWidget(n);
        break;
    }
    }
    col->addSpacing(20);
    const std::vector<ContactsTab> tabs = contactsTabs(state_);
    if (!tabs.empty()) {
        auto *bar = new QWidget;
        bar->setObjectName(QStringLiteral("contactsTabBar"));
        bar->setFixedHeight(65);
        auto *row = new QHBoxLayout(bar);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        for (ContactsTab tab : tabs) {
            const bool selected = tab == state_.selectedTab;
            const QColor content = selected ? QColor(Qt::white) : sheetDark();
            auto *button = new Tappable;
            button->setCursor(Qt::PointingHandCursor);
            // The selected tab is left unfilled, so the gradient shows behind its white icon and
            // label. The others are filled white and take the dark sheet colour for their content.
            button->setAutoFillBackground(!selected);
            QPalette pal = button->palette();
            pal.setColor(QPalette::Window, Qt::white);
            button->setPalette(pal);
            auto *cell = new QVBoxLayout(button);
            cell->setContentsMargins(0, 6, 0, 6);
            cell->setSpacing(2);
            cell->addWidget(new IconView(tabIcon(tab), 25, content), 0, Qt::AlignHCenter);
            auto *label = new QLabel(tabLabel(tab, state_.isRequest));
            QFont f(QString::fromLatin1(kAppFontFamily));
            f.setPixelSize(16);
            label->setFont(f);
            label->setAlignment(Qt::AlignCenter);
            label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(content.name()));
            cell->addWidget(label);
            QPointer<FileContactsSheet> self(this);
            button->onTap = [self, tab] {
                if (self) self->selectTab(tab);
            };
            // Recorded in the order of the bar, so that tabButton can find the button by its tab.
            tabs_.push_back({tab, button});
            row->addWidget(button, 1);
        }
        col->addWidget(bar);
    }
    column_->addWidget(body_);
    // The tabs differ in height, for example four numbers against one, so the sheet is resized
    // after each rebuild and its parent is told to lay it out again.
    adjustSize();
    if (parentWidget()) parentWidget()->updateGeometry();
}

SheetRoute *openFileContactsSheet(QWidget *from, const db::FileItem &item, const sync::AccountScope &scope) {
    if (!from) return nullptr;
    // Worked out once, as the sheet opens. The builder below captures its own copies of the item
    // and state, so it does not rely on the caller's references.
    const FileContactsState state = fileContactsState(item, scope);
    SheetRouteOptions options;
    options.topRadius = 15;
    options.maxWidth = 390;
    // The route's own background is transparent because the sheet paints its gradient and corners
    // itself, with the same radius of 15 as in the options.
    return pushSheetRoute(
        Qt::transparent,
        [item, state](SheetRoute *route) -> QWidget * {
            // The close callback can be called after the route has gone, and then does nothing.
            QPointer<SheetRoute> r(route);
            return new FileContactsSheet(item, state, [r] {
                if (r) r->close();
            });
        },
        from, options);
}

SearchDialog *showFileVisitHours(QWidget *from, const db::FileItem &item) {
    if (!from) return nullptr;
    pickers::VisitHoursPicker picker;
    const auto visit = item.file.visitId.target();
    // A file without a visit passes an empty optional, so the dialog can still be asked for
    // without a linked record.
    picker.value = sync::visitHoursValueFrom(visit ? std::optional<db::Visit>(*visit) : std::nullopt);
    picker.readOnly = true;
    return pickers::showVisitHoursDialog(std::move(picker), from);
}

}  // namespace kelvaro::file_details
