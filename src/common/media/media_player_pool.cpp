#include "common/media/media_player_pool.h"

#include <vector>

namespace kelvaro::media {

QString durationText(qint64 ms) {
    const bool negative = ms < 0;
    const qint64 v = negative ? -ms : ms;
    const qint64 hours = v / 3600000;
    const qint64 minutes = (v / 60000) % 60;
    const qint64 seconds = (v / 1000) % 60;
    const qint64 micros = (v % 1000) * 1000;
    return QStringLiteral("%1%2:%3:%4.%5")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(hours)
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'))
        .arg(micros, 6, 10, QLatin1Char('0'));
}

void MediaPlayerPool::Subscriptions::drop() {
    QObject::disconnect(completed);
    QObject::disconnect(duration);
    QObject::disconnect(position);
    QObject::disconnect(playing);
}

MediaPlayerPool::MediaPlayerPool(Factory factory, Factory fileFactory)
    : factory_(std::move(factory)), fileFactory_(std::move(fileFactory)) {}

MediaPlayerPool::~MediaPlayerPool() {
    clearPlayers();
}

std::unique_ptr<MediaPlayer> MediaPlayerPool::makePlayer() const {
    return factory_ ? factory_() : nullptr;
}

std::unique_ptr<MediaPlayer> MediaPlayerPool::makeFilePlayer() const {
    return fileFactory_ ? fileFactory_() : makePlayer();
}

MediaPlayer *MediaPlayerPool::player(const QString &key) const {
    const auto it = owned_.find(key);
    return it == owned_.end() ? nullptr : it->second.get();
}

MediaPlayer *MediaPlayerPool::registerPlayer(const QString &key, std::unique_ptr<MediaPlayer> player) {
    auto &slot = owned_[key];
    if (slot && slot != player) {
        if (auto sub = subscriptions_.find(key); sub != subscriptions_.end()) {
            sub->second.drop();
            subscriptions_.erase(sub);
        }
    }
    slot = std::move(player);
    return slot.get();
}

void MediaPlayerPool::listenToPlayerStreams(const QString &key, MediaPlayer *player, PlayerStreamCallbacks cb) {
    if (auto old = subscriptions_.find(key); old != subscriptions_.end()) old->second.drop();
    Subscriptions s;
    if (cb.completed) s.completed = QObject::connect(player, &MediaPlayer::completedChanged, player, cb.completed);
    if (cb.duration) s.duration = QObject::connect(player, &MediaPlayer::durationChanged, player, cb.duration);
    if (cb.position) s.position = QObject::connect(player, &MediaPlayer::positionChanged, player, cb.position);
    if (cb.playing) s.playing = QObject::connect(player, &MediaPlayer::playingChanged, player, cb.playing);
    subscriptions_[key] = s;
}

void MediaPlayerPool::clearPlayers() {
    for (auto &[key, s] : subscriptions_) s.drop();
    subscriptions_.clear();
    // Moved out first: a player's destructor may reach back into the pool.
    auto players = std::move(owned_);
    owned_.clear();
    for (auto &[key, p] : players) {
        if (p) p->pause();
    }
    players.clear();
}

void MediaPlayerPool::attach(const QString &key, MediaPlayer *player) {
    attached_[key] = player;
}

void MediaPlayerPool::detach(const QString &key) {
    attached_.erase(key);
}

void MediaPlayerPool::pauseOtherPlayers(const QString &key) {
    std::vector<MediaPlayer *> others;
    for (const auto &[k, p] : owned_) {
        if (k != key && p && p->playing()) others.push_back(p.get());
    }
    for (auto it = attached_.begin(); it != attached_.end();) {
        if (!it->second) {
            it = attached_.erase(it);
            continue;
        }
        if (it->first != key && it->second->playing()) others.push_back(it->second.data());
        ++it;
    }
    for (MediaPlayer *p : others) p->pause();
}

void playNoteAudioInPool(MediaPlayerPool &pool, const QString &key, const QString &address,
                         PlayerStreamCallbacks callbacks) {
    pool.pauseOtherPlayers(key);
    if (MediaPlayer *known = pool.player(key)) {
        const qint64 position = known->position();
        if (!known->playing() && position > 0) {
            known->seek(position);
            known->play();
            return;
        }
        known->pause();
        return;
    }
    pool.clearPlayers();
    std::unique_ptr<MediaPlayer> made = pool.makeFilePlayer();
    if (!made) return;
    MediaPlayer *player = made.get();
    player->open(address, false);
    pool.listenToPlayerStreams(key, player, std::move(callbacks));
    pool.registerPlayer(key, std::move(made));
    player->play();
}

void playNoteAudio(MediaPlayerPool &pool, const std::shared_ptr<NoteAudioScreen> &screen) {
    if (!screen) return;
    const std::weak_ptr<NoteAudioScreen> weak = screen;
    auto update = [weak](auto change) {
        if (auto s = weak.lock()) {
            change(*s);
            if (s->refresh) s->refresh();
        }
    };
    PlayerStreamCallbacks cb;
    cb.completed = [update](bool done) {
        if (!done) return;
        update([](NoteAudioScreen &s) {
            s.display.playing = false;
            s.display.position = 0;
        });
    };
    cb.duration = [update, weak](qint64 d) {
        if (auto s = weak.lock(); !s || s->display.duration == d) return;
        update([d](NoteAudioScreen &s) { s.display.duration = d; });
    };
    cb.position = [update](qint64 p) { update([p](NoteAudioScreen &s) { s.display.position = p; }); };
    cb.playing = [update](bool on) { update([on](NoteAudioScreen &s) { s.display.playing = on; }); };
    playNoteAudioInPool(pool, screen->key, screen->address, std::move(cb));
}

}  // namespace kelvaro::media
