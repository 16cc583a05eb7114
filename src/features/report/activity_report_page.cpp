/*
 * Builds the report screen once and afterwards refills its labels and count rows from the holder's
 * state. A tap becomes an event for the holder, and the status of the state that comes back
 * decides in onState() between a redraw and a chooser. What the user picks there goes back as
 * another event, so the page never changes the period itself. A tile does two things with one tap:
 * it chooses the kind the table counts and opens the matching file list. The destructor closes the
 * holder first, then disposes of a chooser still open.
 */
#include "features/report/activity_report_page.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/app_folders.h"
#include "common/jalali.h"
#include "common/navigation.h"
#include "common/pickers/date_picker_sheet.h"
#include "common/widgets/app_text.h"
#include "common/widgets/chrome.h"
#include "common/widgets/icons.h"
#include "common/widgets/layout_clearing.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "features/shared/routes/file_routes.h"
#include "features/shared/routes/open_routes.h"

namespace kelvaro::report {
namespace {

// The cap on the column: content 1000 wide leaves 300 over, about 150 for each side stretch, while
// content 600 wide goes wholly to the column.
constexpr int kColumnWidth = 700;

// A rounded box in the card colour, or bordered when asked; taps go to onTap.
class Box : public Tappable {
public:
    Box(bool bordered, QWidget *parent = nullptr) : Tappable(parent), bordered_(bordered) {
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel inwards on each side: a 1 px pen is centred on its path, so on the bare
        // rect its outer half would be clipped.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (bordered_) {
            // lighter() takes a percentage: 250 raises the brightness by day, while 80, being
            // under 100, darkens the border at night.
            p.setPen(QPen(AppColors::secondaryText.lighter(nightMode() ? 80 : 250), 1));
            p.setBrush(AppColors::fieldFill);
            p.drawRoundedRect(r, 10, 10);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(AppColors::dialogBackground);
            p.drawRoundedRect(r, 15, 15);
        }
    }

private:
    bool bordered_;
};

// A separator one pixel thick. Its background is what shows, since the style sheet takes the
// frame's border away.
QFrame *line(Qt::Orientation orientation, QWidget *parent) {
    auto *l = new QFrame(parent);
    l->setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    l->setFixedSize(orientation == Qt::Horizontal ? QSize(QWIDGETSIZE_MAX, 1) : QSize(1, QWIDGETSIZE_MAX));
    if (orientation == Qt::Horizontal) l->setMinimumWidth(0);
    l->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(AppColors::secondaryText.name()));
    return l;
}

AppText *text(const QString &value, double size, bool bold, QWidget *parent,
              Qt::Alignment align = Qt::AlignCenter, std::optional<QColor> colour = std::nullopt) {
    TextOptions o;
    o.size = size;
    o.bold = bold;
    o.alignment = align;
    o.colour = colour;
    return new AppText(value, o, parent);
}

// A row of three equal cells, with thin lines between them in the header.
QWidget *tableRow(const QStringList &cells, bool header, QWidget *parent) {
    auto *row = new QWidget(parent);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 6, 0, 6);
    h->setSpacing(0);
    // The cells share stretch 1 and the lines have none, so the header's columns stand over those
    // of the count rows, give or take its one-pixel lines.
    for (int i = 0; i < cells.size(); ++i) {
        if (i > 0 && header) h->addWidget(line(Qt::Vertical, row));
        auto *cell = text(cells[i], header ? 16 : 17, header, row);
        // tableRows() looks the texts up by this name.
        cell->setObjectName(QStringLiteral("cell"));
        h->addWidget(cell, 1);
    }
    return row;
}

}  // namespace

QString reportPageTitle(const std::optional<db::User> &account) {
    QString name;
    if (account) {
        name = account->accountKind == db::AccountKind::user ? account->businessName.value_or(QString())
                                                             : account->fullName.value_or(QString());
    }
    // The space is added whatever the name is, so with no account, or one whose name is not
    // stored, the title ends in a space.
    return kReportTitle + QLatin1Char(' ') + name;
}

ActivityReportPage::ActivityReportPage(sync::LocalStore &local, const QString &query,
                                       ActivityReportHolder::Clock clock, QWidget *parent)
    : QWidget(parent), holder_(std::make_unique<ActivityReportHolder>(local, std::move(clock))) {
    // Mirrors the row layouts below: what is added first stands at the right, so the start date is
    // right of the end date.
    setLayoutDirection(Qt::RightToLeft);
    auto *area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    // The kit's slim bar, over the page's own background.
    area->setStyleSheet(scrollListStyle() +
                        QStringLiteral("QScrollArea { background: %1; }").arg(AppColors::pageBackground.name()));
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *centre = new QHBoxLayout(content);
    centre->setContentsMargins(0, 0, 0, 0);
    // The column takes every free pixel up to its maximum; the sides only what is left.
    centre->addStretch(0);
    column_ = new QWidget(content);
    column_->setObjectName(QStringLiteral("reportColumn"));
    column_->setMaximumWidth(kColumnWidth);
    column_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    centre->addWidget(column_, 1);
    centre->addStretch(0);
    area->setWidget(content);

    auto *col = new QVBoxLayout(column_);
    col->setContentsMargins(10, 15, 10, 15);
    col->setSpacing(15);

    // The period card.
    auto *period = new Box(false, column_);
    auto *pc = new QVBoxLayout(period);
    pc->setContentsMargins(15, 15, 15, 15);
    pc->setSpacing(12);
    auto *head = new QHBoxLayout;
    head->addWidget(text(QStringLiteral("فیلتر تاریخ"), 19, true, period, Qt::AlignRight | Qt::AlignVCenter));
    head->addStretch(1);
    quick_ = new Box(true, period);
    quick_->setObjectName(QStringLiteral("quickRange"));
    quick_->setCursor(Qt::PointingHandCursor);
    auto *qh = new QHBoxLayout(quick_);
    qh->setContentsMargins(12, 6, 8, 6);
    // -1 is the state's initial quickRange. The quick menu counts from 0, so no entry of it sends
    // this value.
    quickLabel_ = text(sync::quickRangeLabel(-1), 16, false, quick_);
    qh->addWidget(quickLabel_);
    qh->addWidget(new IconView(AppIcon::chevronDown, 22, AppColors::accentText, quick_));
    quick_->onTap = [this] { holder_->add(QuickRangeMenuRequested{}); };
    head->addWidget(quick_);
    pc->addLayout(head);
    auto *dates = new QHBoxLayout;
    dates->setSpacing(15);
    // Builds one labelled date field and hands the box and its value text back through the
    // reference parameters, so both fields share the code. Capturing the locals by reference works
    // because it runs only inside the constructor; the onTap handlers outlive that and capture
    // just the page.
    const auto dateColumn = [&](const QString &label, Tappable *&field, AppText *&value) {
        auto *c = new QVBoxLayout;
        c->setSpacing(6);
        c->addWidget(text(label, 16, false, period, Qt::AlignRight | Qt::AlignVCenter, AppColors::secondaryText));
        field = new Box(true, period);
        field->setCursor(Qt::PointingHandCursor);
        field->setMinimumHeight(48);
        auto *fh = new QHBoxLayout(field);
        fh->setContentsMargins(12, 6, 12, 6);
        fh->addWidget(new IconView(AppIcon::calendar, 22, AppColors::accentText, field));
        value = text(QString(), 18, false, field);
        fh->addWidget(value, 1);
        c->addWidget(field);
        dates->addLayout(c, 1);
    };
    dateColumn(QStringLiteral("تاریخ شروع"), startField_, startLabel_);
    dateColumn(QStringLiteral("تاریخ پایان"), endField_, endLabel_);
    startField_->setObjectName(QStringLiteral("startDate"));
    endField_->setObjectName(QStringLiteral("endDate"));
    startField_->onTap = [this] { holder_->add(StartDatePickerRequested{}); };
    endField_->onTap = [this] { holder_->add(EndDatePickerRequested{}); };
    pc->addLayout(dates);
    col->addWidget(period);

    // The totals card.
    auto *totals = new Box(false, column_);
    auto *tc = new QVBoxLayout(totals);
    tc->setContentsMargins(15, 15, 15, 15);
    tc->setSpacing(12);
    tc->addWidget(text(QStringLiteral("گزارش کلی فایل ها"), 19, true, totals, Qt::AlignRight | Qt::AlignVCenter));
    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(15);
    const auto tile = [&](const QString &label, Tappable *&t, AppText *&number) {
        t = new Box(true, totals);
        t->setCursor(Qt::PointingHandCursor);
        auto *v = new QVBoxLayout(t);
        v->setContentsMargins(10, 12, 10, 12);
        v->addWidget(text(label, 16, false, t));
        number = text(QStringLiteral("0"), 26, true, t, Qt::AlignCenter, AppColors::accentText);
        v->addWidget(number);
        tiles->addWidget(t, 1);
    };
    tile(QStringLiteral("فایل های ثبت شده"), registered_, registeredNumber_);
    tile(QStringLiteral("فایل های بایگانی شده"), archived_, archivedNumber_);
    registered_->setObjectName(QStringLiteral("registeredTile"));
    archived_->setObjectName(QStringLiteral("archivedTile"));
    registered_->onTap = [this] { openFileList(false); };
    archived_->onTap = [this] { openFileList(true); };
    tc->addLayout(tiles);
    col->addWidget(totals);

    // The per-type card.
    table_ = new Box(false, column_);
    auto *rc = new QVBoxLayout(table_);
    rc->setContentsMargins(15, 15, 15, 15);
    rc->setSpacing(8);
    rowsHeading_ = text(QString(), 19, true, table_, Qt::AlignRight | Qt::AlignVCenter);
    rc->addWidget(rowsHeading_);
    rc->addWidget(tableRow({QStringLiteral("نوع ملک"), QStringLiteral("فایل های ملکی"),
                            QStringLiteral("فایل های متقاضی")},
                           true, table_));
    rc->addWidget(line(Qt::Horizontal, table_));
    // The count rows have a layout of their own, so render() can empty it without touching the
    // heading, the header row or the line under it.
    tableRows_ = new QVBoxLayout;
    tableRows_->setSpacing(0);
    rc->addLayout(tableRows_);
    col->addWidget(table_);
    col->addStretch(1);

    PageScaffoldOptions frame;
    frame.title = reportPageTitle(std::nullopt);
    frame.actionIcon = AppIcon::chartAreaspline;
    frame.showAction = true;
    // Tapping the icon runs this empty function, so it serves as an emblem only.
    frame.onAction = [] {};
    frame.body = area;
    frame.canGoBack = true;
    scaffold_ = fillWithPageScaffold(this, std::move(frame));

    // Connected before ReportOpened is sent, so no state that event leads to is missed. The
    // render() in between needs scaffold_ and every label to exist; it fills the page from the
    // initial state, with zero totals and no rows, until the first count arrives.
    connect(holder_.get(), &StateHolderBase::stateChanged, this, [this] { onState(); });
    render();
    holder_->add(ReportOpened{query});
}

// Closes the holder while the page's widgets still exist. chooser_ is a QPointer, so a chooser
// already destroyed reads as null and is skipped.
ActivityReportPage::~ActivityReportPage() {
    if (holder_) holder_->close();
    if (chooser_) chooser_->deleteLater();
}

// The three chooser statuses skip render(), because such a state brings no new figures.
void ActivityReportPage::onState() {
    const ActivityReportStatus status = holder_->state().status;
    if (status == ActivityReportStatus::open || status == ActivityReportStatus::normal) {
        render();
    } else {
        openChooser(status);
    }
}

// Copies the whole state into the widgets and can be called any number of times: texts are
// replaced and the count rows are built anew.
void ActivityReportPage::render() {
    const ActivityReportState &s = holder_->state();
    // The header may have no title view, in which case the title is left alone.
    if (AppText *title = scaffold_->headerBar()->titleView()) title->setFullText(reportPageTitle(s.account));
    quickLabel_->setFullText(sync::quickRangeLabel(s.quickRange));
    startLabel_->setFullText(jalaliDateText(s.startDate));
    endLabel_->setFullText(jalaliDateText(s.endDate));
    registeredNumber_->setFullText(formatThousands(qint64(s.registeredTotal)));
    archivedNumber_->setFullText(formatThousands(qint64(s.archivedTotal)));
    // The kind changes this heading and the rows below it; the two totals above are shown for both
    // kinds at once.
    rowsHeading_->setFullText(s.reportKind == 1 ? QStringLiteral("گزارش فایل های بایگانی به تفکیک نوع ملک")
                                                : QStringLiteral("گزارش فایل های ثبت شده به تفکیک نوع ملک"));
    // The old rows must go first, or each redraw would append another set under the last one.
    clearLayout(tableRows_, LayoutWidgets::deleteNow);
    for (std::size_t i = 0; i < s.rows.size(); ++i) {
        const PropertyTypeCountRow &r = s.rows[i];
        // Lines go between rows only: three types give five items, row, line, row, line, row.
        // tableRows() relies on telling them apart.
        if (i > 0) tableRows_->addWidget(line(Qt::Horizontal, table_));
        auto *row = tableRow({r.title, formatThousands(qint64(r.offers)), formatThousands(qint64(r.requests))},
                             false, table_);
        row->setObjectName(QStringLiteral("countRow"));
        tableRows_->addWidget(row);
    }
}

// Opens the quick-range menu for quick; otherwise start picks the start date's sheet and the
// remaining case the end date's.
void ActivityReportPage::openChooser(ActivityReportStatus status) {
    // One chooser at a time: a further request is dropped while one is open, but one that is
    // already closing does not block the next.
    if (chooser_ && !chooser_->isClosing()) return;
    // The handlers below may run after the page is gone, so they hold a QPointer and test it
    // instead of capturing the page itself.
    QPointer<ActivityReportPage> self(this);
    if (status == ActivityReportStatus::quick) {
        SearchableDropdown menu;
        menu.title = QStringLiteral("انتخاب سریع");
        menu.leading = [] { return new IconView(AppIcon::calendar, 22, AppColors::accentText); };
        for (int i = 0; i < sync::kQuickRangeCount; ++i) {
            // The entry's value is the range's index, which onSelected gets back and passes on
            // unchanged as QuickRangeChosen.
            menu.entries.push_back(menuEntry(sync::quickRangeLabel(i), i));
        }
        menu.onSelected = [self](int index) {
            if (self) self->holder_->add(QuickRangeChosen{index});
        };
        chooser_ = buildSearchableDropdown(std::move(menu), this);
        return;
    }
    const ActivityReportState &s = holder_->state();
    const bool start = status == ActivityReportStatus::start;
    // The sheet starts on the date now set. A date below 1, such as the initial 0, counts as
    // unset, and the sheet gets no starting day.
    const std::int64_t initial = start ? s.startDate : s.endDate;
    chooser_ = pickers::showDatePickerSheet(
        this, QStringLiteral("انتخاب تاریخ"), pickers::DatePickerMode::day,
        initial >= 1 ? std::optional<qint64>(initial) : std::nullopt, [self, start](qint64 picked) {
            if (!self) return;
            // The start is put at the day's first second and the end at its last, so both ends are
            // inclusive: picking the same day twice gives 0:00:00 to 23:59:59 rather than an empty
            // period.
            if (start)
                self->holder_->add(StartDateChosen{dateWithDay(picked, 0, 0, 0)});
            else
                self->holder_->add(EndDateChosen{dateWithDay(picked, 23, 59, 59)});
        });
}

// Opens the files behind a tile's number: the period and account come from the shown state, not
// from a choice still being counted.
void ActivityReportPage::openFileList(bool archived) {
    const ActivityReportState &s = holder_->state();
    // Built before the kind event is sent: s refers to the holder's own state, which that event
    // may change, while args stays as it was at the tap.
    const routes::FileListArgs args =
        routes::reportFileListArgs(s.startDate, s.endDate, archived, s.account, assetsFolder());
    // Makes the table follow the tile: the archived tile sends kind 1, the registered one kind 0.
    holder_->add(ReportKindChosen{archived ? 1 : 0});
    routes::openFileList(this, args);
}

QString ActivityReportPage::quickText() const { return quickLabel_->fullText(); }
QString ActivityReportPage::startText() const { return startLabel_->fullText(); }
QString ActivityReportPage::endText() const { return endLabel_->fullText(); }
QString ActivityReportPage::registeredText() const { return registeredNumber_->fullText(); }
QString ActivityReportPage::archivedText() const { return archivedNumber_->fullText(); }
QString ActivityReportPage::rowsHeading() const { return rowsHeading_->fullText(); }

// Reads the rows back from the widgets rather than the state, so it returns what render() really
// put on the page. The header is not in this layout and never appears.
QList<QStringList> ActivityReportPage::tableRows() const {
    QList<QStringList> out;
    for (int i = 0; i < tableRows_->count(); ++i) {
        QWidget *row = tableRows_->itemAt(i)->widget();
        // Skips the separator lines, which carry no such name.
        if (!row || row->objectName() != QLatin1String("countRow")) continue;
        QStringList cells;
        // findChildren() lists the cells in the order tableRow() created them, which keeps the
        // three columns in place.
        for (auto *cell : row->findChildren<AppText *>(QStringLiteral("cell"))) cells << cell->fullText();
        out << cells;
    }
    return out;
}

}  // namespace kelvaro::report
