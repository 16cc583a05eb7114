#pragma once
// FilePageCard: one file of the details pager — a header in the file's card colour (menu icon,
// label ribbon and code), the file view under it, and two bars that slide out under the header:
// the action bar (pin, bin, archive, hashtags, send, story; restore and delete forever in the bin)
// and the label bar (six colour dots). Every action ends in one event of the details holder;
// confirmation sheets, the archive date, the hashtag chooser and two routes stand in between.
//
//   FilePageCard card({viewInputs, scope, index, editRefusal, hashtags, [holder](auto e) { holder->add(e); }});
//   card.setFile(updatedItem);

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "common/widgets/icons.h"
#include "features/file_details/file_details_holder.h"
#include "features/shared/file_actions.h"
#include "features/shared/file_view.h"

class QVariantAnimation;
class QLabel;

namespace kelvaro {
class ColorDot;
class Tappable;
}  // namespace kelvaro

namespace kelvaro::file_details {

enum class FileActionKind { pin, bin, archive, hashtags, send, story, restore, deleteForever };

struct FileActionBarEntry {
    FileActionKind kind = FileActionKind::pin;
    AppIcon icon = AppIcon::none;
    friend bool operator==(const FileActionBarEntry &, const FileActionBarEntry &) = default;
};

// The action bar's entries in order for the file and the account (none: no scope). The bin's
// two entries ask for the delete right like the bin itself, so nobody without it destroys
// another agent's file; the hashtag entry asks for the edit right, with or without a scope.
std::vector<FileActionBarEntry> fileActionBarEntries(const db::File &file, bool pinnedByMe,
                                                     const std::optional<sync::AccountScope> &scope,
                                                     const sync::StoreRepository &repo);
// The same with the edit right already asked: editRefused is the refusal's presence.
std::vector<FileActionBarEntry> fileActionBarEntries(const db::File &file, bool pinnedByMe,
                                                     const std::optional<sync::AccountScope> &scope,
                                                     bool editRefused);

using file_actions::archiveMessage;
using file_actions::archiveTradeTarget;
// The catalogue's action of an action-bar entry.
file_actions::FileActionKey fileActionKeyOf(FileActionKind kind);

// The map {"file_id": local id} as the story and send routes read it.
QString fileIdBodyText(const db::File &file);

struct FilePageCardInputs {
    file_views::FileViewInputs view;
    std::optional<sync::AccountScope> scope;
    int index = 0;
    // Asked of the details holder: why this user may not edit the file (none: may), and the
    // stored hashtags the hashtag chooser offers. Without them the card offers no actions.
    std::function<std::optional<QString>(const db::File &)> editRefusal;
    std::function<std::vector<db::Hashtag>()> hashtags;
    std::function<void(FileDetailsStateHolder::Event)> send;
};

class FileActionBar;
class LabelColorBar;

class FilePageCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 50;
    static constexpr int kBarHeight = 48;
    static constexpr int kSlideMs = 200;

    explicit FilePageCard(FilePageCardInputs inputs, QWidget *parent = nullptr);

    const db::FileItem &item() const { return inputs_.view.item; }
    int index() const { return inputs_.index; }
    // Another file on this page (or the same one changed): the pinned flag again, the bars and
    // header redrawn, and in the multi-window mode the hosting tab relabelled.
    void setFile(const db::FileItem &item);

    bool actionsOpen() const { return actionsOpen_; }
    bool labelsOpen() const { return labelsOpen_; }
    bool pinnedByMe() const { return pinnedByMe_; }
    void toggleActions();
    void toggleLabels();
    // The tap of an action bar entry.
    void runAction(FileActionKind kind);

    FileActionBar *actionBar() const { return actionBar_; }
    LabelColorBar *labelBar() const { return labelBar_; }
    Tappable *menuButton() const { return menu_; }
    Tappable *codeButton() const { return code_; }
    file_views::FileView *view() const { return view_; }
    std::vector<FileActionBarEntry> entries() const;
    // Where the action bar and the label bar stand now (2 closed, 50 open).
    int actionBarTop() const;
    int labelBarTop() const;
    QColor headerColour() const { return headerColour_; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void send(FileDetailsStateHolder::Event event);
    // The action's request on this file, its value given or fixed.
    void action(file_actions::FileActionKey key, sync::FileRequestValue value = {}, std::optional<std::int64_t> date = {});
    // The action's question, then its request.
    void ask(file_actions::FileActionKey key);
    void pickArchiveDate();
    void openRoute(const QString &route, bool forSend);
    void rebuildBars();
    void place();
    void slide(QVariantAnimation *animation, bool open);
    void closeOpenBar();

    FilePageCardInputs inputs_;
    bool actionsOpen_ = false;
    bool labelsOpen_ = false;
    bool pinnedByMe_ = false;
    bool seenSent_ = false;
    quint64 filteredPress_ = 0;
    double actionsAt_ = 0;  // 0 closed, 1 open
    double labelsAt_ = 0;
    QColor headerColour_;
    QVariantAnimation *actionsSlide_ = nullptr;
    QVariantAnimation *labelsSlide_ = nullptr;
    QVariantAnimation *colourFade_ = nullptr;
    file_views::FileView *view_ = nullptr;
    FileActionBar *actionBar_ = nullptr;
    LabelColorBar *labelBar_ = nullptr;
    QWidget *header_ = nullptr;
    Tappable *menu_ = nullptr;
    Tappable *code_ = nullptr;
};

// The white icons of the entries, each an equal share of the width, on the action-bar colour.
class FileActionBar : public QWidget {
    Q_OBJECT
public:
    FileActionBar(std::vector<FileActionBarEntry> entries, std::function<void(FileActionKind)> onTap,
                  QWidget *parent = nullptr);
    const std::vector<FileActionBarEntry> &entries() const { return entries_; }
    Tappable *button(FileActionKind kind) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<FileActionBarEntry> entries_;
    std::vector<Tappable *> buttons_;
};

// Six dots for the labels 1 to 6, left to right whatever the reading direction.
class LabelColorBar : public QWidget {
    Q_OBJECT
public:
    LabelColorBar(std::int64_t label, std::function<void(int)> onTap, QWidget *parent = nullptr);
    ColorDot *dot(int label) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<ColorDot *> dots_;
};

}  // namespace kelvaro::file_details
