#pragma once
// The host-drive roots kept between runs in the program's settings: the
// values "HostDrive 0" to "HostDrive 7".

#include "host_root_store.h"

// The store over the program's settings.
AHostRootStore& SettingsRootStore();
