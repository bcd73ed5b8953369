#pragma once
// What the engine's threads need of the host-drive service: the status poll
// queues the recorder's requests, "SlaveCmd" serves them, and both threads
// fail whatever is still queued when they end.

#include "event.h"
#include "host_request.h"

class AHostRequestService {
public:
    virtual ~AHostRequestService() = default;
    // Queues a copy when the request's code is not 0. True when it was
    // queued and also when there was nothing to queue.
    virtual bool QueueRequest(const AHostRequest& request) = 0;
    // One pass over the queue; false when a transfer or allocation failed.
    // Once stop is set the pass ends after the request in hand (whose
    // transfer is cut short), leaving the rest queued for CancelRequests.
    virtual bool ServeRequests(AHandle stop = nullptr) = 0;
    // Answers every queued request with a failure, and the requests the
    // recorder chains on while it does, within a bounded time.
    virtual void CancelRequests() = 0;
    // The connection the requests came over is gone: the files and searches
    // the recorder opened are closed, since it will never name them again.
    // Called while no request is being served.
    virtual void EndSession() = 0;
};
