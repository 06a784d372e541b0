#pragma once

#include "viewer/tour/LeadSubmission.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace kavira {

// The viewer's onSubmitLead, carried to the lead form through QML: called
// once per accepted submission, it completes when the lead is kept and
// fails (throws) when it is not.
class LeadSubmitter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The tour viewer hands its onSubmitLead over in a LeadSubmitter.")
public:
    using Handler = std::function<QCoro::Task<>(LeadSubmission)>;

    explicit LeadSubmitter(Handler handler, QObject *parent = nullptr)
        : QObject(parent), m_handler(std::move(handler))
    {
    }

    const Handler &handler() const { return m_handler; }

private:
    Handler m_handler;
};

} // namespace kavira
