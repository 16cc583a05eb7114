/*
 * Builds the settings menu and the about dialog, and turns taps on menu entries into calls of the
 * hooks handed to the page. The page's state holder publishes an account. Each state change makes
 * the page rebuild its cards from the section list derived from that state. Every row carries a
 * numeric index, and a tap passes that index to one switch that picks the route, link, dialog or
 * hook. That index is the sole tie between an entry and its action, so both sides have to change
 * together. The hooks are copied into the page and into the about dialog.
 */
#include "features/settings/settings_page.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/widgets/app_text.h"
#include "common/widgets/asset_image.h"
#include "common/widgets/layout_clearing.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/titled_page.h"
#include "data/sync/repositories.h"
#include "features/settings/form_customization_page.h"

namespace kelvaro::settings {

// In C++ a const at namespace scope is private to its source file by default; the extern
// declaration in the header is what lets other files link to this text.
const QString kAboutText = QStringLiteral(
    "اپلیکیشن کلوارو ٬ دستیار مشاور املاک می باشد. این برنامه با هدف تسهیل در امر مدیریت فایل و مشتریان مشاورین املاک "
    "تهیه شده است. نسخه اولیه و آفلاین این برنامه در سال ۹۶ منتشر شد و و در سال ۹۷ تصمیم به توسعه این برنامه بر روی "
    "پلتفرم های مختلف و به صورت آنلاین گرفته شد. در نسخه آنلاین کلوارو امکانات بیشتری نسبت به نسخه آفلاین تعبیه شده است "
    "و همچنین دسترسی به اطلاعات و امنیت اطلاعات افزایش یافته است. از طرفی به دلیل آنلاین بودن ٬امکان شبکه شدن و اشتراک "
    "اطلاعات برای مشاورین املاک فراهم شده است. از اصلی ترین قابلیت های این برنامه ایجاد گروه بین مشاورین املاک و اشتراک "
    "گذاری فایلها بین یک دفتراملاک و همچنین ایجاد کلوارو بر اساس نیاز مشاور می باشد.\n"
    "توسعه کلوارو ادامه خواهد داشت و در آینده نزدیک امکان ارسال آگهی و همچنین دریافت فایل از طریق اپلیکیشن کلوارو ارائه "
    "خواهد شد. امید است کاربران محترم کلوارو انتقادات و پیشنهادات و مشکلات برنامه را با بخش فنی نرم افزار در میان گذاشته "
    "و ما را در هر چه بهتر شدن این اپلیکیشن یاری نمایند.");

// Entries appear in the order they are pushed, whatever their index: 12 stands before 11 in the
// last section. With a manager-level account the middle section holds 5, 7 and 8; with another
// account, or before the load, it holds 7 alone.
std::vector<SettingsSection> settingsSections(const SettingsPageState &state) {
    // The optional is tested first because the state has no account until the load event has been
    // handled, and dereferencing it then would be undefined.
    const bool managerLevel = state.account && sync::isManagerLevel(*state.account);
    std::vector<SettingsSection> sections;
    sections.push_back({QStringLiteral("تنظیمات برنامه"),
                        {{QStringLiteral("شخصی سازی فرم ثبت فایل"), 1, AppIcon::fileSettings},
                         {QStringLiteral("تنظیمات ظاهری"), 2, AppIcon::palette},
                         {QStringLiteral("قفل برنامه"), 3, AppIcon::lock},
                         {QStringLiteral("راه اندازی مجدد"), 4, AppIcon::cogRefresh}}});
    SettingsSection account{QStringLiteral("تنظیمات حساب کاربری"), {}};
    if (managerLevel) account.entries.push_back({QStringLiteral("دستگاه ها"), 5, AppIcon::cellphoneLink});
    account.entries.push_back({QStringLiteral("خروجی اکسل"), 7, AppIcon::fileExcel});
    if (managerLevel)
        account.entries.push_back({QStringLiteral("خروجی vcf از دفترچه تلفن کلوارو"), 8, AppIcon::accountArrowRight});
    sections.push_back(std::move(account));
    sections.push_back({QStringLiteral("ارتباط با کلوارو"),
                        {{QStringLiteral("راهنمای کلوارو"), 9, AppIcon::calendarQuestion},
                         {QStringLiteral("درباره کلوارو"), 10, AppIcon::information},
                         {QStringLiteral("شرایط استفاده"), 12, AppIcon::gavel},
                         {QStringLiteral("پیشنهاد کلوارو به همکاران"), 11, AppIcon::shareVariant}}});
    return sections;
}

// The address goes last, after an empty line, so it stands on a line of its own in the shared
// message.
QString settingsShareText(const QString &siteAddress) {
    return QStringLiteral(
               "همکار گرامی من از برنامه کلوارو استفاده میکنم. برنامه کلوارو جهت ثبت و مدیریت فایلهای مشاوران املاک طراحی "
               "شده است و به نوعی  یک دستیار هوشمند و همراه مشاور املاک محسوب می شود.برای دانلود روی لینک زیر کلیک کن:") +
           QStringLiteral("\n\n") + siteAddress;
}

// Tests each hook before calling it, because calling an empty std::function throws. A missing hook
// therefore makes its entry do nothing. The bool results of the openers are dropped, so a route or
// link that fails to open goes unnoticed here. The three helpers capture by reference, which holds
// because they are used only within this call.
void openSettingsEntry(QWidget *page, int index, const SettingsPageHooks &hooks) {
    auto route = [&](const QString &name, const PageQuery &query = {}) {
        if (hooks.openRoute) hooks.openRoute(page, name, query);
    };
    auto call = [&](const std::function<void(QWidget *)> &action) {
        if (action) action(page);
    };
    // Nothing is put between the two parts, so the site address has to bring its own trailing
    // slash: "root/" and "help" give "root/help".
    auto link = [&](const QString &path) {
        if (hooks.openUrl) hooks.openUrl(hooks.siteAddress + path);
    };
    switch (index) {
        case 1:
            route(QStringLiteral("customize_form"));
            break;
        case 2:
            route(QStringLiteral("settings_design"));
            break;
        case 3:
            route(QStringLiteral("lock"));
            break;
        case 4:
            call(hooks.showRestartMenu);
            break;
        case 5:
            // The route receives a query argument whose value is the text of an empty JSON object,
            // not an empty string.
            route(QStringLiteral("device_list"), {{QStringLiteral("query"), QStringLiteral("{}")}});
            break;
        case 7:
            call(hooks.showSpreadsheetExport);
            break;
        case 8:
            call(hooks.showVcardExport);
            break;
        case 9:
            link(QStringLiteral("help"));
            break;
        case 10:
            // The about dialog is built in this file, so this case needs no hook of its own; the
            // hooks go along for the dialog's link buttons.
            showAboutDialog(page, hooks);
            break;
        case 11:
            if (hooks.shareText) hooks.shareText(settingsShareText(hooks.siteAddress));
            break;
        case 12:
            link(QStringLiteral("terms"));
            break;
        // Index 6 ends here too, as no entry uses it.
        default:
            break;
    }
}

namespace {

// One round button of the about dialog: a white glyph on its colour.
class RoundLinkButton : public Tappable {
public:
    // The widget is larger than its picture to give fingers a wider target: 44 by 44 around a
    // circle of 28.
    RoundLinkButton(AppIcon icon, QColor colour, QWidget *parent) : Tappable(parent), icon_(icon), colour_(colour) {
        setFixedSize(44, 44);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // At 44 wide the circle starts at (44 - 28) / 2 = 8. The glyph is inset by 6 on every
        // side, which leaves it 16 by 16.
        const QRectF circle((width() - 28) / 2.0, (height() - 28) / 2.0, 28, 28);
        p.setPen(Qt::NoPen);
        p.setBrush(colour_);
        p.drawEllipse(circle);
        paintIcon(p, circle.adjusted(6, 6, -6, -6), icon_, Qt::white);
    }

private:
    AppIcon icon_;
    QColor colour_;
};

}  // namespace

// Accepts a null page, in which case a window height of 800 is assumed. The content builder holds
// its own copy of the hooks and the height, so it doesn't depend on the caller's reference staying
// valid until it runs.
SearchDialog *showAboutDialog(QWidget *page, const SettingsPageHooks &hooks) {
    SearchDialogOptions o;
    o.width = 550;
    o.title = kAboutTitle;
    o.showHeader = true;
    o.showBackButton = true;
    o.barrierDismissible = true;
    o.leading = [] { return static_cast<QWidget *>(new IconView(AppIcon::information, 22, AppColors::accentText)); };
    const int windowHeight = page && page->window() ? page->window()->height() : 800;
    o.contentBuilder = [hooks, windowHeight](SearchDialog *, std::function<void()>) -> QWidget * {
        auto *scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("aboutScroll"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Three quarters of the window, but at most 560: a window 600 high gives 450, while one
        // 800 high would give 600 and is held at 560. The longer text scrolls inside.
        scroll->setFixedHeight(std::min(int(windowHeight * 0.75), 560));
        // The selector reaches the viewport and the body within it. Without it both could paint
        // their own background over the dialog's.
        scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
        auto *body = new QWidget;
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(20, 10, 20, 10);
        column->setSpacing(0);
        auto *logo = new QLabel(body);
        const QPixmap picture = themedAssetImage(QStringLiteral("general/img_logo"));
        // Scaling a null pixmap makes Qt print a warning, so a missing picture is skipped. The
        // label keeps its height of 150 either way, and the text below doesn't move.
        if (!picture.isNull()) logo->setPixmap(picture.scaledToHeight(150, Qt::SmoothTransformation));
        logo->setFixedHeight(150);
        logo->setAlignment(Qt::AlignCenter);
        column->addWidget(logo);
        column->addSpacing(10);
        TextOptions text;
        text.lineHeight = 1.5;
        text.size = 16;
        // Qt mirrors AlignRight to the left in a right-to-left layout. AlignAbsolute switches that
        // off and keeps the text at the physical right edge.
        text.alignment = Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignTop;
        auto *about = new AppText(kAboutText, text, body);
        about->setObjectName(QStringLiteral("aboutText"));
        about->setWordWrap(true);
        column->addWidget(about);
        column->addSpacing(10);
        auto *row = new QHBoxLayout;
        struct Link {
            AppIcon icon;
            QColor colour;
            QString address;
            bool mail;
        };
        const Link links[] = {{AppIcon::telegram, kit_colors::blue, hooks.supportChatUrl, false},
                              {AppIcon::bullhorn, kit_colors::blue, hooks.channelUrl, false},
                              {AppIcon::gmail, kit_colors::red, hooks.supportEmail, true}};
        for (const Link &l : links) {
            auto *button = new RoundLinkButton(l.icon, l.colour, body);
            button->setObjectName(l.mail ? QStringLiteral("aboutMail") : QStringLiteral("aboutLink"));
            // The link is captured by value because the array is local to the builder and gone by
            // the time a button is tapped.
            button->onTap = [hooks, l] {
                // The web links through the web opener; the address through the mail opener.
                if (l.mail) {
                    if (hooks.openMail) hooks.openMail(l.address);
                } else if (hooks.openUrl) {
                    hooks.openUrl(l.address);
                }
            };
            // Equal stretch gives the three buttons a third of the row each, centred in it.
            row->addWidget(button, 1, Qt::AlignCenter);
        }
        column->addLayout(row);
        // The scroll area takes ownership of the body here; until then the body has no parent.
        scroll->setWidget(body);
        return scroll;
    };
    return showSearchDialog(std::move(o), page);
}

namespace {

// Background of one menu section, painted by hand. It repaints itself when the theme changes,
// since the surface colour is looked up at paint time.
class SectionCard : public QWidget {
public:
    explicit SectionCard(QWidget *parent) : QWidget(parent) {
        followTheme(this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shadow;
        // The shadow is drawn first and reaches the bottom edge, while the card's face stops 2
        // pixels above it, so a thin rim stays visible below. The bottom margin of 4 set in
        // rebuild() keeps the rows off that rim.
        shadow.addRoundedRect(QRectF(rect()).adjusted(1, 2, -1, 0), 10, 10);
        p.fillPath(shadow, kit_colors::shadow);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, -2), 10, 10);
        p.fillPath(path, AppColors::surface);
    }
};

// One tappable line of a section card: icon, label and, unless it is the last line, a divider.
class EntryRow : public Tappable {
public:
    EntryRow(SettingsMenuEntry entry, bool divider, QWidget *parent)
        : Tappable(parent), entry_(std::move(entry)), divider_(divider) {
        setFixedHeight(52);
        setCursor(Qt::PointingHandCursor);
        setObjectName(QStringLiteral("settingsEntry"));
        // shownLabels() and tapEntry() find rows through this property, so its name has to match
        // theirs.
        setProperty("label", entry_.label);
        setAccessibleName(entry_.label);
    }
    const SettingsMenuEntry &entry() const { return entry_; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Right to left: the icon 15 from the right edge, the label after it.
        const QRectF glyph(width() - 15 - 24, (height() - 24) / 2.0, 24, 24);
        paintIcon(p, glyph, entry_.icon, AppColors::accentText);
        p.setFont(appFont(17));
        p.setPen(AppColors::secondaryText);
        // With a right-to-left text direction a plain AlignRight would be mirrored to the left;
        // AlignAbsolute prevents that.
        QTextOption option(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        option.setTextDirection(Qt::RightToLeft);
        option.setWrapMode(QTextOption::NoWrap);
        // In a row 400 wide the icon starts at 361 and the label area runs from 15 to 349, leaving
        // a gap of 12 before the icon.
        const QRectF area(15, 0, glyph.left() - 12 - 15, height());
        p.drawText(area, QFontMetrics(p.font()).elidedText(entry_.label, Qt::ElideRight, int(area.width())), option);
        // The line ends 45 from the right edge, so it runs under the label and stops short of the
        // icon: from 15 to 355 in a row 400 wide.
        if (divider_) p.fillRect(QRectF(15, height() - 1, width() - 15 - 45, 1), AppColors::divider);
    }

private:
    SettingsMenuEntry entry_;
    bool divider_;
};

}  // namespace

// The order matters here. The holder is created without its automatic load, the layout and the
// stateChanged connection follow, and the load event is added last, so the page is already
// listening when the account arrives. The rebuild just before it shows the menu of the initial
// state, without the manager entries.
SettingsPage::SettingsPage(std::function<sync::AccountScope()> account, SettingsPageHooks hooks, QWidget *parent)
    : QWidget(parent), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("settingsPage"));
    holder_ = new SettingsPageHolder(std::move(account), false, this);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    content_ = new QWidget;
    sections_ = new QVBoxLayout(content_);
    sections_->setContentsMargins(10, 10, 10, 10);
    sections_->setSpacing(12);
    scroll->setWidget(contentRow(content_, kSettingsContentWidth));
    fillWithTitledPage(this, kSettingsTitle, AppIcon::applicationSettings, scroll);
    connect(holder_, &StateHolderBase::stateChanged, this, [this] { rebuild(); });
    rebuild();
    holder_->add(LoadSettingsPage{});
}

void SettingsPage::rebuild() {
    // The old rows have to be gone at once, not at some later turn of the event loop:
    // shownLabels() and tapEntry() search the children of content_ and would still find them.
    clearLayout(sections_, LayoutWidgets::deleteNow);
    for (const SettingsSection &section : settingsSections(holder_->state())) {
        auto *card = new SectionCard(content_);
        auto *column = new QVBoxLayout(card);
        column->setContentsMargins(0, 0, 0, 4);
        column->setSpacing(0);
        TextOptions title;
        title.size = 18;
        title.bold = true;
        title.colour = AppColors::accentText;
        auto *heading = new AppText(section.title, title, card);
        heading->setContentsMargins(10, 10, 10, 10);
        column->addWidget(heading);
        for (std::size_t i = 0; i < section.entries.size(); ++i) {
            // The divider separates rows, so the last one has none: with four entries, rows 0 to 2
            // get it.
            auto *row = new EntryRow(section.entries[i], i + 1 < section.entries.size(), card);
            const int index = section.entries[i].index;
            // A guarded pointer turns null when the page is destroyed, so a tap handler that
            // outlives the page does nothing.
            QPointer<SettingsPage> self(this);
            row->onTap = [self, index] {
                if (self) openSettingsEntry(self, index, self->hooks_);
            };
            column->addWidget(row);
        }
        sections_->addWidget(card);
    }
    // Takes up the spare height, so the cards stay together at the top instead of being spread
    // out.
    sections_->addStretch(1);
}

// Rows come in the order they were created, which rebuild() makes the order on screen. A row whose
// card is hidden is left out.
QStringList SettingsPage::shownLabels() const {
    QStringList labels;
    for (const auto *row : content_->findChildren<EntryRow *>()) {
        if (!row->property("label").toString().isEmpty() && row->parentWidget() && !row->parentWidget()->isHidden())
            labels << row->property("label").toString();
    }
    return labels;
}

// Needs the exact label text. With equal labels the first row wins, and the search stops right
// after its handler has run.
bool SettingsPage::tapEntry(const QString &label) {
    for (auto *row : content_->findChildren<EntryRow *>()) {
        if (row->property("label").toString() == label && row->onTap) {
            row->onTap();
            return true;
        }
    }
    return false;
}

}  // namespace kelvaro::settings
