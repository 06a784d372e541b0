#pragma once

#include "library/PlatformProvider.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace kavira {

class HostServices;

// The root of the user interface. It owns the one Platform of the run and
// all the state the screens show (LibraryRoot.qml binds to it); for now the
// screen is the product's welcome view.
class LibraryApp : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The host makes the one LibraryApp of the run.")
    Q_PROPERTY(QString productName READ productName CONSTANT)
public:
    // In demo mode everything is kept in memory; the host's services still
    // show the open-file dialog.
    LibraryApp(std::shared_ptr<HostServices> services, bool demoMode, QObject *parent = nullptr);

    QString productName() const;

    // Opens the library: obtains and initialises the Platform. A library
    // that cannot be opened leaves the application running without one.
    QCoro::Task<> start();

private:
    PlatformProvider m_platforms;
    std::shared_ptr<Platform> m_platform;
};

} // namespace kavira
