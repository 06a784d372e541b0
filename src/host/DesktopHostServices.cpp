/*
 * Gives the library the desktop's host services: reachability from QNetworkInformation, a file
 * chooser, files dropped on the main window, and the import link given at start or delivered
 * later. Each subscription is a Qt connection to one of this object's own signals, returned as a
 * callable that disconnects it. Paths the user chose or dropped are made readable before any
 * subscriber hears of them.
 */
#include "host/DesktopHostServices.h"

#include "host/MainWindow.h"
#include "host/Reachability.h"

#include <QCoro/QCoroSignal>
#include <QFileDialog>
#include <QNetworkInformation>
#include <QQuickWindow>

#include <memory>

namespace kavira {
namespace {

Unsubscribe disconnector(QMetaObject::Connection connection)
{
    // Calling it a second time is harmless, because disconnecting an already broken connection
    // does nothing.
    return [connection]() mutable { QObject::disconnect(connection); };
}

} // namespace

// Without a backend or without reachability support, m_online keeps its default and
// connectivityChanged never fires.
DesktopHostServices::DesktopHostServices(const QString &dataDirectory, std::optional<QString> startLink)
    : LocalHostServices(dataDirectory), m_currentLink(std::move(startLink))
{
    // The platform's own backend first (NetworkManager on Linux), then any
    // other that can tell reachability.
    if (!QNetworkInformation::loadDefaultBackend()
        && !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return;
    QNetworkInformation *information = QNetworkInformation::instance();
    if (!information || !information->supports(QNetworkInformation::Feature::Reachability))
        return;
    // Read once here; after this, only changes between online and offline are signalled.
    m_online = countsAsOnline(information->reachability());
    connect(information, &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability reachability) {
                // Local -> Site -> Online is no change of status
                const bool online = countsAsOnline(reachability);
                if (online == m_online)
                    return;
                m_online = online;
                emit connectivityChanged(online);
            });
}

void DesktopHostServices::attachWindow(MainWindow *window)
{
    m_window = window;
    // Every dropped path is made readable, package or not, before the drop is passed on to
    // subscribers.
    connect(window, &MainWindow::dropEventOccurred, this, [this](const DropEvent &event) {
        for (const QString &path : event.paths)
            allowReading(path);
        emit dropArrived(event);
    });
}

void DesktopHostServices::deliverLink(const QString &link)
{
    // Replaces the start link, so currentLinks reports only the latest one.
    m_currentLink = link;
    emit linksArrived({link});
}

QCoro::Task<std::optional<QString>> DesktopHostServices::pickFile(FileFilter filter)
{
    QStringList patterns;
    for (const QString &extension : filter.extensions)
        patterns.append(QStringLiteral("*.") + extension);
    // Not parented, but owned here, so the dialog is deleted when the coroutine ends, however it
    // ends.
    auto dialog = std::make_unique<QFileDialog>();
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(QStringLiteral("%1 (%2)").arg(filter.name, patterns.join(QLatin1Char(' '))));
    // Window-modal over the Qt Quick window and awaited, so the event loop
    // keeps running meanwhile.
    if (m_window && m_window->window()) {
        dialog->setWindowModality(Qt::WindowModal);
        // winId creates the native window, so windowHandle is not null when the transient parent
        // is set.
        dialog->winId();
        dialog->windowHandle()->setTransientParent(m_window->window());
    }
    dialog->open();
    const auto result = co_await qCoro(dialog.get(), &QFileDialog::finished);
    // A cancelled dialog and an accepted one with no file both give nullopt.
    if (result != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        co_return std::nullopt;
    const QString path = dialog->selectedFiles().first();
    // Only the chosen file is made readable.
    allowReading(path);
    co_return path;
}

Unsubscribe DesktopHostServices::subscribeDrops(std::function<void(const DropEvent &)> callback)
{
    return disconnector(connect(this, &DesktopHostServices::dropArrived, this, std::move(callback)));
}

QStringList DesktopHostServices::currentLinks() const
{
    // Holds at most one link, so the list has one entry or none.
    return m_currentLink ? QStringList{*m_currentLink} : QStringList{};
}

Unsubscribe DesktopHostServices::subscribeNewLinks(std::function<void(const QStringList &)> callback)
{
    return disconnector(connect(this, &DesktopHostServices::linksArrived, this, std::move(callback)));
}

bool DesktopHostServices::isOnline() const
{
    return m_online;
}

Unsubscribe DesktopHostServices::subscribeConnectivity(std::function<void(bool)> callback)
{
    return disconnector(connect(this, &DesktopHostServices::connectivityChanged, this, std::move(callback)));
}

} // namespace kavira
