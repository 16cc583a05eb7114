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
    : Tappable(parent), contact_(std::move(contact)), mode_(listMode) {
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_Hover);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    auto *col = new QVBoxLayout;
    col->setSpacing(8);
    TextOptions name;
    name.size = 18;
    name.colour = AppColors::text;
    name.key = QStringLiteral("contactName");
    col->addWidget(new AppText(contact_.name, name));
    TextOptions mobile;
    mobile.size = 18;
    mobile.colour = AppColors::accentText;
    mobile.key = QStringLiteral("contactMobile");
    col->addWidget(new AppText(contact_.mobile, mobile));
    if (showsDescription()) {
        TextOptions description;
        description.size = 16;
        description.colour = AppColors::secondaryText;
        description.maxLines = 1;
        description.ellipsis = true;
        description.key = QStringLiteral("contactDescription");
        col->addWidget(new AppText(contact_.description, description));
    }
    row->addLayout(col, 1);
    copy_ = new CopyButton;
    copy_->onTap = [this] { copyTextWithToast(contact_.mobile, kCopiedMessage, this); };
    copy_->hide();
    row->addWidget(copy_, 0, Qt::AlignVCenter);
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

void ContactCard::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 5, 5);
    p.fillPath(path, AppColors::dialogBackground);
}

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
