/*
 * Hands a QMediaPlayer its film whenever the player or the locator changes. apply either gives the
 * player the URL directly, or wraps an in-memory film's bytes in a buffer parented to the player
 * and passes that as a source device.
 */
#include "viewer/PlayerSource.h"

#include "library/MemoryLocators.h"

#include <QBuffer>
#include <QMediaPlayer>

namespace kavira {

QObject *PlayerSource::player() const
{
    return m_player;
}

void PlayerSource::setPlayer(QObject *player)
{
    auto *mediaPlayer = qobject_cast<QMediaPlayer *>(player);
    // An object that is not a QMediaPlayer casts to null, which clears the player just as null
    // does.
    if (mediaPlayer == m_player)
        return;
    m_player = mediaPlayer;
    emit playerChanged();
    apply();
}

void PlayerSource::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    emit sourceChanged();
    apply();
}

void PlayerSource::apply()
{
    // Without a player the locator is only stored; setting a player later applies it.
    if (!m_player)
        return;
    // The old buffer is held until the player has its new source and only then deleted later, so
    // the player is never left reading a deleted device.
    QPointer<QBuffer> previous = m_buffer;
    if (MemoryLocators::isMemoryLocator(m_source)) {
        // A released locator plays nothing, as a missing file does.
        const std::optional<QByteArray> bytes = MemoryLocators::bytes(m_source);
        if (bytes) {
            m_buffer = new QBuffer(m_player);
            m_buffer->setData(*bytes);
            m_buffer->open(QIODevice::ReadOnly);
            // the locator's name tells the kind of film, as a file's does
            m_player->setSourceDevice(m_buffer, m_source);
        } else {
            m_player->setSource(QUrl());
        }
    } else {
        m_player->setSource(m_source);
    }
    if (previous && previous != m_buffer)
        previous->deleteLater();
}

} // namespace kavira
