#include "host_request.h"

#include "command.h"
#include "device_link.h"

void GetCarriedHostRequest(ACommandCall& call, ADeviceLink* link, AHostRequest& request)
{
    if (!call.Answered() && link != nullptr)
        link->Close();
    request = AHostRequest{};
    GetHostRequest(call.reply, request);
}
