#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace kavira::test {

// Every value a property took while a signal announced it, in order: the
// steps a screen went through, which a look at the end cannot show.
class Recorder : public QObject {
public:
    template<typename Sender, typename Signal>
    Recorder(Sender *sender, Signal signal, std::function<QString()> read)
    {
        connect(sender, signal, this, [this, read] { values.append(read()); });
    }
    QStringList values;
};

} // namespace kavira::test
