#pragma once

#include "core/Error.h"

namespace kavira {

// A failure of the connection itself (refused, closed, timed out, no such
// host, TLS, a refused redirect) rather than an answer of the server. Its
// message is the HTTP client's own English text, so the screens put their
// own words in front of it.
class TransportError : public Error {
public:
    using Error::Error;
    void raise() const override { throw *this; }
    TransportError *clone() const override { return new TransportError(*this); }
};

} // namespace kavira
