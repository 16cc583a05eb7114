#pragma once
// The player over libmpv. Video is drawn by libmpv's software renderer into a QImage on the
// interface thread, so it needs no display and draws offscreen and under Xvfb alike.

#include <memory>

#include "common/media/media_player.h"
#include "common/media/media_player_pool.h"

struct mpv_handle;
struct mpv_render_context;

namespace kelvaro::platform {

class MpvPlayer : public media::MediaPlayer {
    Q_OBJECT
public:
    // What a player may open: anything libmpv reads (the video viewer streams addresses), or
    // only existing local files by their absolute path (notes and voice messages).
    enum class Sources { any, localFiles };

    explicit MpvPlayer(QObject *parent = nullptr);
    explicit MpvPlayer(Sources sources, QObject *parent = nullptr);
    ~MpvPlayer() override;

    bool isValid() const { return handle_ != nullptr; }

    void open(const QString &source, bool play) override;
    void play() override;
    void pause() override;
    void seek(qint64 positionMs) override;

    QString source() const override { return source_; }
    Sources sources() const { return sources_; }
    // Whether a player of these sources opens the source (local files: an existing file by
    // its absolute path, no scheme).
    static bool mayOpen(Sources sources, const QString &source);
    qint64 position() const override { return position_; }
    qint64 duration() const override { return duration_; }
    bool playing() const override { return playing_; }
    bool completed() const override { return completed_; }
    QImage frame() const override { return frame_; }

private:
    void drainEvents();
    void renderFrame();
    void setPlaying(bool on);
    void setCompleted(bool on);

    Sources sources_ = Sources::any;
    mpv_handle *handle_ = nullptr;
    mpv_render_context *render_ = nullptr;
    QString source_;
    qint64 position_ = 0;
    qint64 duration_ = 0;
    bool paused_ = true;
    bool loaded_ = false;
    bool playing_ = false;
    bool completed_ = false;
    qint64 width_ = 0;
    qint64 height_ = 0;
    QImage frame_;
};

// The audio output the players use: the setting `mediaAudioOutput`, empty for the library's
// own choice ("null" plays silently, as tests do).
QString mediaAudioOutput();

// The app-wide pool over libmpv players; its pooled players open local files only.
std::unique_ptr<media::MediaPlayerPool> makeMediaPlayerPool();

}  // namespace kelvaro::platform
