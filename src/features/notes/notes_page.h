#pragma once
// The page of the route `notes`: the notes and tasks with a side menu of counts, a search row and
// a grid or list of cards from 900 wide; below that two selectors, the search and a list, with a
// floating button for a new item.

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "features/notes/note_cards.h"
#include "features/notes/notes_holder.h"

class QScrollArea;
class QVariantAnimation;

namespace kelvaro {
class AppButton;
class PageScaffold;
class RoundIconButton;
class SearchInput;
class SegmentedTabs;
}  // namespace kelvaro

namespace kelvaro::notes {

inline const QString kNotesPageTitle = QStringLiteral("یادداشت ها");
inline const QString kNewNoteLabel = QStringLiteral("یادداشت جدید");
inline const QString kNewTaskLabel = QStringLiteral("وظیفه جدید");
inline const QString kNotesSearchHint = QStringLiteral("جستجو");

inline constexpr int kWideFrom = 900;
bool notesWideLayout(int width);
// 4 columns above 1500, 3 above 1000, else 2.
int notesGridColumns(int width);
// The new-item buttons stand side by side when a quarter of the width is 400 or more.
bool notesButtonsSideBySide(int width);
// The items switcher fades whenever this changes: filter + 10^kind + gridView.
int notesSwitcherKey(int kind, int filter, int gridView);
// The side margin of the narrow layout.
int notesNarrowMargin(int width);

// Cards in columns of their natural heights, each card going to the shortest column.
class MasonryBox : public QWidget {
    Q_OBJECT
public:
    explicit MasonryBox(QWidget *parent = nullptr);
    void setCards(std::vector<QWidget *> cards, int columns, int spacing);
    const std::vector<QWidget *> &cards() const { return cards_; }
    int columns() const { return columns_; }
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    int place(int width, bool apply) const;

    std::vector<QWidget *> cards_;
    int columns_ = 1;
    int spacing_ = 5;
};

// One entry of the side menu: icon, label and count badge.
class SideMenuEntry : public Tappable {
    Q_OBJECT
public:
    SideMenuEntry(AppIcon icon, QString label, bool alertWhenAny, QWidget *parent = nullptr);
    void setState(bool selected, std::uint64_t count);
    QString label() const { return label_; }
    QColor badgeColour() const;
    bool selected() const { return selected_; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    AppIcon icon_;
    QString label_;
    bool alert_;
    bool selected_ = false;
    std::uint64_t count_ = 0;
};

class NotesPage : public QWidget {
    Q_OBJECT
public:
    explicit NotesPage(NotesServices services, QWidget *parent = nullptr);
    ~NotesPage() override;

    NotesStateHolder *holder() const { return holder_.get(); }
    bool wide() const { return wide_; }
    SideMenuEntry *menuEntry(int i) const { return entries_[std::size_t(i)]; }
    QWidget *highlight() const { return highlight_; }
    AppButton *newNoteButton() const { return newNote_; }
    AppButton *newTaskButton() const { return newTask_; }
    RoundIconButton *viewToggle() const { return toggle_; }
    SearchInput *searchInput() const { return wide_ ? wideSearch_ : narrowSearch_; }
    SegmentedTabs *kindTabs() const { return kindTabs_; }
    SegmentedTabs *filterTabs() const { return filterTabs_; }
    RoundIconButton *floatingButton() const { return fab_; }
    MasonryBox *cardsBox() const { return wide_ ? wideCards_ : narrowCards_; }
    std::vector<NoteCard *> noteCards() const;
    std::vector<TaskCard *> taskCards() const;
    int fadeCount() const { return fades_; }

    void openNewNote();
    void openNewTask();

protected:
    void resizeEvent(QResizeEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void relayout();
    void stateChanged();
    void render();
    void layoutWide();
    void layoutNarrow();
    void rebuildSelectors();
    void rebuildCards();
    void crossFade();
    void searchChanged(const QString &text, SearchInput *source);

    std::unique_ptr<NotesStateHolder> holder_;
    PageScaffold *scaffold_ = nullptr;
    QWidget *body_ = nullptr;
    bool wide_ = true;
    // Wide layout.
    QWidget *wideRoot_ = nullptr;
    QWidget *panel_ = nullptr;
    SearchInput *wideSearch_ = nullptr;
    RoundIconButton *toggle_ = nullptr;
    QScrollArea *wideScroll_ = nullptr;
    MasonryBox *wideCards_ = nullptr;
    QWidget *fadeCover_ = nullptr;
    QWidget *highlight_ = nullptr;
    QVariantAnimation *slide_ = nullptr;
    std::array<SideMenuEntry *, 4> entries_{};
    AppButton *newNote_ = nullptr;
    AppButton *newTask_ = nullptr;
    // Narrow layout.
    QScrollArea *narrowScroll_ = nullptr;
    QWidget *narrowColumn_ = nullptr;
    SegmentedTabs *kindTabs_ = nullptr;
    SegmentedTabs *filterTabs_ = nullptr;
    SearchInput *narrowSearch_ = nullptr;
    MasonryBox *narrowCards_ = nullptr;
    RoundIconButton *fab_ = nullptr;

    int shownKey_ = -1;
    int fades_ = 0;
    int highlightTop_ = 80;
    bool syncingSearch_ = false;
};

}  // namespace kelvaro::notes
