#pragma once
// One contact of the contact lists, and the chat view's attachment picker.

#include <functional>

#include "common/widgets/small_controls.h"

namespace kelvaro {

struct ContactCardData {
    QString name;
    QString mobile;
    QString description;
};

enum class ContactCardLook {
    // The pickers' card: the copy button beside the text while hovered.
    card,
    // A row of a narrow column, as the contact book's six are: the name on one line, the mobile
    // number drawn smaller rather than cut, a description only when there is one (two lines), the
    // copy button over the row's far end so the text does not move, the hover shown by the fill
    // under the ordinary pointer.
    columnRow,
};

class ContactCard : public Tappable {
    Q_OBJECT
public:
    ContactCard(ContactCardData contact, int listMode, QWidget *parent = nullptr);
    ContactCard(ContactCardData contact, int listMode, ContactCardLook look, QWidget *parent = nullptr);

    const ContactCardData &contact() const { return contact_; }
    int listMode() const { return mode_; }
    ContactCardLook look() const { return look_; }
    bool hovered() const { return hovered_; }
    // The modes opened for a special purpose show the description.
    bool showsDescription() const { return mode_ == 17 || mode_ == 18; }
    Tappable *copyButton() const { return copy_; }

    // A tap opens the contact; a long press or secondary click opens its menu.
    std::function<void(ContactCard *)> openContact;
    std::function<void(ContactCard *)> openContactMenu;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setHovered(bool hovered);

    ContactCardData contact_;
    int mode_;
    ContactCardLook look_;
    bool hovered_ = false;
    Tappable *copy_;
};

// Asks for one picture or video ("jpg", "png", "mp4", "gif", "jpeg") without blocking, and hands the
// picked path on; a cancel calls nothing.
void pickMediaFiles(QWidget *parent, std::function<void(const QString &path)> onAttachmentPicked);

}  // namespace kelvaro
