#pragma once
// Plays a Lottie animation file in a loop; a missing or unreadable file shows an empty box.

#include <QImage>
#include <QWidget>
#include <memory>

class QTimer;

namespace kelvaro {

class LottieView : public QWidget {
    Q_OBJECT
public:
    explicit LottieView(const QString &path, QWidget *parent = nullptr);
    ~LottieView() override;
    bool isLoaded() const { return animation_ != nullptr; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    struct Animation;
    std::unique_ptr<Animation> animation_;
    QTimer *timer_;
    size_t frame_ = 0;
};

}  // namespace kelvaro
