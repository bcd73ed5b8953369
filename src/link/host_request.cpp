/*
 * Resets the request before decoding, so a short reply leaves no stale fields.
 */
#include "host_request.h"

#include "command.h"

void GetCarriedHostRequest(ACommandCall& call, ADeviceLink* link, AHostRequest& request)
{
    call.EndSessionUnlessAnswered(link);
    request = AHostRequest{};
    GetHostRequest(call.reply, request);
}
