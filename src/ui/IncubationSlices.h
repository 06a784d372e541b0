#pragma once

#include <QObject>
#include <QQmlIncubationController>
#include <QTimer>

class QQmlEngine;

namespace kavira {

// Makes what asynchronous Loaders create (a tour's layers, its panorama view)
// a slice at a time, one slice on every turn of the event loop: the whole is
// made about as soon as all at once, while no turn holds the window for much
// longer than a slice. A window's own controller makes a few milliseconds'
// worth per frame, which spreads the same work over many frames and delays
// the first picture of a tour by as many.
class IncubationSlices : public QObject, public QQmlIncubationController {
public:
    static constexpr int kSliceMs = 10;

    explicit IncubationSlices(QObject *parent = nullptr);

protected:
    void incubatingObjectCountChanged(int count) override;

private:
    QTimer m_turns;
};

// Gives the engine an IncubationSlices, unless it has a controller; `owner`
// (the window the engine's screens are in) keeps it and must go before the
// engine does.
void incubateBetweenTurns(QQmlEngine &engine, QObject *owner);

} // namespace kavira
