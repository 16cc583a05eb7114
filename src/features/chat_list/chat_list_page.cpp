/*
 * Shows the conversations of a ChatListHolder as a scrolling column of rows and opens a thread
 * when a row is tapped. The holder starts loading in its own constructor; the page draws the state
 * it finds and draws again on each stateChanged. Every drawing deletes all rows and makes new
 * ones, so a row never updates itself and takes its texts once, from conversationRowTexts. The
 * column's side margins follow the viewport's width through an event filter.
 */
#include "features/chat_list/chat_list_page.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "common/jalali.h"
#include "common/navigation.h"
#include "common/widgets/app_text.h"
#include "common/widgets/chrome.h"
#include "common/widgets/palette.h"
#include "common/widgets/profile_picture.h"

namespace kelvaro::chat_list {

namespace {

constexpr int kMaxWidth = 700;

// The red count of unseen messages: at least 25 wide, 25 high, corners 12.5.
class UnseenBadge : public QWidget {
public:
    UnseenBadge(const QString &text, QWidget *parent) : QWidget(parent), text_(text) {
        setObjectName(QStringLiteral("unseenBadge"));
        setProperty("count", text);
        const QFontMetrics fm(appFont(14));
        // Text 8 wide would need 18 and gets the minimum of 25, text 24 wide gets 34. The
        // measuring font must stay the one paintEvent uses, or long counts would be cut off.
        setFixedSize(std::max(25, fm.horizontalAdvance(text_) + 10), 25);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xF4, 0x43, 0x36));
        // The radius is half the height, so the smallest badge is a circle and wider ones have
        // round ends.
        p.drawRoundedRect(QRectF(rect()), 12.5, 12.5);
        p.setPen(Qt::white);
        p.setFont(appFont(14));
        p.drawText(rect(), Qt::AlignCenter, text_);
    }

private:
    QString text_;
};

AppText *rowText(const QString &text, double size, const QColor &colour, QWidget *parent, bool oneLine) {
    TextOptions o;
    o.size = size;
    o.colour = colour;
    // One-line texts end in an ellipsis and do not wrap; otherwise the text wraps over as many
    // lines as it needs.
    if (oneLine) {
        o.maxLines = 1;
        o.ellipsis = true;
    }
    auto *label = new AppText(text, o, parent);
    label->setWordWrap(!oneLine);
    return label;
}

}  // namespace

ConversationRowTexts conversationRowTexts(const Conversation &c) {
    // Missing names, pictures and messages become empty strings, while date and badge stay unset
    // so that the row can leave them out.
    ConversationRowTexts t;
    t.name = c.name.value_or(QString());
    t.picture = c.image.value_or(QString());
    if (c.lastMessage) {
        t.lastMessage = c.lastMessage->message.value_or(QString());
        // A message without its time shows no date (never the epoch's).
        if (const auto ms = c.lastMessage->createdAtMs()) t.date = jalaliDateText(*ms);
    }
    // A count that is missing, zero or negative gives no badge.
    if (c.count && *c.count > 0) t.badge = QString::number(*c.count);
    return t;
}

int chatListInset(int width) {
    // A width of 1000 gives 150 on each side; 700 and less give 0.
    return width > kMaxWidth ? (width - kMaxWidth) / 2 : 0;
}

QMap<QString, QString> conversationQuery(const Conversation &conversation) {
    // Built from the same ChatThreadArgs that a tap on the row passes on.
    return routes::chatThreadQuery(routes::ChatThreadArgs{conversation});
}

// ---- ConversationRow ----

ConversationRow::ConversationRow(const Conversation &conversation, QWidget *parent)
    : QWidget(parent), conversation_(conversation) {
    setObjectName(QStringLiteral("conversationRow"));
    setLayoutDirection(Qt::RightToLeft);
    setCursor(Qt::PointingHandCursor);
    const ConversationRowTexts texts = conversationRowTexts(conversation);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 5, 10, 5);
    row->setSpacing(0);

    ProfilePictureOptions picture;
    picture.pictureUrl = texts.picture;
    picture.width = 70;
    picture.height = 70;
    picture.shape = PictureShape::circle;
    picture.filterQuality = Qt::FastTransformation;
    picture.placeholderIcon = AppIcon::messageBulleted;
    picture.iconSize = 80;
    picture.iconColour = AppColors::secondaryText;
    picture_ = new ProfilePicture(picture, this);
    picture_->setFixedSize(70, 70);
    row->addWidget(picture_, 0, Qt::AlignVCenter);
    row->addSpacing(10);

    auto *middle = new QVBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    // Equal stretches above and below keep the name and the message centred in the row's height.
    middle->addStretch(1);
    name_ = rowText(texts.name, 18, AppColors::text, this, true);
    name_->setObjectName(QStringLiteral("conversationName"));
    middle->addWidget(name_);
    middle->addSpacing(10);
    last_ = rowText(texts.lastMessage, 14, AppColors::secondaryText, this, true);
    last_->setObjectName(QStringLiteral("conversationLastMessage"));
    middle->addWidget(last_);
    middle->addStretch(1);
    row->addLayout(middle, 1);
    row->addSpacing(10);

    auto *end = new QVBoxLayout;
    end->setContentsMargins(0, 0, 0, 0);
    end->setSpacing(0);
    end->addStretch(1);
    if (texts.date) {
        date_ = rowText(*texts.date, 14, AppColors::secondaryText, this, true);
        date_->setObjectName(QStringLiteral("conversationDate"));
        // The date is set left to right so that its parts keep their order inside the
        // right-to-left row.
        date_->setLayoutDirection(Qt::LeftToRight);
        end->addWidget(date_, 0, Qt::AlignLeft);
    }
    end->addSpacing(10);
    if (texts.badge) {
        badge_ = new UnseenBadge(*texts.badge, this);
        end->addWidget(badge_, 0, Qt::AlignLeft);
    } else {
        // An empty box of the smallest badge's size takes its place, so the end column keeps its
        // height and least width and the date does not shift between rows with and without a
        // badge.
        space_ = new QWidget(this);
        space_->setObjectName(QStringLiteral("badgeSpace"));
        space_->setFixedSize(25, 25);
        end->addWidget(space_, 0, Qt::AlignLeft);
    }
    end->addStretch(1);
    row->addLayout(end);
}

void ConversationRow::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), AppColors::surface);
}

void ConversationRow::mouseReleaseEvent(QMouseEvent *event) {
    // The release must come from the left button and lie inside the row, so dragging off before
    // letting go cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit tapped();
    QWidget::mouseReleaseEvent(event);
}

// ---- ChatListPage ----

ChatListPage::ChatListPage(std::unique_ptr<ChatListHolder> holder, QWidget *parent)
    : QWidget(parent), holder_(std::move(holder)) {
    setObjectName(QStringLiteral("chatListPage"));
    setLayoutDirection(Qt::RightToLeft);
    // A replaceable default: rows look openThread up when tapped, so a new function also applies
    // to rows already shown.
    openThread = [](QWidget *from, const routes::ChatThreadArgs &args) { routes::openChatThread(from, args); };
    auto *body = new QWidget;
    body->setAutoFillBackground(true);
    QPalette background = body->palette();
    background.setColor(QPalette::Window, AppColors::pageBackground);
    body->setPalette(background);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    area_ = new QScrollArea(body);
    area_->setObjectName(QStringLiteral("chatListArea"));
    area_->setFrameShape(QFrame::NoFrame);
    area_->setWidgetResizable(true);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area_->viewport()->setAutoFillBackground(false);
    // The viewport is watched and not the page, because its width already leaves out a visible
    // vertical scroll bar.
    area_->viewport()->installEventFilter(this);
    content_ = new QWidget;
    content_->setAutoFillBackground(false);
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(0, 8, 0, 8);
    column_->setSpacing(6);
    // This stretch stays the last item in the column and pushes the rows to the top; render()
    // inserts ahead of it.
    column_->addStretch(1);
    area_->setWidget(content_);
    bodyLayout->addWidget(area_);

    PageScaffoldOptions frame;
    frame.title = kChatListTitle;
    frame.actionIcon = AppIcon::chatSleep;
    frame.showAction = true;
    frame.onAction = [] {};
    frame.body = body;
    frame.canGoBack = true;
    fillWithPageScaffold(this, std::move(frame));

    // The holder may have emitted before this connection existed, so the page also draws once by
    // hand right after connecting.
    if (holder_) connect(holder_.get(), &StateHolderBase::stateChanged, this, [this] { render(); });
    render();
}

ChatListPage::~ChatListPage() {
    if (holder_) holder_->close();
}

bool ChatListPage::eventFilter(QObject *watched, QEvent *event) {
    // Only reacts and lets the event go on, so the scroll area still handles its own resize.
    if (watched == area_->viewport() && event->type() == QEvent::Resize) fitInset();
    return QWidget::eventFilter(watched, event);
}

void ChatListPage::fitInset() {
    const int inset = chatListInset(area_->viewport()->width());
    column_->setContentsMargins(inset, 8, inset, 8);
}

void ChatListPage::render() {
    // Deleting a row also takes it out of the layout, which leaves just the stretch. Without a
    // holder the list then stays empty.
    for (ConversationRow *row : rows_) delete row;
    rows_.clear();
    if (!holder_) return;
    const auto &list = holder_->state().conversations;
    int at = 0;
    for (const Conversation &c : list) {
        auto *row = new ConversationRow(c, content_);
        // The callback reads the conversation from the row at the time of the tap, and the weak
        // pointer covers a row that has since been replaced.
        QPointer<ConversationRow> weak(row);
        connect(row, &ConversationRow::tapped, this, [this, weak] {
            if (weak && openThread) openThread(this, routes::ChatThreadArgs{weak->conversation()});
        });
        // Three conversations go in at 0, 1 and 2 in the order of the list, and the stretch moves
        // on to 3. Appending would put them below the stretch.
        column_->insertWidget(at++, row);
        rows_.push_back(row);
    }
    fitInset();
}

}  // namespace kelvaro::chat_list
