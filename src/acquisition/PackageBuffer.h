#pragma once

#include "acquisition/ResidentAhead.h"

#include <QByteArray>

#include <memory>

class QIODevice;

namespace kavira {

// The bytes a download holds, in one buffer. When the size of the whole
// package is known ahead, room for it is set aside once and the body is read
// straight into it, so the package is never held twice; otherwise the buffer
// grows in place as the body arrives.
class PackageBuffer {
public:
    // Sets aside room for `total` bytes. A size the machine cannot set aside
    // (a server may claim anything) is ignored: the buffer then grows as the
    // bytes actually arrive.
    void expect(qint64 total);

    // Reads everything the device has available onto the end, without an
    // intermediate copy. Returns the number of bytes read.
    qint64 appendFrom(QIODevice &device);

    // Drops the bytes held and keeps the room.
    void clear() { m_bytes.truncate(0); }

    qint64 size() const { return m_bytes.size(); }

    // The bytes held, exactly size() of them; the buffer is empty afterwards.
    QByteArray take();

private:
    QByteArray m_bytes;
    // Backs the room set aside ahead of the bytes; it ends before the buffer moves.
    std::unique_ptr<ResidentAhead> m_residentAhead;
};

} // namespace kavira
