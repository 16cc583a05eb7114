#pragma once
// The post template screen (route instagram): the gallery of the four designs, then the poster
// designer of the chosen one. Back returns to the gallery first, then leaves the page.

#include <QPointer>
#include <QWidget>
#include <memory>

#include "features/instagram/instagram_template_holder.h"
#include "features/instagram/poster_designer.h"

class QVBoxLayout;

namespace kelvaro {
class PageScaffold;
class Tappable;
}  // namespace kelvaro

namespace kelvaro::instagram {

inline const QString kChooseTemplateTitle = QStringLiteral("انتخاب قالب");

// "انتخاب قالب" in the gallery, else "قالب " and the design's number.
QString instagramPageTitle(const InstagramTemplateState &state);
// The side margin d of a page w wide: (w − 700) / 2 above 700, else 0.
int instagramSideMargin(int width);

// Two rows 250 high of two tiles, design 1 at the right of the first.
class TemplateGallery : public QWidget {
    Q_OBJECT
public:
    explicit TemplateGallery(std::function<void(int)> onChoose, QWidget *parent = nullptr);
    Tappable *tile(int number) const;

private:
    std::vector<Tappable *> tiles_;
};

class InstagramTemplatePage : public QWidget {
    Q_OBJECT
public:
    InstagramTemplatePage(sync::LocalStore &local, QString query, PosterDesignerServices services,
                          QWidget *parent = nullptr);
    ~InstagramTemplatePage() override;

    InstagramTemplateStateHolder &holder() const { return *holder_; }
    PageScaffold *scaffold() const { return scaffold_; }
    TemplateGallery *gallery() const;
    PosterDesigner *designer() const;
    // The area between the side margins.
    QWidget *body() const { return body_; }
    // The frame's back action.
    void goBack();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class Shown { nothing, loading, gallery, designer };
    void onState();
    void showContent(Shown kind);
    void applyWidth();

    std::unique_ptr<InstagramTemplateStateHolder> holder_;
    PosterDesignerServices services_;
    PageScaffold *scaffold_ = nullptr;
    QWidget *area_ = nullptr;
    QVBoxLayout *areaLayout_ = nullptr;
    QWidget *body_ = nullptr;
    QVBoxLayout *bodyLayout_ = nullptr;
    QPointer<QWidget> content_;
    Shown shown_ = Shown::nothing;
    bool leaving_ = false;
};

}  // namespace kelvaro::instagram
