#pragma once
// The video and audio player every screen plays through. The library behind it lives in
// platform/media; screens and downloads see only this.

#include <QImage>
#include <QObject>
#include <QString>

namespace kelvaro::media {

class MediaPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~MediaPlayer() override = default;

    // A local path or an address; playing at once when `play` is on.
    virtual void open(const QString &source, bool play) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void seek(qint64 positionMs) = 0;

    virtual QString source() const = 0;
    virtual qint64 position() const = 0;
    // 0 until the medium says how long it is.
    virtual qint64 duration() const = 0;
    virtual bool playing() const = 0;
    virtual bool completed() const = 0;
    // The last video frame drawn, null before the first one and for audio.
    virtual QImage frame() const = 0;

signals:
    void completedChanged(bool completed);
    void durationChanged(qint64 durationMs);
    void positionChanged(qint64 positionMs);
    void playingChanged(bool playing);
    void frameReady();
    void failed(const QString &error);
};

// A duration as the player prints it: hours:minutes:seconds.microseconds ("0:01:05.250000").
QString durationText(qint64 ms);

}  // namespace kelvaro::media
