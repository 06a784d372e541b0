#pragma once

#include <QException>
#include <QString>

#include <memory>

namespace kavira {

// The one exception type of the project. Unexpected failures (storage,
// network, unreadable archive entries) travel as an Error through coroutines;
// the screen shows message(). A cause keeps the lower-level failure that made
// this one, so a caller can tell a full disk from a refused path.
// It is a QException so that a failure on a worker thread (QtConcurrent::run)
// reaches the awaiting coroutine as itself rather than as an unhandled
// exception.
class Error : public QException {
public:
    explicit Error(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    Error(QString message, const Error &cause)
        : m_message(std::move(message)), m_utf8(m_message.toUtf8()),
          m_cause(std::make_shared<Error>(cause)) {}

    const QString &message() const { return m_message; }
    const Error *cause() const { return m_cause.get(); }
    const char *what() const noexcept override { return m_utf8.constData(); }
    void raise() const override { throw *this; }
    Error *clone() const override { return new Error(*this); }

private:
    QString m_message;
    QByteArray m_utf8;
    std::shared_ptr<const Error> m_cause;
};

} // namespace kavira
