#pragma once
// The 45-pixel strip along the bottom of the desktop shell: shortcuts that open new pages (by
// the signed-in account's rights), the quick-search mode menu and field, and one button per
// open page. Its colour is one of 21, advanced by a leftward drag or a secondary click on the
// strip, animated and kept in the preference `taskbarColor`.
//
//   auto *taskbar = new DesktopTaskbar(panel, {&local, &prefs, appState().taskbarColorIndex, onColour});
//   shell->taskbarSlot()->setTaskbar(taskbar);

#include <QColor>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>
#include <map>

#include "common/widgets/desktop_page_panel.h"
#include "common/widgets/modal_route.h"
#include "common/widgets/small_controls.h"
#include "data/sync/account_scope.h"
#include "data/sync/local_store.h"
#include "features/desktop/taskbar_holder.h"

class QHBoxLayout;
class QScrollArea;

namespace kelvaro {
class Preferences;
}

namespace kelvaro::desktop {

inline constexpr int kTaskbarHeight = 45;
inline constexpr int kTaskbarColorCount = 21;
inline constexpr int kTaskbarColorMs = 200;
inline constexpr int kPageButtonWidth = 130;
inline constexpr int kPageButtonSpacing = 5;
inline const QString kTaskbarColorKey = QStringLiteral("taskbarColor");
inline const QString kAddRightRefused = QStringLiteral("دسترسی شما به این بخش توسط مدیریت محدود شده است.");
inline const QString kClosePageEntry = QStringLiteral("بستن پنجره");

// (index + 1) mod 21.
int nextTaskbarColor(int index);
void saveTaskbarColor(Preferences &preferences, int index);
// The colour of the index darkened by 0.4.
QColor taskbarStripColor(int index);

// "file/img_file_preview_" + n (3 outside 1 to 6), with "_day" while the night theme is off.
QString filePreviewImage(int number, bool night);
// The picture of a page button by its kind and number (decimal text).
QString tabPreviewImage(const QString &kind, const QString &iconKey, bool night);
// The icon font's name of an icon key; empty for a key of no icon.
QString taskbarIconName(const QString &key);
// Whether the icon of the key can be drawn with the installed font or the kit's own glyphs.
bool taskbarIconDrawable(const QString &key);

class TaskbarTabButton : public QWidget {
    Q_OBJECT
public:
    TaskbarTabButton(QString id, QWidget *parent = nullptr);
    const QString &id() const { return id_; }
    void setLook(const QString &title, const QString &kind, const QString &iconKey, bool front);
    QString title() const { return title_; }
    bool front() const { return front_; }

    std::function<void()> onPress;
    std::function<void()> onMenu;
    std::function<void()> onMiddle;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString id_;
    QString title_;
    QString kind_;
    QString iconKey_;
    bool front_ = false;
    bool pressed_ = false;
};

// The page button's menu: one entry above the button; "close" when it is chosen.
class TaskbarCloseMenu : public ModalRoute {
    Q_OBJECT
public:
    static constexpr int kSlideMs = 300;
    // left: the button's left edge in the window's coordinates.
    TaskbarCloseMenu(QWidget *window, int left);
    QWidget *entry() const { return entry_; }

protected:
    QRect panelRect() const override;
    void paintTransition(QPainter &painter, const QPixmap &snapshot, double progress) override;

private:
    int left_;
    QWidget *entry_;
};

struct TaskbarOptions {
    sync::LocalStore *local = nullptr;
    // Where the colour is kept; none: it is not kept.
    Preferences *preferences = nullptr;
    int colorIndex = 0;
    // After each change of colour.
    std::function<void(int)> onColorChanged;
};

class DesktopTaskbar : public QWidget {
    Q_OBJECT
public:
    DesktopTaskbar(DesktopPagePanel &panel, TaskbarOptions options, QWidget *parent = nullptr);

    int colorIndex() const { return colorIndex_; }
    // The colour painted now (it moves for 200 ms after a change).
    QColor paintedColour() const { return painted_; }
    QString searchMode() const { return mode_; }
    void setSearchMode(const QString &mode);
    QLineEdit *searchField() const { return field_; }
    QWidget *modeBox() const { return modeBox_; }
    // Object names "shortcut_<icon key>".
    QList<Tappable *> shortcuts() const;
    TaskbarTabButton *pageButton(const QString &id) const;
    // The centre of the page's button in the window's coordinates; the kit's taskbarPosition
    // of its slot when it has none on screen.
    QPointF buttonCentre(const QString &id) const;

    // What the gestures run.
    void advanceColor();
    void pressPage(const QString &id);
    TaskbarCloseMenu *openCloseMenu(const QString &id);
    void submitSearch();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct Shortcut {
        QString iconKey;
        QString title;
        QString route;
        QString query;
    };
    // The signed-in account; an empty one before the store is open.
    sync::AccountScope accountScope() const;
    void rebuildShortcuts();
    void rebuildPageButtons();
    void openShortcut(const QString &iconKey);
    void openPage(const QString &title, const QString &route, const QString &kind, const QString &iconKey,
                  const QMap<QString, QString> &query);
    void openShortcutPage(const QString &title, const QString &route, const QString &iconKey,
                          const QMap<QString, QString> &query);
    // The field takes clicks only while the strip is shown; hiding it clears the search.
    void followVisibility();
    void openModeMenu();

    DesktopPagePanel &panel_;
    TaskbarOptions options_;
    TaskbarHolder holder_;
    int colorIndex_ = 0;
    QColor painted_;
    QVariantAnimation *colourAnimation_;
    QString mode_;
    QHBoxLayout *shortcutRow_;
    QStringList shortcutKeys_;
    QWidget *modeBox_;
    QLineEdit *field_;
    QScrollArea *pageScroll_;
    QWidget *pageRow_;
    std::map<QString, QPointer<TaskbarTabButton>> buttons_;
    QString shownActive_;
    bool shown_ = false;
    // The shortcut that opened a page last, and since when that page stands.
    QString lastShortcut_;
    QElapsedTimer shortcutOpened_;
    // The drag on the strip: where it started and its recent points (x, time).
    bool dragging_ = false;
    bool pressedOnStrip_ = false;
    QPoint pressAt_;
    std::vector<std::pair<double, quint64>> samples_;
};

}  // namespace kelvaro::desktop
