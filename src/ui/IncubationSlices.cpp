#include "ui/IncubationSlices.h"

#include <QQmlEngine>

namespace kavira {

IncubationSlices::IncubationSlices(QObject *parent) : QObject(parent)
{
    // a zero interval: a slice on every turn, with input and frames between
    m_turns.setInterval(0);
    connect(&m_turns, &QTimer::timeout, this, [this] { incubateFor(kSliceMs); });
}

void IncubationSlices::incubatingObjectCountChanged(int count)
{
    if (count > 0)
        m_turns.start();
    else
        m_turns.stop();
}

void incubateBetweenTurns(QQmlEngine &engine, QObject *owner)
{
    if (engine.incubationController())
        return;
    // going, it takes itself off the engine
    engine.setIncubationController(new IncubationSlices(owner));
}

} // namespace kavira
