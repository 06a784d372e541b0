#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QBuffer;
class QMediaPlayer;

namespace kavira {

// Gives a MediaPlayer its film by a display locator. A file on disk plays
// from its URL; a film of demo mode lives only in memory, under a locator
// the platform's playback cannot open itself (GStreamer knows no such
// scheme), so it plays from a buffer over those bytes instead.
class PlayerSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // the MediaPlayer, as QObject: QML's MediaPlayer is a QMediaPlayer
    Q_PROPERTY(QObject *player READ player WRITE setPlayer NOTIFY playerChanged)
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
public:
    using QObject::QObject;

    QObject *player() const;
    void setPlayer(QObject *player);
    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);

signals:
    void playerChanged();
    void sourceChanged();

private:
    void apply();

    QPointer<QMediaPlayer> m_player;
    QUrl m_source;
    // owned by the player, so it goes only after the player let go of it
    QPointer<QBuffer> m_buffer;
};

} // namespace kavira
