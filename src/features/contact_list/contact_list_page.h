#pragma once
// The contact book's screen: a search field over six columns, one per contact kind, each with
// its coloured header and its rows; a row opens the contact's files or its form, offers edit
// and delete on a long press or right click, and copies the mobile number while hovered.

#include <QWidget>
#include <array>
#include <memory>
#include <vector>

#include "common/widgets/contact_card.h"
#include "data/db/entities.h"
#include "features/contact_list/contact_list_holder.h"

class QScrollArea;
class QVBoxLayout;

namespace kelvaro {
class AppText;
class PageScaffold;
class SearchInput;
class SearchDialog;
class SheetRoute;
}  // namespace kelvaro

namespace kelvaro::contacts {

// One row: the kit's contact card in its column look, over the stored contact, its row index and
// its column's kind (the card's list mode). A tap opens it, a long press or right click its menu.
class ContactListItem : public ContactCard {
public:
    ContactListItem(db::Contact contact, int index, std::int64_t kind, QWidget *parent = nullptr);
    const db::Contact &storedContact() const { return stored_; }
    int index() const { return index_; }
    std::int64_t kind() const { return listMode(); }

private:
    db::Contact stored_;
    int index_;
};

class ContactListPage : public QWidget {
    Q_OBJECT
public:
    ContactListPage(std::unique_ptr<ContactListHolder> holder, QWidget *parent = nullptr);
    ~ContactListPage() override;

    ContactListHolder *holder() const { return holder_.get(); }
    SearchInput *searchInput() const { return search_; }
    QScrollArea *columnArea(int column) const { return areas_[std::size_t(column)]; }
    QWidget *addButton() const { return add_; }
    std::vector<ContactListItem *> items(int column) const;

    // What a row's gestures do, callable from tests as from the row.
    void tapItem(ContactListItem *item);
    void holdItem(ContactListItem *item);
    SearchDialog *openForm(const std::optional<db::Contact> &contact, int index, std::int64_t kind, bool showJob);
    SheetRoute *confirmDelete(const db::Contact &contact, int index, std::int64_t kind);
    void openFiles(const db::Contact &contact, std::int64_t kind);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render();
    void renderColumn(int column);
    void checkMore(int column);
    // After the rows are laid out: a column that ends inside its view asks for its next page.
    void checkMoreSoon();

    std::unique_ptr<ContactListHolder> holder_;
    QWidget *body_ = nullptr;
    SearchInput *search_ = nullptr;
    QWidget *columnsRow_ = nullptr;
    QWidget *add_ = nullptr;
    std::array<QScrollArea *, kContactColumnCount> areas_{};
    std::array<QVBoxLayout *, kContactColumnCount> lists_{};
    std::array<std::vector<ContactListItem *>, kContactColumnCount> rows_;
    // The search the columns show; another one starts them at the top.
    QString renderedSearch_;
    PageScaffold *scaffold_ = nullptr;
    bool moreCheckPending_ = false;
};

}  // namespace kelvaro::contacts
