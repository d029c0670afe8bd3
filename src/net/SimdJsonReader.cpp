/*
 * Builds the calling thread's parser on first use and reuses it; a new parse invalidates earlier
 * elements.
 */
#include "net/SimdJsonReader.h"

namespace cardroom::net {

simdjson::dom::parser& SimdJsonReader::Parser() {
    thread_local simdjson::dom::parser parser;
    return parser;
}

} // namespace cardroom::net
