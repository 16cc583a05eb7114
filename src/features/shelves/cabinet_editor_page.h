#pragma once
// The page of the route `shelves`: the cabinet editor on one page, or for a new cabinet of an
// agency with members the two-step wizard (the cabinet, then the members who may use it).
// While the account has no cabinet yet no way out leaves it: the header's back and close, the
// system back and the hosting desktop page's close all ask the same leave guard.

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "features/shelves/cabinet_editor_holder.h"

class QLineEdit;
class QStackedLayout;
class QVBoxLayout;
class QVariantAnimation;

namespace kelvaro {
class AppButton;
class AppCheckBox;
class AppText;
class AppTextField;
class ChromeIconButton;
class ColorDot;
}  // namespace kelvaro

namespace kelvaro::shelves {

class CabinetStylePager;

// Side margin of the editor's parts: centred 700 wide when the page is wider, else 10.
int editorSideMargin(int width);

// The name field, the board colours and the style carousel.
class CabinetForm : public QWidget {
    Q_OBJECT
public:
    explicit CabinetForm(CabinetEditorHolder *holder, QWidget *parent = nullptr);
    void render(const CabinetEditorState &state);
    void setSideMargin(int d);
    AppTextField *nameField() const { return name_; }
    ColorDot *colourButton(int index) const;  // 1 to 7
    CabinetStylePager *pager() const { return pager_; }
    AppText *firstLine() const { return first_; }

private:
    QPointer<CabinetEditorHolder> holder_;
    AppText *first_;
    AppTextField *name_;
    QWidget *colours_;
    std::vector<ColorDot *> dots_;
    CabinetStylePager *pager_;
    std::vector<QWidget *> inset_;
    TextControllerRef bound_;
};

// The wizard's second step: a search field and the members with their ticks.
class CabinetUserList : public QWidget {
    Q_OBJECT
public:
    explicit CabinetUserList(CabinetEditorHolder *holder, QWidget *parent = nullptr);
    void render(const CabinetEditorState &state);
    void setSideMargin(int d);
    QLineEdit *searchField() const { return search_; }
    // Row 0 is "انتخاب همه"; the others follow shownUsers.
    int rowCount() const { return int(rows_.size()); }
    AppCheckBox *rowBox(int row) const;
    QString rowTitle(int row) const;
    void tapRow(int row);

private:
    QPointer<CabinetEditorHolder> holder_;
    QWidget *card_;
    QLineEdit *search_;
    QVBoxLayout *list_;
    std::vector<QWidget *> rows_;
    std::vector<int> shown_;
    bool built_ = false;
};

class CabinetEditorPage : public QWidget {
    Q_OBJECT
public:
    // Sends the start with the route's query text at once.
    CabinetEditorPage(CabinetEditorServices services, const QString &query, QWidget *parent = nullptr);
    ~CabinetEditorPage() override;

    CabinetEditorHolder *holder() const { return holder_.get(); }
    bool showsWizard() const { return wizard_; }
    int step() const { return step_; }
    CabinetForm *form() const { return form_; }
    CabinetUserList *userList() const { return users_; }
    AppButton *bottomButton() const { return button_; }
    ChromeIconButton *backButton() const { return back_; }
    ChromeIconButton *closeButton() const { return close_; }
    AppText *titleView() const { return title_; }

    // The back rule (header back, system back): true when the page may be left.
    bool backAction();
    // The rule before the page is closed outright (its close buttons): it always may.
    bool mayClose();
    // The bottom button: "ادامه" on the wizard's first step, else the submit.
    void bottomAction();
    // Moves the wizard to a step with the 200 ms slide.
    void goToStep(int step);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    void build(const CabinetEditorState &state);
    void placeSteps();
    void leave();
    bool firstCabinetRefuses();

    std::unique_ptr<CabinetEditorHolder> holder_;
    bool closing_ = false;
    QStackedLayout *stack_;
    QWidget *body_ = nullptr;
    QWidget *header_ = nullptr;
    AppText *title_ = nullptr;
    ChromeIconButton *back_ = nullptr;
    ChromeIconButton *close_ = nullptr;
    ChromeIconButton *minimise_ = nullptr;
    CabinetForm *form_ = nullptr;
    CabinetUserList *users_ = nullptr;
    QWidget *pagerView_ = nullptr;
    QWidget *strip_ = nullptr;
    QWidget *buttonRow_ = nullptr;
    AppButton *button_ = nullptr;
    QVariantAnimation *slide_ = nullptr;
    double slideAt_ = 0;
    bool wizard_ = false;
    int step_ = 0;
    bool closed_ = false;
};

}  // namespace kelvaro::shelves
