/*
 * Hosts viewer overlay components in a bare QML window for tests and drives them with real input.
 * The constructor sets up graphics, import paths and in-memory file serving on the engine, then
 * builds a window holding an item named viewer. place loads a Kavira/Viewer component from
 * resources and puts it under that item. Tests call show before they send clicks, hovers, keys or
 * typed text, all of which reach the overlays as window events. RecordingOpener logs each outside
 * link and PDF it is asked to open.
 */
#include "OverlayScene.h"

#include "core/Error.h"
#include "support/QmlItems.h"
#include "ui/GraphicsSetup.h"
#include "ui/QmlSupport.h"
#include "viewer/renderer/MemoryFileAccess.h"

#include <QKeyEvent>
#include <QQmlComponent>
#include <QTest>
#include <QtQuickTest/quicktest.h>
#include <QtQml/qqmlextensionplugin.h>

// Links the statically built UI and viewer QML modules, so their types resolve when the scene and
// placed components load.
Q_IMPORT_QML_PLUGIN(Kavira_UiPlugin)
Q_IMPORT_QML_PLUGIN(Kavira_ViewerPlugin)

namespace kavira::testing {

namespace {

const QByteArray kScene = "import QtQuick\n"
                          "Window {\n"
                          "    color: \"#334155\"\n"
                          "    Item { objectName: \"viewer\"; anchors.fill: parent }\n"
                          "}\n";

} // namespace

OverlayScene::OverlayScene()
{
    // Graphics and engine setup come before any QML is created, so the window and later components
    // are made under them.
    chooseGraphicsApi();
    addQmlImportPath(m_engine);
    serveMemoryFiles(m_engine);
    QQmlComponent component(&m_engine);
    component.setData(kScene, QUrl(QStringLiteral("overlayScene.qml")));
    // A failed load gives null here, and the component's error text goes into the thrown Error.
    m_window.reset(qobject_cast<QQuickWindow *>(component.create()));
    if (!m_window)
        throw Error(QStringLiteral("The scene cannot be made: %1").arg(component.errorString()));
    m_window->resize(kSize);
    // The item that placed overlays are parented under.
    m_viewer = findItem(m_window->contentItem(), QStringLiteral("viewer"));
}

OverlayScene::~OverlayScene()
{
    // the overlays before the engine that made them
    m_window.reset();
}

bool OverlayScene::show()
{
    m_window->show();
    m_window->requestActivate();
    // True only when the window is both exposed and active, so that key events reach it.
    return QTest::qWaitForWindowExposed(m_window.get()) && QTest::qWaitForWindowActive(m_window.get());
}

QQuickItem *OverlayScene::place(const QString &name, const QVariantMap &properties)
{
    QObject *made = createFromQml(m_engine, QUrl(QStringLiteral("qrc:/qt/qml/Kavira/Viewer/%1.qml").arg(name)),
                                  properties, name);
    auto *item = qobject_cast<QQuickItem *>(made);
    if (!item) {
        // Nothing else owns an object that is not an item, so it is deleted before the throw.
        delete made;
        throw Error(name + QStringLiteral(" is not an item"));
    }
    // The QObject parent ties the item's lifetime to the viewer item, and the visual parent makes
    // it draw and lay out inside it.
    item->setParent(m_viewer);
    item->setParentItem(m_viewer);
    return item;
}

QQuickItem *OverlayScene::item(const QString &objectName) const
{
    return findItem(m_window->contentItem(), objectName);
}

QPointF OverlayScene::centreOf(const QQuickItem *item) const
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

void OverlayScene::click(QPointF windowPoint)
{
    QTest::mouseClick(m_window.get(), Qt::LeftButton, Qt::NoModifier, windowPoint.toPoint());
}

bool OverlayScene::click(const QQuickItem *item)
{
    // layouts place their items when the window is next polished; until
    // then a freshly shown item may not stand where it will be drawn
    if (!QQuickTest::qWaitForPolish(m_window.get()) || !item || !item->isVisible())
        return false;
    click(centreOf(item));
    return true;
}

void OverlayScene::hover(QPointF windowPoint)
{
    QTest::mouseMove(m_window.get(), windowPoint.toPoint());
}

void OverlayScene::press(Qt::Key key)
{
    QTest::keyClick(m_window.get(), key);
}

bool OverlayScene::type(QQuickItem *field, const QString &text)
{
    if (!field)
        return false;
    field->forceActiveFocus();
    // key by key with its text, as a keyboard of any language sends it
    for (const QChar c : text) {
        // a line break is the Return key, whose text is a carriage return
        const bool lineBreak = c == u'\n';
        // Any character other than a line break is sent with key code 0, so its text alone
        // identifies it.
        const int key = lineBreak ? Qt::Key_Return : 0;
        const QString keyText = lineBreak ? QStringLiteral("\r") : QString(c);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, keyText);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, keyText);
        QCoreApplication::sendEvent(m_window.get(), &press);
        QCoreApplication::sendEvent(m_window.get(), &release);
    }
    return true;
}

void RecordingOpener::openOutside(const QUrl &target)
{
    // toEncoded logs the percent-encoded form of the URL.
    m_log->append(QStringLiteral("outside ") + QString::fromUtf8(target.toEncoded()));
}

void RecordingOpener::showPdf(const QUrl &document, const QString &title, const QString &locale)
{
    // Logged as "pdf {url} | {title} | {locale}", with the URL percent-encoded.
    m_log->append(QStringLiteral("pdf %1 | %2 | %3").arg(QString::fromUtf8(document.toEncoded()), title, locale));
}

} // namespace kavira::testing
