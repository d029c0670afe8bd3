/*
 * Counts each review request and writes a log line, without opening anything.
 */
#include "engine/storereview/DesktopStoreReview.h"

#include "engine/log/Log.h"

namespace cardroom::engine {

void DesktopStoreReview::RequestReview() {
    ++_requestCount;
    Log::Info("Store review requested; this platform has no store page, nothing is opened");
}

} // namespace cardroom::engine
