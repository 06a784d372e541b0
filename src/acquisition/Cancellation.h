#pragma once

#include <QObject>

namespace kavira {

// What a caller holds to stop a running download at any moment. Triggering
// is one-way: once triggered it stays triggered, and a download that sees it
// ends as cancelled. Shared between the caller and the download
// (std::shared_ptr), so either may outlive the other. UI thread only.
class Cancellation : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isTriggered() const { return m_triggered; }

    // Safe to call from the handler of any signal, and more than once.
    void trigger();

signals:
    // Emitted once, on the first trigger().
    void triggered();

private:
    bool m_triggered = false;
};

} // namespace kavira
