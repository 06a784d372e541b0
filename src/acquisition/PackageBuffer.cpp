/*
 * Collects a download's bytes in one QByteArray whose room is reserved from the announced total
 * when possible. A ResidentAhead is given that reserved block and told how far it is filled, and
 * it is reset before any step that may move the buffer.
 */
#include "acquisition/PackageBuffer.h"

#include <QIODevice>

#include <algorithm>
#include <new>

namespace kavira {

void PackageBuffer::expect(qint64 total)
{
    // A total within the room already set aside changes nothing, so repeated answers stating the
    // same total reserve once.
    if (total <= m_bytes.capacity())
        return;
    m_residentAhead.reset();
    try {
        m_bytes.reserve(total);
    } catch (const std::bad_alloc &) {
        return;
    }
    m_residentAhead = std::make_unique<ResidentAhead>(m_bytes.data(), m_bytes.capacity());
    m_residentAhead->filled(m_bytes.size());
}

qint64 PackageBuffer::appendFrom(QIODevice &device)
{
    const qint64 available = device.bytesAvailable();
    if (available <= 0)
        return 0;
    const qint64 held = m_bytes.size();
    if (held + available > m_bytes.capacity()) {
        // More than announced, or nothing was: the buffer grows, and moves.
        m_residentAhead.reset();
        m_bytes.reserve(std::max(held + available, 2 * m_bytes.capacity()));
    }
    m_bytes.resize(held + available);
    // A failed read (-1) counts as 0, and the resize trims the bytes opened for it that were not
    // filled.
    const qint64 read = std::max<qint64>(device.read(m_bytes.data() + held, available), 0);
    m_bytes.resize(held + read);
    if (m_residentAhead)
        m_residentAhead->filled(m_bytes.size());
    return read;
}

QByteArray PackageBuffer::take()
{
    // Shrinking a large block gives its tail back without copying it.
    m_residentAhead.reset();
    m_bytes.squeeze();
    return std::exchange(m_bytes, QByteArray());
}

} // namespace kavira
