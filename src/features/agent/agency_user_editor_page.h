#pragma once
// The member editor (route "agent"): the member's header, the step heading, the rights
// section (user type and rights) and, for a new member, two more steps with the binders and
// the cabinets it may see; one button that goes on or submits.

#include <QWidget>
#include <memory>
#include <vector>

#include "features/agent/agency_user_editor_holder.h"

class QScrollArea;
class QVBoxLayout;
class QVariantAnimation;

namespace kelvaro {
class AppButton;
class AppText;
class PageScaffold;
class SearchInput;
class SegmentedTabs;
class TapCheckRow;
}  // namespace kelvaro

namespace kelvaro::agent {

inline const QString kEditMemberTitle = QStringLiteral("ویرایش کاربر");
inline const QString kNewMemberTitle = QStringLiteral("ایجاد کاربر جدید");
inline const QString kRightsHeading = QStringLiteral("تعیین سطح دسترسی");
inline const QString kContinueText = QStringLiteral("ادامه");
inline const QString kSubmitText = QStringLiteral("ثبت");
inline constexpr int kColumnWidth = 700;

// The heading of a step: "نوع کاربر", "دسترسی کلوارو ها", "دسترسی کمدها".
QString stepHeading(int step);

class EditorHeader;
class OptionListPage;
class StepPager;

// The type selector, the heading and one check row per right.
class RightsSection : public QWidget {
    Q_OBJECT
public:
    explicit RightsSection(AgencyUserEditorHolder &holder, QWidget *parent = nullptr);
    void sync(const AgencyUserEditorState &state);
    SegmentedTabs *typeSelector() const { return tabs_; }
    const std::vector<TapCheckRow *> &rightRows() const { return rows_; }

private:
    AgencyUserEditorHolder *holder_;
    SegmentedTabs *tabs_ = nullptr;
    std::vector<TapCheckRow *> rows_;
    bool inert_ = false;
};

class AgencyUserEditorPage : public QWidget {
    Q_OBJECT
public:
    AgencyUserEditorPage(ApiHub &hub, sync::LocalStore &local, QString query, QWidget *parent = nullptr);
    ~AgencyUserEditorPage() override;

    AgencyUserEditorHolder &holder() const { return *holder_; }
    RightsSection *rights() const { return rights_; }
    OptionListPage *binderPage() const { return binderPage_; }
    OptionListPage *cabinetPage() const { return cabinetPage_; }
    AppButton *button() const { return button_; }
    AppText *heading() const { return heading_; }
    EditorHeader *header() const { return header_; }
    StepPager *pager() const { return pager_; }
    QWidget *column() const { return column_; }
    // The window's back: one step back while creating, else the page goes.
    void goBack();

private:
    void onState();
    void build(const AgencyUserEditorState &state);
    void sync(const AgencyUserEditorState &state);
    void press();

    std::unique_ptr<AgencyUserEditorHolder> holder_;
    PageScaffold *scaffold_ = nullptr;
    QWidget *area_ = nullptr;
    QWidget *column_ = nullptr;
    QVBoxLayout *columnLayout_ = nullptr;
    EditorHeader *header_ = nullptr;
    AppText *heading_ = nullptr;
    RightsSection *rights_ = nullptr;
    StepPager *pager_ = nullptr;
    OptionListPage *binderPage_ = nullptr;
    OptionListPage *cabinetPage_ = nullptr;
    AppButton *button_ = nullptr;
    bool built_ = false;
    bool closing_ = false;
};

// The member's picture, name and number; while creating, large on step 0 and compact with a
// back control on the later steps.
class EditorHeader : public QWidget {
    Q_OBJECT
public:
    EditorHeader(std::function<void()> onBack, QWidget *parent = nullptr);
    void sync(const AgencyUserEditorState &state);
    bool compact() const { return compact_; }
    QWidget *backControl() const { return back_; }

private:
    void rebuild(const AgencyUserEditorState &state);
    std::function<void()> onBack_;
    QWidget *back_ = nullptr;
    bool compact_ = false;
    bool shown_ = false;
    QString shownImage_;
};

// The pages of the steps side by side, one shown; a move slides over the given time.
class StepPager : public QWidget {
    Q_OBJECT
public:
    explicit StepPager(std::vector<QWidget *> pages, QWidget *parent = nullptr);
    void slideTo(int page, int durationMs);
    int page() const { return page_; }
    double position() const { return position_; }
    bool sliding() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();
    std::vector<QWidget *> pages_;
    QVariantAnimation *slide_;
    int page_ = 0;
    double position_ = 0;
};

// A search field, "انتخاب همه" and one check row per shown option.
class OptionListPage : public QWidget {
    Q_OBJECT
public:
    OptionListPage(AgencyUserEditorHolder &holder, bool binders, QWidget *parent = nullptr);
    void sync(const AgencyUserEditorState &state);
    SearchInput *search() const { return search_; }
    TapCheckRow *selectAll() const { return selectAll_; }
    QList<TapCheckRow *> rows() const;

private:
    AgencyUserEditorHolder *holder_;
    bool binders_;
    SearchInput *search_ = nullptr;
    TapCheckRow *selectAll_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    QWidget *list_ = nullptr;
    QVBoxLayout *listLayout_ = nullptr;
    std::vector<EditorOption> shown_;
    std::vector<std::pair<EditorOption, TapCheckRow *>> rows_;
};

}  // namespace kelvaro::agent
