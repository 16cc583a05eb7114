#pragma once
// The four poster layouts. Each is a stack of layers of fixed sizes built from the designer's
// data; every word is an editable field standing where it is drawn, so a grab of the poster is
// exactly what the user typed.

#include <QLineEdit>
#include <QObject>
#include <QPainterPath>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "common/image_loader.h"
#include "features/instagram/poster_texts.h"

namespace kelvaro::instagram {

// One word of the poster, shared by every field that shows it.
class PosterTextModel : public QObject {
    Q_OBJECT
public:
    explicit PosterTextModel(QString text, QObject *parent = nullptr) : QObject(parent), text_(std::move(text)) {}
    QString text() const { return text_; }
    void setText(const QString &text);

signals:
    void changed();

private:
    QString text_;
};

struct PosterFieldStyle {
    double fontSize = 18;
    std::optional<QColor> colour;  // none: the theme's text colour
};

// A frameless, centred field without inner spacing; a tap selects its whole text.
class PosterTextField : public QLineEdit {
    Q_OBJECT
public:
    PosterTextField(std::shared_ptr<PosterTextModel> model, PosterFieldStyle style, QWidget *parent = nullptr);
    PosterTextModel *model() const { return model_.get(); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::shared_ptr<PosterTextModel> model_;
    QPoint pressedAt_;
};

// What a layout reads of the designer.
struct PosterData {
    int templateNumber = -1;
    std::array<std::shared_ptr<PosterTextModel>, kPosterTextCount> texts;
    int swatch = kInitialSwatch;
    bool showThirdRow = false;
    bool showFourthRow = false;
    bool showCustomText = false;
    bool showDarkLayer = false;
    bool showFileImages = false;
    bool showPrice = false;
    bool showCode = false;
    std::optional<QString> backgroundImagePath;
    std::optional<QString> logoImagePath;
    // The file's media links, and the signed-in user's picture address ("" when none).
    QStringList filePictures;
    QString profilePicture;
};
// Fresh models of the texts.
std::array<std::shared_ptr<PosterTextModel>, kPosterTextCount> makePosterTextModels(const PosterTexts &texts);

struct PosterHooks {
    std::function<void()> pickBackground;
    std::function<void()> pickLogo;
    ImageLoader images;
};

// W by W for design 1, W by 5W/4 for designs 2 to 4; empty for any other number.
QSizeF posterSize(int templateNumber, double width);

// The poster of the data's design at that width; none for a number outside 1 to 4.
QWidget *buildPoster(const PosterData &data, double width, const PosterHooks &hooks, QWidget *parent = nullptr);

// The outline of a slanted band: one vertical side, the other slanted by 20 degrees so that one
// horizontal edge is shorter by h·tan 20°.
QPainterPath slantedBandPath(const QSizeF &size, bool slantOnLeft, bool shortEdgeTop);

}  // namespace kelvaro::instagram
