#pragma once

#include "library/LocalHostServices.h"

#include <QObject>
#include <QPointer>

namespace kavira {

class MainWindow;

// The host services of the desktop viewer: the local file system and SQLite,
// plus the open-file dialog, drops on the main window and link delivery.
// Files the user picks or drops become readable wherever they lie. The
// connectivity status comes from the system's network information where a
// backend for it loads; without one the machine counts as online and no
// change is ever reported.
class DesktopHostServices : public QObject, public LocalHostServices {
    Q_OBJECT
public:
    DesktopHostServices(const QString &dataDirectory, std::optional<QString> startLink);

    // The window whose dialogs and drops these services use.
    void attachWindow(MainWindow *window);

    // A link handed over by a later launch replaces the current one and
    // reaches every subscriber.
    void deliverLink(const QString &link);

    QCoro::Task<std::optional<QString>> pickFile(FileFilter filter) override;
    Unsubscribe subscribeDrops(std::function<void(const DropEvent &)> callback) override;
    QStringList currentLinks() const override;
    Unsubscribe subscribeNewLinks(std::function<void(const QStringList &)> callback) override;
    bool isOnline() const override;
    Unsubscribe subscribeConnectivity(std::function<void(bool online)> callback) override;

signals:
    void linksArrived(const QStringList &links);
    void dropArrived(const kavira::DropEvent &event);
    void connectivityChanged(bool online);

private:
    QPointer<MainWindow> m_window;
    std::optional<QString> m_currentLink;
    bool m_online = true;
};

} // namespace kavira
