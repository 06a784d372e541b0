#pragma once

#include "viewer/ExternalOpener.h"

#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QVariantMap>

#include <memory>

namespace kavira::testing {

// A window laid out as the tour viewer lays out its area: an item "viewer"
// filling it on a plain ground, in which the overlays are placed as the
// viewer places them. Events go to the real window.
class OverlayScene {
public:
    static constexpr QSize kSize{1000, 800};
    static inline const QColor kGround{0x33, 0x41, 0x55};

    OverlayScene();
    ~OverlayScene();

    QQmlEngine &engine() { return m_engine; }
    QQuickWindow *window() const { return m_window.get(); }
    QQuickItem *viewer() const { return m_viewer; }

    // Shows the window; false when it never became exposed.
    bool show();
    // The module's component `name` (e.g. "HotspotDialog") made with these
    // required properties and placed in the viewer; throws kavira::Error
    // with QML's messages when it cannot be made.
    QQuickItem *place(const QString &name, const QVariantMap &properties);
    // The first item of that name anywhere in the window, or null.
    QQuickItem *item(const QString &objectName) const;
    // The item's centre in the window, or of a point inside it.
    QPointF centreOf(const QQuickItem *item) const;

    void click(QPointF windowPoint);
    // At the item's centre; false (and no click) when it is missing or hidden.
    [[nodiscard]] bool click(const QQuickItem *item);
    void hover(QPointF windowPoint);
    void press(Qt::Key key);
    // Types into the item after giving it the focus; false when it is missing.
    [[nodiscard]] bool type(QQuickItem *field, const QString &text);
    QImage grab() const { return m_window->grabWindow(); }

private:
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem *m_viewer = nullptr;
};

// An opener that only records where things would have gone, one line per
// call in a log it may share: "outside <encoded URL>" or
// "pdf <encoded URL> | <title> | <locale>".
class RecordingOpener : public ExternalOpener {
    Q_OBJECT
public:
    explicit RecordingOpener(std::shared_ptr<QStringList> log = std::make_shared<QStringList>())
        : m_log(std::move(log))
    {
    }

    const QStringList &log() const { return *m_log; }
    void openOutside(const QUrl &target) override;
    void showPdf(const QUrl &document, const QString &title, const QString &locale) override;

private:
    std::shared_ptr<QStringList> m_log;
};

} // namespace kavira::testing
