#pragma once

#include "library/PlatformProvider.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QWidget;

namespace kavira {

class HostServices;

// The root of the user interface. It owns the one Platform of the run and
// the screen shown in the main window; for now that is the product's
// welcome view.
class LibraryApp : public QObject {
    Q_OBJECT
public:
    // In demo mode everything is kept in memory; the host's services still
    // show the open-file dialog.
    LibraryApp(std::shared_ptr<HostServices> services, bool demoMode, QObject *parent = nullptr);

    // Created once; the main window takes ownership.
    QWidget *rootWidget();

    // Opens the library: obtains and initialises the Platform. A library
    // that cannot be opened leaves the application running without one.
    QCoro::Task<> start();

private:
    PlatformProvider m_platforms;
    std::shared_ptr<Platform> m_platform;
    QPointer<QWidget> m_root;
};

} // namespace kavira
