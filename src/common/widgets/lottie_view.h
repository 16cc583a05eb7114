#pragma once
// Plays a Lottie animation file in a loop (or once, holding its last frame); a missing or
// unreadable file shows an empty box.

#include <QByteArray>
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

    // Another file, or an animation's JSON text (a downloaded one; key names it for rlottie's
    // cache); either starts again from the first frame. Gives whether it loaded.
    bool setPath(const QString &path);
    bool setData(const QByteArray &json, const QString &key);
    // Off: plays to the last frame and stays there.
    void setRepeat(bool repeat) { repeat_ = repeat; }
    void restart();
    size_t frame() const { return frame_; }
    size_t frameCount() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    struct Animation;
    std::unique_ptr<Animation> animation_;
    QTimer *timer_;
    void adopt(void *handle);

    size_t frame_ = 0;
    bool repeat_ = true;
};

}  // namespace kelvaro
