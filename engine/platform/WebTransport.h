#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/WebRequest.h"

namespace engine {

// One checked request (an http or https URL, one-line headers) as a platform's transport gets it.
struct TransferSpec {
    std::string url;
    bool post = false;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    long timeoutMs = 0;
    size_t maxReplyBytes = 0;
};

// Each platform's transport (curl on the desktop, the browser's fetch on the web) provides these.
// Results go to DeliverResponse, which runs the callback on the main thread during a frame.
void StartTransfer(TransferSpec spec, std::function<void(const WebResponse&)> onDone);
WebResponse RunTransferBlocking(TransferSpec spec);  // on the calling thread, bounded by the time-out
void StopTransfers();                                // cancels transfers in flight

void DeliverResponse(std::function<void(const WebResponse&)> onDone, WebResponse response);

}  // namespace engine
