#pragma once
// The frame the district and hashtag list pages share: the page scaffold, a body that centres
// its content at 700 wide, the search field 10 from the top, the list from 80 down and the round
// plus button 15 from the bottom.

#include <QWidget>
#include <functional>

#include "common/widgets/icons.h"

class QScrollArea;
class QVBoxLayout;

namespace kelvaro {

class PageScaffold;
class RoundIconButton;
class SearchInput;

inline constexpr int kVocabularyContentWidth = 700;
// Room under the last row so the floating add button never covers it.
inline constexpr int kVocabularyAddRoom = 90;
// The side margin of a body of that width: (width − 700) / 2 above 700, else none.
int vocabularyListMargin(int width);

class VocabularyListBody : public QWidget {
    Q_OBJECT
public:
    VocabularyListBody(QWidget *list, std::function<void(const QString &)> onSearch, std::function<void()> onAdd,
                       QWidget *parent = nullptr);
    SearchInput *searchInput() const { return search_; }
    RoundIconButton *addButton() const { return add_; }
    QWidget *list() const { return list_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    SearchInput *search_ = nullptr;
    RoundIconButton *add_ = nullptr;
    QWidget *list_ = nullptr;
};

PageScaffold *fillWithVocabularyPage(QWidget *page, const QString &title, AppIcon icon, QWidget *body);

// The rows' scroll area, filling `owner`: frameless, no horizontal bar, in the kit's list style.
QScrollArea *addVocabularyScroll(QWidget *owner);
// Puts a new column of rows, made by `fill`, into the scroll area with room under the last row for
// the add button; a redraw after a rename or a delete keeps the place the user scrolled to. Gives
// the rows' widget.
QWidget *refillVocabularyRows(QScrollArea *scroll,
                              const std::function<void(QWidget *rows, QVBoxLayout *column)> &fill);

}  // namespace kelvaro
