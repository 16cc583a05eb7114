/*
 * Shows a contact as a card or as a narrow list row, with a copy button that is visible only while
 * the pointer is over it. The constructor builds the texts once from the contact data, and the
 * look decides margins, line limits and where the copy button lives. Enter and leave events both
 * go through setHovered, which keeps the button and the hover flag used for painting in step. Taps
 * and long presses are handed to openContact and openContactMenu, which are tested at that moment
 * and so can be set after construction. A separate helper opens a file dialog for pictures and
 * videos and reports one path.
 */
#include "common/widgets/contact_card.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "common/widgets/file_pickers.h"
#include "common/widgets/app_text.h"
#include "common/widgets/palette.h"
#include "common/widgets/toast.h"

namespace kelvaro {

namespace {
// Paints a rounded square of 36 inside its 40 by 40 tap area, with an icon of 20 in the centre.
class CopyButton : public Tappable {
public:
    CopyButton() {
        setObjectName(QStringLiteral("copyButton"));
        setFixedSize(40, 40);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kit_colors::copyFill);
        p.drawRoundedRect(QRectF(2, 2, 36, 36), 8, 8);
        paintIcon(p, QRectF(10, 10, 20, 20), AppIcon::contentCopy, kit_colors::copyIcon);
    }
};
}  // namespace

ContactCard::ContactCard(ContactCardData contact, int listMode, QWidget *parent)
    : ContactCard(std::move(contact), listMode, ContactCardLook::card, parent) {}

ContactCard::ContactCard(ContactCardData contact, int listMode, ContactCardLook look, QWidget *parent)
    : Tappable(parent), contact_(std::move(contact)), mode_(listMode), look_(look) {
    const bool narrow = look_ == ContactCardLook::columnRow;
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_Hover);
    if (narrow) unsetCursor();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(narrow ? QMargins(10, 8, 10, 8) : QMargins(8, 4, 8, 4));
    auto *col = new QVBoxLayout;
    col->setSpacing(narrow ? 2 : 8);
    TextOptions name;
    name.size = 18;
    // No colour: the text colour, following the theme.
    name.key = QStringLiteral("contactName");
    if (narrow) {
        name.maxLines = 1;
        name.ellipsis = true;
    }
    col->addWidget(new AppText(contact_.name, name));
    // Starts as a copy of the name's options, so the number takes the same size and, in a narrow
    // row, the same single line with ellipsis. Later changes to name do not reach it.
    TextOptions mobile = name;
    mobile.colour = narrow ? AppColors::secondaryText : AppColors::accentText;
    mobile.key = QStringLiteral("contactMobile");
    // A narrow row gets a smaller number rather than a cut one.
    if (narrow) mobile.leastSize = 12;
    col->addWidget(new AppText(contact_.mobile, mobile));
    // A narrow row drops an empty description altogether, while a card still adds its text widget.
    if (showsDescription() && !(narrow && contact_.description.isEmpty())) {
        TextOptions description;
        description.size = 16;
        description.colour = AppColors::secondaryText;
        description.maxLines = narrow ? 2 : 1;
        description.ellipsis = true;
        description.key = QStringLiteral("contactDescription");
        col->addWidget(new AppText(contact_.description, description));
    }
    row->addLayout(col, 1);
    if (narrow) {
        RoundIconButtonOptions round;
        round.radius = 16;
        round.colour = kit_colors::copyFill;
        round.icon = AppIcon::contentCopy;
        round.iconSize = 18;
        round.iconColour = kit_colors::copyIcon;
        // Here the button is a child outside the layout, placed by resizeEvent, so it appears over
        // the text without moving it. In the card it sits in the row, where a hidden widget takes
        // no space, so the text column narrows when it shows.
        copy_ = new RoundIconButton(round, this);
        copy_->setObjectName(QStringLiteral("copyButton"));
    } else {
        copy_ = new CopyButton;
        row->addWidget(copy_, 0, Qt::AlignVCenter);
    }
    copy_->onTap = [this] { copyTextWithToast(contact_.mobile, kCopiedMessage, this); };
    copy_->hide();
    onTap = [this] {
        if (openContact) {
            openContact(this);
        }
    };
    onLongPress = [this] {
        if (openContactMenu) {
            openContactMenu(this);
        }
    };
    followTheme(this, [this] { update(); });
}

void ContactCard::setHovered(bool hovered) {
    hovered_ = hovered;
    copy_->setVisible(hovered);
    // In a narrow row the button overlaps the texts, so it has to be on top to be seen and
    // clicked.
    if (hovered) copy_->raise();
    update();
}

void ContactCard::enterEvent(QEnterEvent *event) {
    setHovered(true);
    Tappable::enterEvent(event);
}

void ContactCard::leaveEvent(QEvent *event) {
    setHovered(false);
    Tappable::leaveEvent(event);
}

void ContactCard::resizeEvent(QResizeEvent *event) {
    Tappable::resizeEvent(event);
    // Over the row, at its end in reading order: the left edge.
    if (look_ == ContactCardLook::columnRow) copy_->move(6, (height() - copy_->height()) / 2);
}

void ContactCard::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    if (look_ == ContactCardLook::columnRow) {
        // The inset of 2 on each side leaves a gap of 4 between the fills of two rows that touch.
        path.addRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 8, 8);
        // Only the narrow row changes its fill under the pointer; a card shows hovering through
        // the copy button alone.
        p.fillPath(path, hovered_ ? AppColors::fieldFill : AppColors::surface);
        return;
    }
    path.addRoundedRect(QRectF(rect()), 5, 5);
    p.fillPath(path, AppColors::dialogBackground);
}

// The callback is copied into the dialog's handler, so it may outlive this call. Even if several
// files are chosen, only the first path is handed on, and an empty callback is tolerated.
void pickMediaFiles(QWidget *parent, std::function<void(const QString &path)> onAttachmentPicked) {
    const QString filter = fileTypeFilter(QStringLiteral("تصویر و ویدئو"),
                                          {QStringLiteral("jpg"), QStringLiteral("png"), QStringLiteral("mp4"),
                                           QStringLiteral("gif"), QStringLiteral("jpeg")});
    QFileDialog *dialog = openFilesDialog(parent, QStringLiteral("انتخاب تصویر و ویدئو"), filter,
                                          [onAttachmentPicked](const QStringList &files) {
                                              if (onAttachmentPicked) onAttachmentPicked(files.first());
                                          });
    // The picker reads the file itself, so a path on any mounted place works.
    dialog->setOption(QFileDialog::DontResolveSymlinks, false);
}

}  // namespace kelvaro
