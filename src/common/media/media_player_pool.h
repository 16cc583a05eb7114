#pragma once
// The app-wide pool of players: one medium plays at a time, in every screen. The note and
// voice-message players of every screen live here under keys the screens choose; a page that
// keeps a player of its own (a video) attaches it so that it pauses and is paused like the rest.

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <memory>

#include "common/media/media_player.h"

namespace kelvaro::media {

struct PlayerStreamCallbacks {
    std::function<void(bool)> completed;
    std::function<void(qint64)> duration;
    std::function<void(qint64)> position;
    std::function<void(bool)> playing;
};

class MediaPlayerPool {
public:
    using Factory = std::function<std::unique_ptr<MediaPlayer>()>;
    // `fileFactory` makes the pooled players of notes and voice messages, which open only local
    // files; without it they come from `factory` too.
    explicit MediaPlayerPool(Factory factory, Factory fileFactory = {});
    ~MediaPlayerPool();
    MediaPlayerPool(const MediaPlayerPool &) = delete;
    MediaPlayerPool &operator=(const MediaPlayerPool &) = delete;

    // A new player of the pool's kind, owned by the caller.
    std::unique_ptr<MediaPlayer> makePlayer() const;
    // A new player for local files only, owned by the caller.
    std::unique_ptr<MediaPlayer> makeFilePlayer() const;

    // The pooled player under the key, none when the key is not registered.
    MediaPlayer *player(const QString &key) const;
    bool isRegistered(const QString &key) const { return player(key) != nullptr; }
    std::size_t registeredCount() const { return owned_.size(); }
    // Keeps the player under the key (replacing, and destroying, one that was there).
    MediaPlayer *registerPlayer(const QString &key, std::unique_ptr<MediaPlayer> player);
    // Subscribes the callbacks to the player's four events and keeps the subscriptions under the key.
    void listenToPlayerStreams(const QString &key, MediaPlayer *player, PlayerStreamCallbacks callbacks);
    // Destroys every pooled player with its subscriptions (`disposeAllPlayers`).
    void clearPlayers();
    void disposeAllPlayers() { clearPlayers(); }

    // A player kept by its page; it leaves the pool by itself when destroyed.
    void attach(const QString &key, MediaPlayer *player);
    void detach(const QString &key);

    // Pauses every pooled or attached player under another key that says it is playing.
    void pauseOtherPlayers(const QString &key);

private:
    struct Subscriptions {
        QMetaObject::Connection completed, duration, position, playing;
        void drop();
    };
    Factory factory_;
    Factory fileFactory_;
    std::map<QString, std::unique_ptr<MediaPlayer>> owned_;
    std::map<QString, Subscriptions> subscriptions_;
    std::map<QString, QPointer<MediaPlayer>> attached_;
};

// What a notes screen shows of its voice note.
struct NoteAudioDisplay {
    bool playing = false;
    qint64 position = 0;
    qint64 duration = 0;
};

// One voice note of a screen: its key and address, what the screen shows, and the screen's redraw.
struct NoteAudioScreen {
    QString key;
    QString address;
    NoteAudioDisplay display;
    std::function<void()> refresh;
};

// The registry operation: pauses the others; a registered note toggles between pause and resume
// (a note paused at position zero stays paused); a new note empties the pool and plays in a new
// player whose events go to the callbacks.
void playNoteAudioInPool(MediaPlayerPool &pool, const QString &key, const QString &address,
                         PlayerStreamCallbacks callbacks);

// The screen's call: its events update `screen` (held weakly: a closed screen hears nothing).
void playNoteAudio(MediaPlayerPool &pool, const std::shared_ptr<NoteAudioScreen> &screen);

}  // namespace kelvaro::media
