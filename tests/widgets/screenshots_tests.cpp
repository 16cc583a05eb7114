// Renders the kit's widgets offscreen into PNGs under the build folder, to look at by eye:
// Persian shaped, right to left, nothing clipped at 800 × 600.

#include <QDir>
#include <QEnterEvent>
#include <QVBoxLayout>

#include "common/widgets/app_sheet.h"
#include "common/widgets/app_text.h"
#include "common/widgets/chrome.h"
#include "common/widgets/contact_card.h"
#include "common/widgets/filled_text_field.h"
#include "common/widgets/page_shell_view.h"
#include "common/widgets/profile_picture.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/segmented_tabs.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/small_views.h"
#include "common/widgets/text_fields.h"
#include "common/widgets/toast.h"
#include "kit_fixture.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {
// Grabs the widget with its visible children and writes a PNG, replacing a picture of the same
// name from an earlier run. The result of mkpath is not looked at: if the folder can't be made,
// the write fails and the false return tells the test.
bool save(QWidget *w, const QString &name) {
    QDir().mkpath(QStringLiteral(KELVARO_WIDGET_SHOTS));
    return w->grab().save(QStringLiteral(KELVARO_WIDGET_SHOTS) + QLatin1Char('/') + name +
                          QStringLiteral(".png"));
}
}  // namespace

using Screenshots = KitTest;

TEST_F(Screenshots, CardsRowsAndBadges) {
    for (bool night : {false, true}) {
        // The mode is set before the page is built, because the palette takes a copy of the colour
        // as it is at that moment; a page kept from the day pass would keep its day background.
        setNightMode(night);
        auto *page = new QWidget(host.get());
        // A plain child widget doesn't paint its Window colour by itself; without this the
        // background set below would not show.
        page->setAutoFillBackground(true);
        QPalette pal = page->palette();
        pal.setColor(QPalette::Window, AppColors::sheetBackground);
        page->setPalette(pal);
        page->setGeometry(0, 0, 800, 600);
        auto *b = new QVBoxLayout(page);
        b->setContentsMargins(20, 20, 20, 20);
        b->setSpacing(10);
        auto *card = new ContactCard({QString::fromUtf8("رضا احمدی"), QString::fromUtf8("۰۹۱۲۱۲۳۴۵۶۷"),
                                      QString::fromUtf8("مالک واحد سوم، خیابان ولیعصر، بالاتر از پارک ساعی")},
                                     17);
        b->addWidget(card);
        MenuEntry e;
        e.label = QString::fromUtf8("ویرایش");
        e.icon = AppIcon::pencil;
        b->addWidget(new MenuRow({}, e));
        std::vector<HomeShortcut> shortcuts = {{QString::fromUtf8("ملک"), AppIcon::home, {}},
                                               {QString::fromUtf8("متقاضی"), AppIcon::account, {}},
                                               {QString::fromUtf8("جستجو"), AppIcon::magnify, {}},
                                               {QString::fromUtf8("نقشه"), AppIcon::map, {}}};
        auto *search = new QWidget;
        search->setAutoFillBackground(true);
        QPalette dark = search->palette();
        dark.setColor(QPalette::Window, AppColors::systemBar);
        search->setPalette(dark);
        auto *sl = new QVBoxLayout(search);
        sl->addWidget(new HomeSearchBox(shortcuts, {}));
        auto *row = new QHBoxLayout;
        ProfilePictureOptions po;
        po.placeholderIcon = AppIcon::account;
        po.iconSize = 60;
        po.width = 120;
        po.height = 120;
        po.shape = PictureShape::circle;
        auto *picture = new ProfilePicture(po);
        // Handed the picture as its parent and put in no layout, so it lies over the picture and
        // goes with it; no pointer needs to be kept.
        new UploadProgressShade(1, 0, 60, picture);
        row->addWidget(picture);
        auto *ring = new ProgressRing(100);
        row->addWidget(ring);
        row->addWidget(new RevealBadge(true, QColor("#F44336"), {}, AppIcon::close));
        row->addWidget(new MediaToggleGlyph(true, QColor("#2196F3")));
        row->addStretch();
        b->addLayout(row);
        b->addWidget(search);
        b->addStretch();
        page->show();
        // The ring runs up to its value on the event loop; the wait holds the picture back until
        // the ring stands at 65.
        ring->setProgress(65);
        ASSERT_TRUE(waitUntil([&] { return ring->animatedValue() == 65; }));
        // Raised after the ring has settled, since a toast leaves by itself after a while. An
        // offset of 50 is its resting place, so the grab catches it fully in.
        ToastOverlay *toast = showToast(QString::fromUtf8("خطایی در ارتباط با سرور رخ داد (کد 101)"), true);
        ASSERT_TRUE(waitUntil([&] { return toast->bottomOffset() == 50; }));
        // No real pointer is over the window, so the card gets its enter event by hand. sendEvent
        // returns once the card has handled it, which puts the hover before the grab.
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
        QCoreApplication::sendEvent(card, &enter);
        EXPECT_TRUE(save(host.get(), night ? "cards_night" : "cards_day"));
        // Both passes share the host. Without these two deletes the day page and its toast could
        // still be on it when the night picture is taken.
        delete page;
        delete toast;
    }
}

TEST_F(Screenshots, PageWithControls) {
    for (bool night : {false, true}) {
        setNightMode(night);
        auto *page = new QWidget(host.get());
        page->setAutoFillBackground(true);
        QPalette pal = page->palette();
        pal.setColor(QPalette::Window, AppColors::dialogBackground);
        page->setPalette(pal);
        page->setGeometry(0, 0, 800, 600);
        auto *col = new QVBoxLayout(page);
        col->setContentsMargins(0, 0, 0, 0);
        PageScaffoldOptions s;
        s.title = QString::fromUtf8("فایل‌های قفسه اول");
        s.showAction = true;
        s.actionIcon = AppIcon::magnify;
        s.onAction = [] {};
        s.canGoBack = true;
        auto *body = new QWidget;
        auto *b = new QVBoxLayout(body);
        b->setContentsMargins(20, 12, 20, 12);
        b->setSpacing(10);
        SegmentedTabsOptions t;
        t.width = 500;
        t.labels = {QString::fromUtf8("فروش"), QString::fromUtf8("اجاره"), QString::fromUtf8("مشارکت")};
        // Counts and icons go with the labels by position, so the three lists must stay the same
        // length. The selection counts from zero: 1 is the middle tab, and the last tab shows how
        // a count of 0 looks.
        t.counts = std::vector<int>{12, 3, 0};
        t.icons = std::vector<AppIcon>{AppIcon::home, AppIcon::account, AppIcon::map};
        t.selected = 1;
        b->addWidget(new SegmentedTabs(t), 0, Qt::AlignHCenter);
        AppTextFieldOptions f;
        f.label = QString::fromUtf8("نام قفسه");
        auto *field = new AppTextField(f);
        field->setText(QString::fromUtf8("قفسه شمال تهران"));
        b->addWidget(field);
        AppTextFieldOptions note;
        note.label = QString::fromUtf8("متن پیامک");
        note.maxLines = 3;
        note.minLines = 2;
        auto *multi = new AppTextField(note);
        // Two lines that stress the direction handling. Judged by its first strong letter, the
        // first line would run left to right because of "SMS", while the second would run right to
        // left, as digits are not strong letters. The picture shows what the field makes of both.
        multi->setText(QString::fromUtf8("SMS پیامک آزمایشی\n09120000001 شماره"));
        b->addWidget(multi);
        FilledTextFieldOptions amount;
        amount.hint = QString::fromUtf8("از");
        b->addWidget(new FilledTextField(amount));
        auto *row = new QHBoxLayout;
        row->addWidget(new AppSwitch(true, {}));
        row->addWidget(new AppCheckBox(true, {}));
        ColorDotOptions dot;
        dot.selected = true;
        dot.colour = QColor("#E91E63");
        row->addWidget(new ColorDot(dot));
        row->addWidget(new AddTile({}));
        row->addWidget(new LoadingIndicator(IndicatorSize::big));
        row->addStretch();
        b->addLayout(row);
        b->addWidget(new WaitRow);
        AppButtonOptions ok;
        ok.text = QString::fromUtf8("ثبت");
        ok.height = 50;
        // Just under half the height: two corners take 45 of the 50 pixels, which leaves a
        // straight edge of 5 at each end.
        ok.cornerRadius = 22.5;
        b->addWidget(new AppButton(ok));
        b->addStretch();
        s.body = body;
        col->addWidget(new PageScaffold(s));
        page->show();
        ToastOverlay *toast = showToast(QString::fromUtf8("فایل با موفقیت ذخیره شد"));
        ASSERT_TRUE(waitUntil([&] { return toast->bottomOffset() == 50; }));
        EXPECT_TRUE(save(host.get(), night ? "page_night" : "page_day"));
        delete page;
        delete toast;
    }
}

TEST_F(Screenshots, DropdownAndSheet) {
    // A page behind, so the blur and the barrier show.
    PageScaffoldOptions s;
    s.title = QString::fromUtf8("جستجوی فایل");
    auto *body = new QWidget;
    auto *b = new QVBoxLayout(body);
    for (int i = 0; i < 6; ++i) {
        AppButtonOptions o;
        o.text = QString::fromUtf8("دکمه شماره ") + QString::number(i + 1);
        o.colour = QColor(i % 2 ? "#E91E63" : "#0D47A1");
        b->addWidget(new AppButton(o));
    }
    s.body = body;
    // Stays on the host for the whole test, as both pictures are taken with this page behind.
    // There is one pass here, in whatever mode is set.
    auto *page = new PageScaffold(s, host.get());
    page->setGeometry(0, 0, 800, 600);
    page->show();
    SearchableDropdown menu;
    menu.title = QString::fromUtf8("نوع ملک");
    for (const char *l :
         {"آپارتمان", "ویلا", "زمین", "مغازه", "دفتر کار", "انبار", "سوله", "باغ", "کلنگی ۱۲"}) {
        MenuEntry e;
        e.label = QString::fromUtf8(l);
        menu.entries.push_back(e);
    }
    SearchDialog *d = buildSearchableDropdown(menu, host.get());
    ASSERT_TRUE(waitOpen(d));
    // The host is grabbed and not the dialog, so the page and the barrier behind the dialog are in
    // the picture as well.
    EXPECT_TRUE(save(host.get(), "dropdown"));
    d->close();
    AppSheet sheet;
    sheet.title = kSureTitle;
    sheet.message = kDeleteMessageText;
    sheet.confirmLabel = kSureConfirm;
    sheet.secondLabel = kSureCancel;
    SheetRoute *route = showAppSheet(sheet, host.get());
    ASSERT_TRUE(waitOpen(route));
    EXPECT_TRUE(save(host.get(), "sheet"));
}
