#pragma once
// Toasts: a coloured card with an icon and a short text that slides in near the bottom-right
// corner of the page in front (the top-right one over pages that ask for it), stays about two
// and a half seconds and slides out.

#include <QPointer>
#include <QSize>
#include <QWidget>
#include <functional>

#include "common/enums.h"
#include "common/widgets/icons.h"

class QVariantAnimation;

namespace kelvaro {

class AppText;

QColor toastColour(ToastStatus kind);
AppIcon toastIcon(ToastStatus kind);

class ToastOverlay : public QWidget {
    Q_OBJECT
public:
    ToastOverlay(QString text, ToastStatus kind, bool persistent = false);

    // Puts the toast on the host (its overlay) and starts it; false when there is no host.
    bool showOn(QWidget *host);

    QString text() const { return text_; }
    ToastStatus kind() const { return kind_; }
    bool persistent() const { return persistent_; }
    int countdown() const { return countdown_; }
    bool started() const { return started_; }
    bool closing() const { return closing_; }
    QSize hostSize() const { return hostSize_; }
    // Distance of the card's bottom edge from the host's bottom edge (animated); of its top edge
    // from the host's top edge for a toast at the top.
    double bottomOffset() const { return offset_; }
    // At the top edge of the host instead of the bottom (see keepToastsAtTop).
    bool atTop() const { return atTop_; }
    QColor cardColour() const { return toastColour(kind_); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void startSlide(double target, bool entering);
    // Gone without sliding: a later toast takes its place.
    void leaveAtOnce();
    void countdownStep();
    void place();
    double targetOffset() const;

    QString text_;
    ToastStatus kind_;
    bool persistent_;
    int countdown_ = 2;
    QSize hostSize_;
    bool started_ = false;
    bool closing_ = false;
    bool atTop_ = false;
    double offset_ = -90;
    // Above the persistent toasts already at its edge.
    int lift_ = 0;
    AppText *label_ = nullptr;
    QVariantAnimation *slide_;
};

// The overlay toasts go on (KitHost::toastHost; none: no toasts).
QWidget *toastHost();

// While the widget is shown, toasts in its window slide in at the top edge, so that they never
// cover what it keeps at the bottom (the login's code boxes).
void keepToastsAtTop(QWidget *widget);

// A toast of kind error when error is true, else message, on the current host.
ToastOverlay *showToast(const QString &text, bool error = false, bool persistent = false);

inline const QString kCopiedMessage = QStringLiteral("متن مورد نظر با موفقیت کپی شد");
inline const QString kLinkCopiedMessage = QStringLiteral("لینک با موفقیت کپی شد.");

// Puts the text on the clipboard, then calls onCopied, then — only with a context — shows the message.
void copyTextWithToast(const QString &text, const QString &message = kCopiedMessage,
                       QWidget *context = nullptr, std::function<void()> onCopied = {});

}  // namespace kelvaro
