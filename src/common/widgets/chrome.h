#pragma once
// Screen chrome: the header bar and page frame, the back-or-close button, the desktop pane
// buttons, the starting door, the phone home's search box and the slide-in transition.

#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "common/desktop_pages.h"
#include "common/widgets/icons.h"
#include "common/widgets/palette.h"
#include "common/widgets/small_controls.h"

class QPropertyAnimation;
class QVariantAnimation;

namespace kelvaro {

class AppText;

// Marks the desktop pane that hosts a page: the shell wraps each page in one.
class PagePanelScope : public QWidget {
    Q_OBJECT
public:
    PagePanelScope(DesktopPages *pages, QString name, QWidget *parent = nullptr);
    DesktopPages *pages() const { return pages_; }
    QString name() const { return name_; }

private:
    QPointer<DesktopPages> pages_;
    QString name_;
};

// The enclosing pane of a widget, or none.
PagePanelScope *panelScopeOf(QWidget *widget);

// Closes the pane hosting the widget; nothing without one.
void closeHostingPane(QWidget *widget);
// Minimises the pane hosting the widget onto its taskbar button; nothing without one.
void minimiseHostingPane(QWidget *widget);

class BackOrCloseButton : public Tappable {
    Q_OBJECT
public:
    BackOrCloseButton(std::function<void()> onTap, std::optional<QColor> colour, bool withLabel,
                      QWidget *parent = nullptr);
    bool withLabel() const { return withLabel_; }
    QColor colour() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QColor> colour_;
    bool withLabel_;
};

inline const QString kBackLabel = QStringLiteral("بازگشت");

// A round icon button of the chrome: an icon of the size in the colour.
class ChromeIconButton : public Tappable {
    Q_OBJECT
public:
    ChromeIconButton(AppIcon icon, int iconSize, QColor colour, std::function<void()> onTap,
                     QWidget *parent = nullptr);
    AppIcon icon() const { return icon_; }
    void setIcon(AppIcon icon);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AppIcon icon_;
    int iconSize_;
    QColor colour_;
};

struct HeaderBarOptions {
    QString title;
    AppIcon actionIcon = AppIcon::none;
    bool showAction = false;
    AppIcon backIcon = AppIcon::chevronLeft;
    QColor barColour;
    QColor foregroundColour = Qt::white;
    std::function<void()> onAction;
    std::function<void()> onBack;
    // The desktop close button's own rule; without it the hosting pane closes.
    std::function<void()> onClose;
    // Further buttons of the page, beside the action button.
    std::vector<QWidget *> moreActions;
    std::function<QWidget *()> actionExtra;
    // Whether the page's route can be left by going back (a route below it, or its own back step).
    bool canGoBack = false;
    // The build's layout; tests of the phone layout turn it off.
    bool desktop = isDesktop;
};

class HeaderBar : public QWidget {
    Q_OBJECT
public:
    explicit HeaderBar(HeaderBarOptions options, QWidget *parent = nullptr);

    ChromeIconButton *closeButton() const { return close_; }
    ChromeIconButton *minimiseButton() const { return minimise_; }
    ChromeIconButton *actionButton() const { return action_; }
    ChromeIconButton *backButton() const { return back_; }
    AppText *titleView() const { return title_; }
    QColor barColour() const { return options_.barColour; }
    void setBarColour(const QColor &colour);
    // Shows the whole title over the bar for 3 seconds.
    QWidget *showWholeTitle();

signals:
    // Emitted by the back button when no onBack is given, just before the hosting page goes back.
    void backRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    HeaderBarOptions options_;
    AppText *title_;
    QWidget *buttons_;
    ChromeIconButton *close_ = nullptr;
    ChromeIconButton *minimise_ = nullptr;
    ChromeIconButton *action_ = nullptr;
    ChromeIconButton *back_ = nullptr;
};

struct PageScaffoldOptions {
    QString title;
    AppIcon actionIcon = AppIcon::none;
    bool showAction = false;
    std::optional<QColor> barColour;
    std::optional<QColor> foregroundColour;
    QWidget *body = nullptr;
    AppIcon backIcon = AppIcon::chevronLeft;
    std::vector<QWidget *> trailing;
    std::function<void()> onAction;
    std::function<void()> onBack;
    std::function<QWidget *()> actionExtra;
    bool canGoBack = false;
    bool desktop = isDesktop;
};

class PageScaffold : public QWidget {
    Q_OBJECT
public:
    explicit PageScaffold(PageScaffoldOptions options, QWidget *parent = nullptr);
    HeaderBar *headerBar() const { return header_; }

private:
    HeaderBar *header_;
};

// Makes the page's scaffold and lays it over the whole page, edge to edge.
PageScaffold *fillWithPageScaffold(QWidget *page, PageScaffoldOptions options);

// Close and minimise of the hosting desktop pane; empty on other builds.
class PaneButtons : public QWidget {
    Q_OBJECT
public:
    explicit PaneButtons(QColor colour, bool desktop = isDesktop, QWidget *parent = nullptr);
    ChromeIconButton *closeButton() const { return close_; }
    ChromeIconButton *minimiseButton() const { return minimise_; }

private:
    ChromeIconButton *close_ = nullptr;
    ChromeIconButton *minimise_ = nullptr;
};

// The full-screen door that slides up off the screen when it opens.
class StartingDoorPanel : public QWidget {
    Q_OBJECT
public:
    StartingDoorPanel(bool closed, QSize screenSize, QWidget *parent = nullptr);
    void setImages(QImage logo, QImage line);
    void setClosed(bool closed);
    bool closed() const { return closed_; }
    // 2000 ms while openStartingDoor is true or unset, 10 ms when it is false.
    static int openingDurationMs();
    QRect targetGeometry() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool closed_;
    QSize screen_;
    QImage logo_;
    QImage line_;
    QPropertyAnimation *slide_;
};

struct HomeShortcut {
    QString label;
    AppIcon icon = AppIcon::none;
    std::function<void()> action;
};

inline const QString kHomeSearchHint = QStringLiteral("دنبال چه فایلی هستی؟");

class HomeSearchBox : public QWidget {
    Q_OBJECT
public:
    HomeSearchBox(std::vector<HomeShortcut> shortcuts, std::function<void(const QString &)> onSubmit,
                  QWidget *parent = nullptr);
    QLineEdit *field() const { return field_; }

private:
    void applyStyle();
    QLineEdit *field_;
};

// Slides the child from one full width to the left (0) to its place (1).
void slideFromLeftTransition(QWidget *child, double value, QPoint place);

}  // namespace kelvaro
