#include "net/Publication.h"

namespace cardroom::net {

std::string Publication::RawText() const {
    return inDocument ? simdjson::minify(payload) : std::string(payloadText);
}

} // namespace cardroom::net
