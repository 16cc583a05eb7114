#pragma once
// The agency's page (route "my_agency"): inside a card at most 700 wide, the add-user button,
// the name search, the sortable head and one row per member; a row opens the member's menu.

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "features/my_agency/my_agency_holder.h"

class QScrollArea;
class QVBoxLayout;

namespace kelvaro {
class AppButton;
class AppText;
class IconView;
class PageScaffold;
class SearchDialog;
class SearchInput;
class SheetRoute;
class Tappable;
}  // namespace kelvaro

namespace kelvaro::my_agency {

inline constexpr int kAgencyColumnWidth = 700;

// A column head: its title and, while its sort is in force, an arrow up or down.
class SortHead : public QWidget {
    Q_OBJECT
public:
    SortHead(const QString &title, int ascending, int descending, std::function<void(int)> onSort,
             QWidget *parent = nullptr);
    void showSort(int code);
    // 1 ascending, -1 descending, 0 none.
    int arrow() const { return arrow_; }
    void tap();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int ascending_;
    int descending_;
    int current_ = -1;
    int arrow_ = 0;
    std::function<void(int)> onSort_;
    IconView *icon_;
};

// One member: the coloured bar, the avatar, the name and the type.
class MemberRow : public QWidget {
    Q_OBJECT
public:
    MemberRow(const db::User &member, std::function<void()> onTap, QWidget *parent = nullptr);
    const db::User &member() const { return member_; }
    bool active() const { return member_.status == 1; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    db::User member_;
    std::function<void()> onTap_;
};

class MyAgencyPage : public QWidget {
    Q_OBJECT
public:
    MyAgencyPage(ApiHub &hub, sync::LocalStore &local, EventEmitter &emitter, QWidget *parent = nullptr);
    ~MyAgencyPage() override;

    MyAgencyHolder &holder() const { return *holder_; }
    QWidget *card() const { return card_; }
    QWidget *column() const { return column_; }
    AppButton *newMemberButton() const { return newMember_; }
    SearchInput *search() const { return search_; }
    SortHead *nameHead() const { return nameHead_; }
    SortHead *typeHead() const { return typeHead_; }
    const std::vector<MemberRow *> &rows() const { return rows_; }
    // The dialogs the page opened last (none once closed).
    SearchDialog *openDialog() const { return dialog_; }
    SheetRoute *openSheet() const { return sheet_; }

    // The menu's action at a position (0 to 7) for the selected member.
    void runMenuAction(int position);
    // The cabinet or binder access sheet of the selected member.
    void openAccessSheet(AccessKind kind);

private:
    void onState();
    void build();
    void sync(const MyAgencyState &state);
    void openUserSearch(const MyAgencyState &state);
    void openMemberMenu(const MyAgencyState &state);
    void openEditor(const db::User &member, bool editing);
    void confirmDelete();

    std::unique_ptr<MyAgencyHolder> holder_;
    PageScaffold *scaffold_ = nullptr;
    QWidget *area_ = nullptr;
    QWidget *column_ = nullptr;
    QWidget *card_ = nullptr;
    AppButton *newMember_ = nullptr;
    SearchInput *search_ = nullptr;
    SortHead *nameHead_ = nullptr;
    SortHead *typeHead_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    QWidget *list_ = nullptr;
    QVBoxLayout *listLayout_ = nullptr;
    std::vector<MemberRow *> rows_;
    std::shared_ptr<SearchController> boundSearch_;
    QPointer<SearchDialog> dialog_;
    QPointer<SheetRoute> sheet_;
    bool built_ = false;
    bool syncing_ = false;
};

}  // namespace kelvaro::my_agency
