#include "host/MainWindow.h"

#include "app/CoverImageProvider.h"
#include "app/LibraryApp.h"
#include "core/Error.h"
#include "library/ProductInfo.h"
#include "viewer/DesktopExternalOpener.h"
#include "ui/IncubationSlices.h"
#include "ui/QmlSupport.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QIcon>
#include <QMimeData>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>

namespace kavira {
namespace {

const QUrl kWindow(QStringLiteral("qrc:/qt/qml/Kavira/Host/MainWindow.qml"));

QStringList droppedPaths(const QMimeData *mime)
{
    QStringList paths;
    for (const QUrl &url : mime->urls()) {
        if (url.isLocalFile())
            paths.append(QFileInfo(url.toLocalFile()).absoluteFilePath());
    }
    return paths;
}

} // namespace

MainWindow::MainWindow(QQmlEngine &engine, LibraryApp *app, DesktopExternalOpener *opener)
{
    if (app)
        engine.addImageProvider(CoverImageProvider::kProviderId, app->createCoverProvider());
    QObject *created = createFromQml(engine, kWindow,
                                     {{QStringLiteral("app"), QVariant::fromValue(app)},
                                      {QStringLiteral("opener"), QVariant::fromValue(opener)}},
                                     QStringLiteral("The main window"));
    m_window.reset(qobject_cast<QQuickWindow *>(created));
    if (!m_window) {
        delete created;
        throw Error(QStringLiteral("The main window is not a window."));
    }
    // Loaders marked asynchronous (the tour viewer's layers) are then made a
    // slice at a time instead of all at once.
    incubateBetweenTurns(engine, m_window.get());
    m_window->setTitle(kProductName);
    m_window->setIcon(QIcon(QStringLiteral(":/kavira/app.kavira.viewer.svg")));
    m_window->resize(kInitialSize);
    m_window->setMinimumSize(kMinimumSize);
    // Window managers keep to the minimum; where none runs, the window does.
    const auto keepMinimum = [this] {
        const QSize size = m_window->size();
        if (size.width() < kMinimumSize.width() || size.height() < kMinimumSize.height())
            m_window->resize(size.expandedTo(kMinimumSize));
    };
    connect(m_window.get(), &QWindow::widthChanged, this, keepMinimum);
    connect(m_window.get(), &QWindow::heightChanged, this, keepMinimum);
    // Drops are taken for the whole window before any item sees them, so
    // every screen accepts packages alike.
    m_window->installEventFilter(this);
    // The run ends with this window. A document window left open would keep
    // the process alive without it, and a second start would then hand its
    // command line to an instance that shows nothing.
    connect(m_window.get(), &QWindow::visibleChanged, this, [this, opener = QPointer(opener)](bool visible) {
        if (visible)
            return;
        if (opener)
            opener->documents()->closeAll();
        emit closed();
    });
}

MainWindow::~MainWindow()
{
    // Going away is not the user closing the window.
    m_window->disconnect(this);
}

void MainWindow::show()
{
    m_window->show();
}

void MainWindow::bringToFront()
{
    if (!m_window->isVisible() || m_window->windowStates().testFlag(Qt::WindowMinimized) || m_window->isActive())
        return;
    m_window->raise();
    m_window->requestActivate();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window.get())
        return false;
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto *enter = static_cast<QDragEnterEvent *>(event);
        if (!enter->mimeData()->hasUrls())
            return false;
        enter->acceptProposedAction();
        emit dropEventOccurred({DropEvent::Type::Enter, {}});
        return true;
    }
    case QEvent::DragMove:
        static_cast<QDragMoveEvent *>(event)->acceptProposedAction();
        emit dropEventOccurred({DropEvent::Type::Over, {}});
        return true;
    case QEvent::DragLeave:
        emit dropEventOccurred({DropEvent::Type::Leave, {}});
        return true;
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        drop->acceptProposedAction();
        emit dropEventOccurred({DropEvent::Type::Drop, droppedPaths(drop->mimeData())});
        return true;
    }
    default:
        return false;
    }
}

} // namespace kavira
