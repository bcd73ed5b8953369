#pragma once
// Finding the recorder's driver interface among the present devices.

#include "usb_link.h"

#include <string>

// The first interface of the recorder's class whose path opens: its path and
// the handle of that probe open. False when there is none.
bool FindRecorderInterface(std::string& path, AKernelHandle& probe);
