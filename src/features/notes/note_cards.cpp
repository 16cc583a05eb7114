/*
 * Draws the note and task cards and carries their actions to the notes holder. A card copies its
 * note or task and its index when built; taps open an editor, a menu, a people dialog or a
 * confirmation sheet, and the outcome goes back to the holder as an event carrying that index.
 * Body text passes through codeLinkSpans and codeLinkHtml, so that a "#" with digits becomes a
 * link that opens a file. Callbacks that can run later hold guarded pointers to the card or
 * holder, because either may be gone by then.
 */
#include "features/notes/note_cards.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/app_folders.h"
#include "common/color_utils.h"
#include "common/digits.h"
#include "common/jalali.h"
#include "common/navigation.h"
#include "common/widgets/app_sheet.h"
#include "common/widgets/app_text.h"
#include "common/widgets/palette.h"
#include "common/widgets/popup_menu.h"
#include "common/widgets/profile_picture.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/search_field.h"
#include "features/shared/routes/note_routes.h"
#include "data/sync/quick_search.h"
#include "data/sync/repositories.h"
#include "data/sync/store_access.h"
#include "features/shared/routes/open_routes.h"

namespace kelvaro::notes {

namespace {

const QColor kDoneGreen{0x17, 0xA8, 0x1A};

// Escaping comes before the line breaks, or the inserted tags would be escaped too: "a<b", a
// newline and "c" become "a&lt;b<br>c".
QString htmlText(const QString &text) {
    QString out = text.toHtmlEscaped();
    out.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return out;
}

AppText *cardTitle(const QString &text, const QColor &colour, QWidget *parent) {
    TextOptions o;
    o.size = 20;
    o.bold = true;
    o.colour = colour;
    auto *t = new AppText(text, o, parent);
    t->setWordWrap(true);
    return t;
}

QString deleteAnimation() {
    return assetsFolder() + QStringLiteral("/lottie/anim_delete.json");
}

// Returns after asking for the sheet, without waiting for an answer. The deletion belongs in
// onConfirm, which should capture what it needs by value, since the card may be rebuilt while the
// sheet is up.
void confirmDelete(QWidget *context, const QString &message, std::function<void()> onConfirm) {
    AppSheet sheet;
    sheet.title = kSureTitle;
    sheet.message = message;
    sheet.confirmLabel = kSureConfirm;
    sheet.secondLabel = kSureCancel;
    sheet.confirmIcon = AppIcon::checkCircle;
    sheet.secondIcon = AppIcon::closeCircle;
    sheet.animationPath = deleteAnimation();
    sheet.onConfirm = std::move(onConfirm);
    showAppSheet(std::move(sheet), context);
}

// Copies the related users into plain values and skips empty entries, so the result can be shorter
// than the relation.
std::vector<db::User> usersOf(const db::ToManyRelation<db::User> &relation) {
    std::vector<db::User> out;
    for (const auto &u : relation.items())
        if (u) out.push_back(*u);
    return out;
}

// The person comes from the holder's completedBy map, keyed by task id, and not from the task.
// Without a holder or an entry the result is empty, which callers show as an avatar without an
// image or a list without people.
std::optional<db::User> completingUser(const db::Task &task, const NotesStateHolder *holder) {
    if (!holder) return std::nullopt;
    const auto &by = holder->state().completedBy;
    const auto it = by.find(task.id);
    if (it == by.end()) return std::nullopt;
    return it->second;
}

}  // namespace

// ---- linked text ----------------------------------------------------------------------------

std::vector<CodeRun> codeLinkSpans(const QString &source) {
    // Digits are converted first so that codes typed with Persian digits are found as well; the
    // runs, and so the text on the card, carry the converted digits. "see #12 now" gives "see ",
    // the link "#12" and " now". Joined in order, the runs make up the whole converted text, and
    // an empty text gives no runs.
    const QString text = toAsciiDigits(source);
    std::vector<CodeRun> runs;
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    qsizetype i = 0;
    while (i < text.size()) {
        // A "#" starts a link only when a digit follows directly. In "##5" the first "#" becomes a
        // plain run and "#5" the link.
        if (text[i] == QLatin1Char('#') && i + 1 < text.size() && isDigit(text[i + 1])) {
            qsizetype end = i + 1;
            while (end < text.size() && isDigit(text[end])) ++end;
            runs.push_back({text.mid(i, end - i), true});
            i = end;
            continue;
        }
        // The search starts one past i, so a "#" that is not a link is taken as plain text and the
        // loop moves on. Starting at i would find the same "#" again and never advance.
        qsizetype next = text.indexOf(QLatin1Char('#'), i + 1);
        if (next < 0) next = text.size();
        runs.push_back({text.mid(i, next - i), false});
        i = next;
    }
    return runs;
}

// The link's address drops the "#" while its label keeps it: "#12" becomes the address "code:12"
// with the text "#12". Plain runs take their colour from the outer span, links set their own, and
// both kinds are escaped by htmlText.
QString codeLinkHtml(const std::vector<CodeRun> &runs, const QColor &plain, const QColor &link) {
    QString html = QStringLiteral("<span style=\"color:%1\">").arg(plain.name());
    for (const CodeRun &r : runs) {
        if (r.link) {
            QString code = r.text;
            code.remove(QLatin1Char('#'));
            html += QStringLiteral("<a href=\"code:%1\" style=\"color:%2; text-decoration:none\">%3</a>")
                        .arg(code, link.name(), htmlText(r.text));
        } else {
            html += htmlText(r.text);
        }
    }
    return html + QStringLiteral("</span>");
}

// Reads codeFile right after adding the event, so it relies on the holder having handled the event
// by the time add returns. Returns false, and opens nothing, when the state holds no file for the
// code.
bool openFileByCode(QWidget *from, NotesStateHolder &holder, const QString &code) {
    holder.add(FileCodeTapped{code});
    const std::optional<db::Id> file = holder.state().codeFile;
    if (!file) return false;
    routes::openFileDetails(from, routes::foundFileDetailsArgs(*file));
    return true;
}

CodeLinkText::CodeLinkText(const QString &text, NotesStateHolder *holder, QWidget *parent)
    : QLabel(parent), runs_(codeLinkSpans(text)) {
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setFont(appFont(18, false, QStringLiteral("IranBakhFarsi")));
    setText(codeLinkHtml(runs_, AppColors::secondaryText, kit_colors::blue));
    // Links react to the mouse, but the text cannot be selected.
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // With external opening off, a click emits linkActivated and the "code:" address reaches the
    // handler below instead of the desktop's URL handling.
    setOpenExternalLinks(false);
    QPointer<QLabel> self(this);
    QPointer<NotesStateHolder> h(holder);
    connect(this, &QLabel::linkActivated, this, [self, h](const QString &href) {
        if (!self || !h || !href.startsWith(QStringLiteral("code:"))) return;
        // Position 5 is just past "code:", so "code:12" passes on "12".
        openFileByCode(self, *h, href.mid(5));
    });
}

// ---- editors --------------------------------------------------------------------------------

QString noteEditArgs(const db::Note &note, std::int64_t nowMillis) {
    routes::NoteFormArgs a;
    a.note_id = note.id;
    // The editor gets the theme colour for the stored value, not the raw value, so it opens in the
    // colour the card is drawn in.
    a.color = colorToHexString(noteThemeColor(normalizeNoteColor(note.color)));
    // A note without an alarm opens with the current time, as the editor needs some moment for its
    // date and time buttons.
    a.date = note.alarmDate.value_or(nowMillis);
    a.title = note.title;
    a.body = note.body;
    return routes::routeText(a);
}

// The note id stays unset, which makes the editor show its title for a new note and pass no id
// when saving. The colour is the one that normalizeNoteColor gives for a missing value.
QString newNoteArgs(std::int64_t nowMillis) {
    routes::NoteFormArgs a;
    a.color = colorToHexString(noteThemeColor(normalizeNoteColor(std::nullopt)));
    a.date = nowMillis;
    return routes::routeText(a);
}

bool openNoteEditor(QWidget *from, NotesStateHolder *holder, const QString &args, std::optional<int> index) {
    QPointer<NotesStateHolder> h(holder);
    PageCallbacks callbacks;
    // The result must be exactly a db::Note; other types are ignored, as is a result that arrives
    // after the holder is gone. The note fills the first slot of NotesItemSaved and leaves the
    // task slot empty, and index is passed through as the caller gave it.
    callbacks.onResult = [h, index](const QVariant &result) {
        if (h && result.canConvert<db::Note>() && result.metaType() == QMetaType::fromType<db::Note>())
            h->add(NotesItemSaved{result.value<db::Note>(), std::nullopt, index});
    };
    return openPage(from, QStringLiteral("note_create"), {{QStringLiteral("query"), args}}, std::move(callbacks));
}

bool openTaskEditor(QWidget *from, NotesStateHolder *holder, const QString &args, std::optional<int> index) {
    QPointer<NotesStateHolder> h(holder);
    PageCallbacks callbacks;
    // The counterpart of the note editor's callback: here the task slot is filled and the note
    // slot stays empty.
    callbacks.onResult = [h, index](const QVariant &result) {
        if (h && result.metaType() == QMetaType::fromType<db::Task>())
            h->add(NotesItemSaved{std::nullopt, result.value<db::Task>(), index});
    };
    return openPage(from, QStringLiteral("task_create"), {{QStringLiteral("query"), args}}, std::move(callbacks));
}

// ---- chips and frames ----------------------------------------------------------------------------

DateChip::DateChip(AppIcon icon, QString text, QColor fill, QColor ink, QWidget *parent)
    : QWidget(parent), icon_(icon), text_(std::move(text)), fill_(fill), ink_(ink) {
    setFixedHeight(30);
    // The width is fixed from the text at construction, so the card's row cannot squeeze or
    // stretch the chip.
    setFixedWidth(sizeHint().width());
}

// Must agree with paintEvent in font and spacing, or the text is cut off. The 16 is a margin of 8
// on each side, and the 22 is the icon's 18 plus a gap of 4. A text 90 wide with an icon gives
// 128; painting starts the text at 30, which leaves 128 - 30 - 8 = 90.
QSize DateChip::sizeHint() const {
    const QFontMetrics m(appFont(15));
    return {m.horizontalAdvance(text_) + 16 + (icon_ != AppIcon::none ? 22 : 0), 30};
}

void DateChip::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 5, 5);
    p.fillPath(shape, fill_);
    // Left to right: the icon, then the date.
    int x = 8;
    if (icon_ != AppIcon::none) {
        paintIcon(p, QRectF(x, 6, 18, 18), icon_, ink_);
        x += 22;
    }
    p.setPen(ink_);
    p.setFont(appFont(15));
    p.drawText(QRect(x, 0, width() - x - 8, height()), Qt::AlignVCenter | Qt::AlignLeft, text_);
}

CardFrame::CardFrame(QColor background, QWidget *parent) : Tappable(parent), background_(background) {
    setAttribute(Qt::WA_Hover);
}

void CardFrame::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 5, 5);
    p.fillPath(shape, background_);
}

// ---- note card ------------------------------------------------------------------------------

NoteCard::NoteCard(const db::Note &note, int index, CardContext context, QWidget *parent)
    : CardFrame(noteThemeColor(normalizeNoteColor(note.color)), parent),
      note_(note),
      index_(index),
      context_(context) {
    setObjectName(QStringLiteral("noteCard"));
    setCursor(Qt::PointingHandCursor);
    const QString colour = normalizeNoteColor(note.color);
    const QColor ink = noteContrastColor(colour);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(12, 12, 12, 12);
    col->setSpacing(0);
    col->addWidget(cardTitle(note.title.value_or(QString()), ink, this));
    col->addSpacing(8);
    col->addWidget(new CodeLinkText(note.body.value_or(QString()), context.holder, this));
    col->addSpacing(10);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    // Ink and card colour swap roles: the chip is filled with the card's contrast colour and its
    // date is written in the card's background colour.
    row->addWidget(new DateChip(AppIcon::none, jalaliDateText(note.alarmDate, true), ink, background(), this));
    col->addLayout(row);
    QPointer<NoteCard> self(this);
    // The arguments are built at the tap and not with the card, so a note without an alarm gets
    // the time of the tap.
    onTap = [self] {
        if (!self || !self->context_.holder) return;
        openNoteEditor(self, self->context_.holder,
                       noteEditArgs(self->note_, QDateTime::currentMSecsSinceEpoch()), self->index_);
    };
    onLongPress = [self] {
        if (self) self->askDelete();
    };
}

// Index and id are copied now because the card may no longer exist when the sheet is confirmed.
// The true in the event marks a note; TaskCard::askDelete sends false.
void NoteCard::askDelete() {
    QPointer<NotesStateHolder> h(context_.holder);
    const int index = index_;
    const db::Id id = note_.id;
    confirmDelete(this, kDeleteNoteMessage, [h, index, id] {
        if (h) h->add(NotesItemDeleteConfirmed{index, true, id});
    });
}

// ---- task card ------------------------------------------------------------------------------

QStringList TaskCard::menuLabels(bool managerLevel) {
    // The order here is the order in the menu. Below manager level a task can only be marked as
    // done.
    if (managerLevel) return {kMenuEdit, kMenuDelete, kMenuDone};
    return {kMenuDone};
}

// The layout depends on isDone. An open task has the menu button in its header; a finished one has
// the avatar of whoever completed it there, and a second date chip below. That choice is made
// once, so a change of status needs a new card.
TaskCard::TaskCard(const db::Task &task, int index, const sync::AccountScope &account, CardContext context,
                   QWidget *parent)
    : CardFrame(noteThemeColor(normalizeNoteColor(task.color)), parent),
      task_(task),
      index_(index),
      managerLevel_(isManagerLevel(account)),
      context_(context) {
    setObjectName(QStringLiteral("taskCard"));
    const QColor ink = noteContrastColor(normalizeNoteColor(task.color));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(12, 12, 12, 12);
    col->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->addWidget(cardTitle(task.title.value_or(QString()), ink, this), 1);
    QPointer<TaskCard> self(this);
    if (!task.isDone) {
        menu_ = new Tappable(this);
        menu_->setObjectName(QStringLiteral("taskMenuButton"));
        menu_->setFixedSize(32, 32);
        menu_->setCursor(Qt::PointingHandCursor);
        auto *icon = new IconView(AppIcon::dotsVertical, 24, ink, menu_);
        icon->move(4, 4);
        menu_->onTap = [self] {
            if (self) self->openMenu();
        };
        header->addWidget(menu_, 0, Qt::AlignTop);
    } else {
        doneBy_ = new Tappable(this);
        doneBy_->setObjectName(QStringLiteral("taskDoneBy"));
        doneBy_->setFixedSize(32, 32);
        doneBy_->setCursor(Qt::PointingHandCursor);
        const auto who = completingUser(task, context.holder);
        // An unknown person gives an empty image path, so the avatar and its tap target are there
        // even when the holder has no entry for the task.
        auto *avatar = new PersonAvatar(who ? who->image.value_or(QString()) : QString(), 30, 30, std::nullopt, doneBy_);
        avatar->move(0, 0);
        auto *badge = new QWidget(doneBy_);
        // Flush with the lower right corner of the 32 by 32 button, since 21 + 11 = 32.
        badge->setGeometry(21, 21, 11, 11);
        badge->setStyleSheet(QStringLiteral("background:%1; border-radius:2px;").arg(kDoneGreen.name()));
        auto *tick = new IconView(AppIcon::check, 11, Qt::white, badge);
        tick->move(0, 0);
        doneBy_->onTap = [self] {
            if (self) self->showDoneBy();
        };
        header->addWidget(doneBy_, 0, Qt::AlignTop);
    }
    col->addLayout(header);
    col->addSpacing(8);
    col->addWidget(new CodeLinkText(task.body.value_or(QString()), context.holder, this));
    col->addSpacing(10);

    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    const std::vector<db::User> people = usersOf(task.assignedTo);
    if (!people.empty()) {
        assignees_ = new Tappable(this);
        assignees_->setObjectName(QStringLiteral("taskAssignees"));
        assignees_->setCursor(Qt::PointingHandCursor);
        // At most four pictures are drawn, while the dialog behind the tap lists all the assigned
        // people.
        pictures_ = int(std::min<std::size_t>(people.size(), 4));
        // The first picture takes 30 and each further one adds 20: three need 70 and four need 90.
        assignees_->setFixedSize(30 + 20 * (pictures_ - 1), 30);
        // Each next picture 20 further along the reading direction, overlapping the one before.
        for (int i = 0; i < pictures_; ++i) {
            auto *a = new PersonAvatar(people[std::size_t(i)].image.value_or(QString()), 30, 30,
                                       AvatarBorder{background(), 1}, assignees_);
            // Placed from the right edge leftwards. With four pictures in a width of 90 the
            // positions are 60, 40, 20 and 0, so the last one ends exactly at the left edge.
            a->move(assignees_->width() - 30 - 20 * i, 0);
        }
        assignees_->onTap = [self] {
            if (self) self->showAssigned();
        };
        row->addWidget(assignees_);
    }
    row->addStretch(1);
    row->addSpacing(8);
    row->addWidget(new DateChip(AppIcon::clock, jalaliDateText(task.create, true), ink, background(), this));
    col->addLayout(row);
    if (task.isDone) {
        col->addSpacing(5);
        auto *doneRow = new QHBoxLayout;
        doneRow->addStretch(1);
        doneRow->addWidget(new DateChip(AppIcon::checkAll, jalaliDateText(task.endDate, true), ink, background(), this));
        col->addLayout(doneRow);
        // A finished task has no menu, so for managers a long press takes the place of the delete
        // entry.
        if (managerLevel_) {
            onLongPress = [self] {
                if (self) self->askDelete();
            };
        }
    }
}

void TaskCard::openMenu() {
    // Finished tasks have no menu button, and the menu's position below is taken from it.
    if (!menu_) return;
    QPointer<TaskCard> self(this);
    std::vector<PopupMenuItem> items;
    int value = 0;
    for (const QString &label : menuLabels(managerLevel_)) {
        PopupMenuItem item;
        item.value = value++;
        item.label = label;
        // The action is chosen by label, not by value, because the values shift with the account:
        // the done entry is 2 in the manager's menu of three and 0 when it stands alone.
        item.onChosen = [self, label] {
            if (!self || !self->isVisible()) return;
            if (label == kMenuEdit) {
                // Only the task's id goes to the editor, unlike a note, whose title, body, colour
                // and date travel in the arguments.
                routes::TaskFormArgs a;
                a.note_id = self->task_.id;
                openTaskEditor(self, self->context_.holder, routes::routeText(a), self->index_);
            } else if (label == kMenuDelete) {
                self->askDelete();
            } else {
                self->askDone();
            }
        };
        items.push_back(std::move(item));
    }
    // 15 in from the button's left edge and 10 below its bottom.
    const QPoint at = menu_->mapToGlobal(QPoint(15, menu_->height() + 10));
    showPopupMenu(this, at, std::move(items));
}

void TaskCard::askDelete() {
    QPointer<NotesStateHolder> h(context_.holder);
    const int index = index_;
    const db::Id id = task_.id;
    confirmDelete(this, kDeleteTaskMessage, [h, index, id] {
        if (h) h->add(NotesItemDeleteConfirmed{index, false, id});
    });
}

void TaskCard::askDone() {
    QPointer<NotesStateHolder> h(context_.holder);
    // The whole task is copied for the event, so the confirmation still works if the card is
    // rebuilt while the dialog is open. The text typed there is sent along with it.
    const db::Task task = task_;
    const int index = index_;
    SearchField dialog(kDescriptionLabel,
                       [h, task, index](const QString &text) {
                           if (h) h->add(TaskDoneConfirmed{task, index, text});
                       },
                       kDoneDialogTitle);
    dialog.icon = AppIcon::checkCircle;
    dialog.iconSize = 22;
    dialog.maxLines = 5;
    dialog.show(this);
}

SearchDialog *TaskCard::showAssigned() {
    return showTaskPeopleDialog(this, kAssignedToTitle, usersOf(task_.assignedTo), std::nullopt);
}

// Lists one person at most, or nobody when the holder does not know who completed the task. A
// missing description becomes an empty text, for which the dialog leaves out the description part.
SearchDialog *TaskCard::showDoneBy() {
    std::vector<db::User> users;
    if (auto who = completingUser(task_, context_.holder)) users.push_back(*who);
    return showTaskPeopleDialog(this, kDoneByTitle, users, task_.description.value_or(QString()));
}

SearchDialog *showTaskPeopleDialog(QWidget *context, const QString &title, const std::vector<db::User> &users,
                                   const std::optional<QString> &description) {
    // Copies for the body builder, which captures them by value and so does not depend on the
    // caller's references.
    const std::vector<db::User> people = users;
    const std::optional<QString> text = description;
    auto body = [people, text, context]() -> QWidget * {
        auto *inner = new QWidget;
        inner->setObjectName(QStringLiteral("taskPeopleList"));
        auto *col = new QVBoxLayout(inner);
        col->setContentsMargins(10, 0, 10, 10);
        col->setSpacing(0);
        for (const db::User &u : people) {
            auto *row = new QWidget(inner);
            row->setFixedHeight(65);
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->addWidget(new PersonAvatar(u.image.value_or(QString()), 50, 50, std::nullopt, row));
            auto *names = new QVBoxLayout;
            names->setSpacing(0);
            TextOptions n;
            n.size = 20;
            n.bold = true;
            n.colour = AppColors::text;
            names->addWidget(new AppText(u.fullName.value_or(QString()), n, row));
            TextOptions m;
            m.size = 16;
            names->addWidget(new AppText(u.mobile.value_or(QString()), m, row));
            line->addLayout(names, 1);
            col->addWidget(row);
        }
        if (text && !text->isEmpty()) {
            col->addSpacing(15);
            TextOptions h;
            h.size = 22;
            h.alignment = Qt::AlignCenter;
            h.colour = AppColors::text;
            col->addWidget(new AppText(kDescriptionLabel, h, inner));
            col->addSpacing(15);
            TextOptions d;
            d.size = 18;
            d.alignment = Qt::AlignCenter;
            d.colour = AppColors::secondaryText;
            auto *desc = new AppText(*text, d, inner);
            desc->setWordWrap(true);
            col->addWidget(desc);
        }
        auto *scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setStyleSheet(scrollListStyle());
        scroll->setWidget(inner);
        // The scroll area gets a fixed height worked out from its content: two people without a
        // description need 130. The 65 must match the row height set above.
        double height = 65.0 * double(people.size());
        if (text && !text->isEmpty()) {
            // The text is measured with the font size it is shown in, wrapped at 500 as an
            // estimate for the dialog of 550. The extra 80 makes room for the heading and the
            // spacing around it.
            const QFontMetrics fm(appFont(18));
            height += fm.boundingRect(QRect(0, 0, 500, 10000), Qt::TextWordWrap, *text).height() + 80;
        }
        const double screen = context && context->window() ? context->window()->height() : 800;
        // Capped at 0.6 of the window's height, beyond which the list scrolls. Twelve people need
        // 780, but in a window 1000 high they get 600; without a window the assumed 800 gives a
        // limit of 480.
        scroll->setFixedHeight(int(std::min(height, 0.6 * screen)));
        return scroll;
    };
    return showFramedDialog(context, 550, title, AppIcon::accountMultiple, true, body);
}

}  // namespace kelvaro::notes
