#include "app/assembly.h"

#include "app/font_installer.h"
#include "app/message_loop.h"
#include "app/program.h"
#include "engine/engine.h"
#include "link/usb_link.h"
#include "resource_ids.h"
#include "time/time_settings.h"
#include "ui/main_view.h"
#include "ui/main_window.h"

AApplicationAssembly::AApplicationAssembly() = default;

AApplicationAssembly::~AApplicationAssembly()
{
    Teardown();
}

int AApplicationAssembly::Run(bool compact, AFontInstaller& font, void (*publishWindow)(HWND, void*), void* context)
{
    link_ = std::make_unique<AUsbLink>();
    engine_ = std::make_unique<AEngine>(*link_, kChangeSubscribers);
    SetTimeSettings(&engine_->State());
    engine_->AddLinkModeFlags(kProgramModeFlags);
    engine_->SetWaveformFetchEnabled(true);
    engine_->SetMeterPollEnabled(true);
    // Not checked: without a recorder the window opens and reports it.
    engine_->Start();

    view_ = std::make_unique<AMainView>(*engine_);
    font.InstallFont();
    HACCEL accelerators = LoadAcceleratorsA(ModuleInstance(), MAKEINTRESOURCEA(IDR_ACCELERATORS));

    AMainWindowFactory factory(*view_);
    HWND window = OpenModelessDialog(ModuleInstance(), compact ? IDD_MAIN_COMPACT : IDD_MAIN_FULL, nullptr, factory,
                                     accelerators);
    if (window == nullptr)
        return 0;
    publishWindow(window, context);
    return RunMessageLoop(window);
}

void AApplicationAssembly::Teardown()
{
    view_.reset();
    if (engine_ != nullptr) {
        engine_->Stop();
        // Nothing converts times once the engine's threads and the window
        // are gone.
        SetTimeSettings(nullptr);
    }
    engine_.reset();
    link_.reset();
}
