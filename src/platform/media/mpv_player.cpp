/*
 * Drives one libmpv core and mirrors its state into fields and Qt signals. Commands go out through
 * open, play, pause and seek; answers come back when libmpv's wakeup callback queues drainEvents,
 * which updates the fields, and its render callback queues renderFrame, which produces the next
 * QImage. loaded_, paused_ and completed_ together decide playing_, which changes only through
 * setPlaying. A null handle_ means that there is no usable player, and a null render_ that there
 * are no video frames.
 */
#include "platform/media/mpv_player.h"

#include <mpv/client.h>
#include <mpv/render.h>

#include <QDebug>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <clocale>

#include "common/config.h"

namespace kelvaro::platform {

namespace {

// These tags come back in reply_userdata and tell drainEvents which property changed. They start
// at 1, while the asynchronous commands in this class pass 0.
enum Observed : uint64_t { kTimePos = 1, kDuration, kPause, kWidth, kHeight };

// Adding 0.5 before the cast rounds a non-negative time to the nearest millisecond: 1.2346 s
// becomes 1235, where a plain cast would give 1234.
qint64 toMs(double seconds) {
    return static_cast<qint64>(seconds * 1000.0 + 0.5);
}

}  // namespace

QString mediaAudioOutput() {
    return settingValue(QStringLiteral("mediaAudioOutput"), QString());
}

MpvPlayer::MpvPlayer(QObject *parent) : MpvPlayer(Sources::any, parent) {}

// With Sources::any nothing is checked, not even for an empty source. Otherwise the source must be
// an absolute path to an existing file: "notes/a.ogg" is refused because it is relative, and a
// directory because it is not a file.
bool MpvPlayer::mayOpen(Sources sources, const QString &source) {
    if (sources == Sources::any) return true;
    if (source.isEmpty() || source.contains(QLatin1String("://"))) return false;
    const QFileInfo info(source);
    return info.isAbsolute() && info.isFile();
}

MpvPlayer::MpvPlayer(Sources sources, QObject *parent) : MediaPlayer(parent), sources_(sources) {
    // libmpv needs the C numeric locale, with a dot as decimal separator, and mpv_create fails
    // without it. The setting applies to the whole process, so it also changes C number formatting
    // elsewhere.
    std::setlocale(LC_NUMERIC, "C");
    handle_ = mpv_create();
    if (handle_ == nullptr) {
        qWarning() << "mpv_create failed";
        return;
    }
    // This video output hands frames to the render context created further down instead of opening
    // a window. The options from here on are set before mpv_initialize because several of them,
    // such as config, take effect only during initialisation.
    mpv_set_option_string(handle_, "vo", "libmpv");
    mpv_set_option_string(handle_, "hwdec", "no");
    // Idle mode keeps the core alive with no file loaded, so open can come later and can be
    // repeated after a file ends.
    mpv_set_option_string(handle_, "idle", "yes");
    mpv_set_option_string(handle_, "terminal", "no");
    mpv_set_option_string(handle_, "input-default-bindings", "no");
    // Matches the initial value of paused_, so the core and the field agree before the first open.
    mpv_set_option_string(handle_, "pause", "yes");
    // Nothing from outside the application runs inside the player: no user configuration, no
    // scripts, no site downloader.
    mpv_set_option_string(handle_, "config", "no");
    mpv_set_option_string(handle_, "load-scripts", "no");
    mpv_set_option_string(handle_, "ytdl", "no");
    mpv_set_option_string(handle_, "load-unsafe-playlists", "no");
    if (sources_ == Sources::localFiles) {
        // A local file may not lead the player to the network or to another protocol either.
        for (const char *option : {"demuxer-lavf-o", "stream-lavf-o"}) {
            if (mpv_set_option_string(handle_, option, "protocol_whitelist=file") < 0)
                qWarning() << "mpv option unavailable:" << option;
        }
        mpv_set_option_string(handle_, "access-references", "no");
    }
    const QString ao = mediaAudioOutput();
    if (!ao.isEmpty()) mpv_set_option_string(handle_, "ao", ao.toUtf8().constData());
    // On failure the handle is destroyed and set to null. isValid() is then false, open reports
    // "no player", and the destructor has nothing left to free.
    if (const int rc = mpv_initialize(handle_); rc < 0) {
        qWarning().noquote() << "mpv_initialize failed:" << mpv_error_string(rc);
        mpv_terminate_destroy(handle_);
        handle_ = nullptr;
        return;
    }
    // Observing a property also delivers its current value, so the first drain already sees these
    // five. A property without a value arrives with MPV_FORMAT_NONE, which is why the handlers
    // check the format before they read the data.
    mpv_observe_property(handle_, kTimePos, "time-pos", MPV_FORMAT_DOUBLE);
    mpv_observe_property(handle_, kDuration, "duration", MPV_FORMAT_DOUBLE);
    mpv_observe_property(handle_, kPause, "pause", MPV_FORMAT_FLAG);
    mpv_observe_property(handle_, kWidth, "dwidth", MPV_FORMAT_INT64);
    mpv_observe_property(handle_, kHeight, "dheight", MPV_FORMAT_INT64);

    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_SW)},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (const int rc = mpv_render_context_create(&render_, handle_, params); rc < 0) {
        qWarning().noquote() << "mpv software renderer unavailable:" << mpv_error_string(rc);
        // Not fatal: the handle stays valid and sound still plays, but no frame is ever produced.
        render_ = nullptr;
    }
    // Both callbacks come on libmpv's threads: they only post to this object, and Qt drops
    // what is still queued once the object is gone.
    mpv_set_wakeup_callback(
        handle_,
        [](void *self) {
            QMetaObject::invokeMethod(static_cast<MpvPlayer *>(self), &MpvPlayer::drainEvents,
                                      Qt::QueuedConnection);
        },
        this);
    if (render_ != nullptr) {
        mpv_render_context_set_update_callback(
            render_,
            [](void *self) {
                QMetaObject::invokeMethod(static_cast<MpvPlayer *>(self), &MpvPlayer::renderFrame,
                                          Qt::QueuedConnection);
            },
            this);
    }
}

MpvPlayer::~MpvPlayer() {
    if (render_ != nullptr) {
        // The teardown order is fixed: each callback is cleared before its object goes, so libmpv
        // cannot call into a dying player, and the render context must be freed before the core it
        // belongs to.
        mpv_render_context_set_update_callback(render_, nullptr, nullptr);
        mpv_render_context_free(render_);
    }
    if (handle_ != nullptr) {
        mpv_set_wakeup_callback(handle_, nullptr, nullptr);
        mpv_terminate_destroy(handle_);
    }
}

void MpvPlayer::open(const QString &source, bool play) {
    source_ = source;
    // Until the new file reports that it has loaded, time and duration events are ignored, so late
    // values of the previous medium do not reach position_ or duration_.
    loaded_ = false;
    setPlaying(false);
    setCompleted(false);
    if (handle_ == nullptr) {
        emit failed(QStringLiteral("no player"));
        return;
    }
    if (!mayOpen(sources_, source)) {
        qWarning() << "player refused a source that is not a local file";
        emit failed(QStringLiteral("refused source"));
        return;
    }
    int flag = play ? 0 : 1;
    // The pause state is set before loadfile, so the new file starts in the requested state
    // instead of briefly playing or stopping first.
    mpv_set_property(handle_, "pause", MPV_FORMAT_FLAG, &flag);
    paused_ = !play;
    if (duration_ != 0) {
        duration_ = 0;
        emit durationChanged(0);
    }
    position_ = 0;
    const QByteArray file = source.toUtf8();
    const char *cmd[] = {"loadfile", file.constData(), "replace", nullptr};
    mpv_command_async(handle_, 0, cmd);
}

void MpvPlayer::play() {
    if (handle_ == nullptr) return;
    int flag = 0;
    mpv_set_property(handle_, "pause", MPV_FORMAT_FLAG, &flag);
    paused_ = false;
    // Before the load finishes this stays false, and the FILE_LOADED event turns it on later.
    // After the end of a medium it stays false too, because completed_ is cleared only by open.
    setPlaying(loaded_ && !completed_);
}

void MpvPlayer::pause() {
    if (handle_ == nullptr) return;
    int flag = 1;
    mpv_set_property(handle_, "pause", MPV_FORMAT_FLAG, &flag);
    paused_ = true;
    setPlaying(false);
}

void MpvPlayer::seek(qint64 positionMs) {
    if (handle_ == nullptr) return;
    // libmpv takes seconds as text, so 1500 ms is sent as "1.500".
    const QByteArray at = QByteArray::number(static_cast<double>(positionMs) / 1000.0, 'f', 3);
    const char *cmd[] = {"seek", at.constData(), "absolute", nullptr};
    mpv_command_async(handle_, 0, cmd);
    // The target is reported at once, since the command runs asynchronously; later time-pos events
    // replace it with the real position.
    position_ = positionMs;
    emit positionChanged(position_);
}

// Signals fire only on a real change, so callers may repeat a state freely. The field is set
// before the signal, so a handler that asks playing() sees the new value.
void MpvPlayer::setPlaying(bool on) {
    if (playing_ == on) return;
    playing_ = on;
    emit playingChanged(on);
}

void MpvPlayer::setCompleted(bool on) {
    if (completed_ == on) return;
    completed_ = on;
    emit completedChanged(on);
}

void MpvPlayer::drainEvents() {
    // Held: a signal handler may destroy this player while the queue is drained.
    QPointer<MpvPlayer> self(this);
    // self is tested first because handle_ is a member and must not be read once the player is
    // gone. The loop runs until the queue is empty, since one wakeup can stand for several events.
    while (self && handle_ != nullptr) {
        // A timeout of 0 returns at once instead of blocking the interface thread. The event and
        // its data stay valid only until the next mpv_wait_event call.
        mpv_event *event = mpv_wait_event(handle_, 0);
        if (event->event_id == MPV_EVENT_NONE) break;
        switch (event->event_id) {
        case MPV_EVENT_FILE_LOADED: {
            loaded_ = true;
            // Read here rather than from the queue: changes queued before the load may still be
            // the previous medium's.
            double seconds = 0;
            if (mpv_get_property(handle_, "duration", MPV_FORMAT_DOUBLE, &seconds) >= 0 && toMs(seconds) != duration_) {
                duration_ = toMs(seconds);
                emit durationChanged(duration_);
            }
            if (self) setPlaying(!paused_ && !completed_);
            break;
        }
        case MPV_EVENT_END_FILE: {
            const auto *end = static_cast<mpv_event_end_file *>(event->data);
            // Other reasons need no action here: replacing a file through open ends the old one
            // with a stop reason, which must count neither as completion nor as failure.
            if (end->reason == MPV_END_FILE_REASON_EOF) {
                loaded_ = false;
                setPlaying(false);
                setCompleted(true);
            } else if (end->reason == MPV_END_FILE_REASON_ERROR) {
                loaded_ = false;
                setPlaying(false);
                emit failed(QString::fromUtf8(mpv_error_string(end->error)));
            }
            break;
        }
        case MPV_EVENT_PROPERTY_CHANGE: {
            const auto *prop = static_cast<mpv_event_property *>(event->data);
            switch (event->reply_userdata) {
            case kTimePos:
                if (loaded_ && prop->format == MPV_FORMAT_DOUBLE) {
                    position_ = toMs(*static_cast<double *>(prop->data));
                    emit positionChanged(position_);
                }
                break;
            case kDuration: {
                if (!loaded_) break;
                // A duration that is no longer known arrives without a double and is stored as 0.
                const qint64 d = prop->format == MPV_FORMAT_DOUBLE ? toMs(*static_cast<double *>(prop->data)) : 0;
                if (d != duration_) {
                    duration_ = d;
                    emit durationChanged(d);
                }
                break;
            }
            case kPause:
                if (prop->format == MPV_FORMAT_FLAG) {
                    // Covers pause changes made by the core itself, and keeps paused_ in step with
                    // them.
                    paused_ = *static_cast<int *>(prop->data) != 0;
                    setPlaying(loaded_ && !paused_ && !completed_);
                }
                break;
            // Kept through a moment without a size (a reconfiguration): a frame keeps its last size.
            case kWidth:
                if (prop->format == MPV_FORMAT_INT64 && *static_cast<int64_t *>(prop->data) > 0)
                    width_ = *static_cast<int64_t *>(prop->data);
                break;
            case kHeight:
                if (prop->format == MPV_FORMAT_INT64 && *static_cast<int64_t *>(prop->data) > 0)
                    height_ = *static_cast<int64_t *>(prop->data);
                break;
            default:
                break;
            }
            break;
        }
        default:
            break;
        }
    }
}

void MpvPlayer::renderFrame() {
    if (render_ == nullptr) return;
    // Asks the context what the callback was about; without the frame flag there is nothing new to
    // draw.
    if ((mpv_render_context_update(render_) & MPV_RENDER_UPDATE_FRAME) == 0) return;
    // A frame asked for must be drawn, whatever its size: the player waits for it.
    const bool sized = width_ > 0 && height_ > 0;
    // Without a known size a 16 by 16 scratch image takes the frame. It is drawn so that the
    // player can go on, but it is dropped below and frame_ keeps the last real picture.
    QImage image(sized ? static_cast<int>(width_) : 16, sized ? static_cast<int>(height_) : 16,
                 QImage::Format_RGBX8888);
    int size[2] = {image.width(), image.height()};
    // The stride comes from the image, because QImage may pad its rows beyond width times four
    // bytes.
    size_t stride = static_cast<size_t>(image.bytesPerLine());
    char format[] = "rgb0";
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SW_SIZE, size},
        {MPV_RENDER_PARAM_SW_FORMAT, format},
        {MPV_RENDER_PARAM_SW_STRIDE, &stride},
        {MPV_RENDER_PARAM_SW_POINTER, image.bits()},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_render(render_, params) < 0 || !sized) return;
    frame_ = std::move(image);
    emit frameReady();
}

// The first factory makes players for any source, the second makes players limited to local files.
// Both return the same type, so their order is all that tells them apart.
std::unique_ptr<media::MediaPlayerPool> makeMediaPlayerPool() {
    return std::make_unique<media::MediaPlayerPool>(
        [] { return std::unique_ptr<media::MediaPlayer>(std::make_unique<MpvPlayer>()); },
        [] { return std::unique_ptr<media::MediaPlayer>(std::make_unique<MpvPlayer>(MpvPlayer::Sources::localFiles)); });
}

}  // namespace kelvaro::platform
