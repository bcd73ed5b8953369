#pragma once
// The start-up box: the splash picture with the program's and the
// recorder's version texts, on top for two seconds, then it closes itself.

#include "dialog_controller.h"

#include <string>

class AStartupBoxFactory : public AControllerFactory {
public:
    explicit AStartupBoxFactory(std::string recorderInfo)
        : AControllerFactory(false), recorderInfo_(std::move(recorderInfo))
    {
    }
    ADialogController* Create(HWND window) override;

private:
    std::string recorderInfo_;
};

// The two lines of the box; at most 50 characters of the recorder's text.
std::string StartupText(const std::string& recorderInfo);

// Opens the box owned by `owner`; its window, or null.
HWND OpenStartupBox(HWND owner, const std::string& recorderInfo);

inline constexpr UINT kStartupBoxMs = 2000;
