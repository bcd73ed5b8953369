#pragma once
// What the engine's threads need of the host-drive service: the status poll
// queues the recorder's requests, "SlaveCmd" serves them, and both threads
// fail whatever is still queued when they end.

#include "host_request.h"

class AHostRequestService {
public:
    virtual ~AHostRequestService() = default;
    // Queues a copy when the request's code is not 0. True when it was
    // queued and also when there was nothing to queue.
    virtual bool QueueRequest(const AHostRequest& request) = 0;
    // One pass over the queue; false when a transfer or allocation failed.
    virtual bool ServeRequests() = 0;
    // Answers every queued request with a failure.
    virtual void CancelRequests() = 0;
    // The connection the requests came over is gone: the files and searches
    // the recorder opened are closed, since it will never name them again.
    // Called while no request is being served.
    virtual void EndSession() = 0;
};
