#include "host/MainWindow.h"

#include "library/ProductInfo.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QVBoxLayout>

namespace kavira {
namespace {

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

MainWindow::MainWindow(QWidget *content)
{
    setObjectName(QStringLiteral("main"));
    setWindowTitle(kProductName);
    setWindowIcon(QIcon(QStringLiteral(":/kavira/kavira-mark.svg")));
    setAcceptDrops(true);
    resize(kInitialSize);
    setMinimumSize(kMinimumSize);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
}

void MainWindow::bringToFront()
{
    if (!isVisible() || isMinimized() || isActiveWindow())
        return;
    raise();
    activateWindow();
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (!event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    emit dropEventOccurred({DropEvent::Type::Enter, {}});
}

void MainWindow::dragMoveEvent(QDragMoveEvent *event)
{
    event->acceptProposedAction();
    emit dropEventOccurred({DropEvent::Type::Over, {}});
}

void MainWindow::dragLeaveEvent(QDragLeaveEvent *)
{
    emit dropEventOccurred({DropEvent::Type::Leave, {}});
}

void MainWindow::dropEvent(QDropEvent *event)
{
    event->acceptProposedAction();
    emit dropEventOccurred({DropEvent::Type::Drop, droppedPaths(event->mimeData())});
}

} // namespace kavira
