#pragma once
// The page of the route `kelvaro`: one cabinet's binders on its shelves, with the holder's two
// modes, choosing a binder's colour on the colour wall and moving binders about.

#include <QPointer>
#include <QWidget>
#include <memory>

#include "features/shared/binders/binders_holder.h"

class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace kelvaro {
class AppText;
class ChromeIconButton;
class HeaderBar;
}  // namespace kelvaro

namespace kelvaro::binders {
class CabinetWall;
class ColorWall;
}  // namespace kelvaro::binders

namespace kelvaro::kelvaro_page {

inline const QString kColourModeTitle = QStringLiteral("انتخاب رنگ کلوارو");
inline const QString kReorderModeTitle = QStringLiteral("جابجایی کلوارو ها");

// 0 → 1 → 2 → 0.
int nextTileSize(int size);

class KelvaroPage : public QWidget {
    Q_OBJECT
public:
    KelvaroPage(binders::BindersServices services, db::Id shelfId, QWidget *parent = nullptr);
    ~KelvaroPage() override;

    binders::BindersHolder *holder() const { return holder_.get(); }
    binders::CabinetWall *wall() const { return wall_; }
    binders::ColorWall *colorWall() const { return colorWall_; }
    QString title() const;
    bool showingColorWall() const;
    ChromeIconButton *sizeButton() const { return size_; }
    ChromeIconButton *backButton() const { return back_; }

    // The back action: ends the colour and reorder modes; otherwise the page may close. True
    // when the page may be left.
    bool backAction();
    void sizeAction();
    // The application's refresh signal fired.
    void refreshRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void render();

    std::unique_ptr<binders::BindersHolder> holder_;
    HeaderBar *header_;
    AppText *title_;
    ChromeIconButton *back_;
    ChromeIconButton *mode_;
    ChromeIconButton *size_;
    QWidget *body_;
    binders::CabinetWall *wall_;
    binders::ColorWall *colorWall_;
    QGraphicsOpacityEffect *fade_ = nullptr;
    QVariantAnimation *switch_;
    bool colourShown_ = false;
};

}  // namespace kelvaro::kelvaro_page
