#pragma once
// The page "ارسال به …" (route friend): the friend list with a mark per colleague, a search
// box, select-all, adding a colleague by mobile number and the button that hands the marked
// colleagues to the opener's result slot and closes the page.

#include <QWidget>
#include <memory>

#include "features/friend/send_to_colleagues_holder.h"

class QScrollArea;
class QVBoxLayout;

namespace kelvaro {
class AppButton;
class ColleagueRow;
class PageScaffold;
class SearchDialog;
class SearchInput;
class TapCheckRow;
}  // namespace kelvaro

namespace kelvaro::friends {

inline const QString kSendToTitle = QStringLiteral("ارسال به …");
inline const QString kAddColleaguesText = QStringLiteral("افزودن مخاطبین");
inline const QString kAddFriendLabel = QStringLiteral("افزودن");
inline const QString kSelectAllText = QStringLiteral("انتخاب همه");
inline const QString kSendText = QStringLiteral("ارسال");

class SendToColleaguesPage : public QWidget {
    Q_OBJECT
public:
    SendToColleaguesPage(ApiHub &hub, sync::LocalStore &local, QString query, QWidget *parent = nullptr);
    ~SendToColleaguesPage() override;

    SendToColleaguesHolder &holder() const { return *holder_; }
    QList<ColleagueRow *> rows() const;
    AppButton *addButton() const { return add_; }
    AppButton *sendButton() const { return send_; }
    SearchInput *searchBox() const { return search_; }
    TapCheckRow *selectAllRow() const { return selectAll_; }
    QWidget *card() const { return card_; }

    // The user search in friend mode; the user it hands back is added.
    SearchDialog *openUserSearch();

private:
    void onState();
    void render();

    std::unique_ptr<SendToColleaguesHolder> holder_;
    PageScaffold *scaffold_ = nullptr;
    QWidget *area_ = nullptr;
    QWidget *card_ = nullptr;
    AppButton *add_ = nullptr;
    SearchInput *search_ = nullptr;
    TapCheckRow *selectAll_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    QWidget *list_ = nullptr;
    QVBoxLayout *listLayout_ = nullptr;
    AppButton *send_ = nullptr;
    std::shared_ptr<ColleagueSearchText> shownController_;
    bool closing_ = false;
};

}  // namespace kelvaro::friends
