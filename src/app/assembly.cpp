#include "assembly.h"

#include "demo_simulator.h"
#include "font_installer.h"
#include "message_loop.h"
#include "program.h"
#include "engine.h"
#include "settings_root_store.h"
#include "usb_link.h"
#include "resource_ids.h"
#include "time_settings.h"
#include "main_view.h"
#include "main_window.h"
#include "timeline_views.h"
#include "program_dialogs.h"
#include "tc_edit.h"

AApplicationAssembly::AApplicationAssembly(bool demo) : demo_(demo) {}

AApplicationAssembly::~AApplicationAssembly()
{
    Teardown();
}

int AApplicationAssembly::Run(bool compact, AFontInstaller& font, void (*publishWindow)(HWND, void*), void* context)
{
    if (demo_) {
        simulator_ = std::make_unique<ADemoSimulator>();
        std::string error;
        if (!simulator_->Start(error)) {
            MessageBoxA(nullptr, error.c_str(), kProgramTitle, MB_OK | MB_ICONERROR);
            return kExitScreenOrRecorder;
        }
        link_ = std::make_unique<AUsbLink>(simulator_->DevicePath());
    } else {
        link_ = std::make_unique<AUsbLink>();
    }
    engine_ = std::make_unique<AEngine>(*link_, kChangeSubscribers, SettingsRootStore());
    SetTimeSettings(&engine_->State());
    engine_->AddLinkModeFlags(kProgramModeFlags);
    engine_->SetWaveformFetchEnabled(true);
    engine_->SetMeterPollEnabled(true);
    // Not checked: without a recorder the window opens and reports it.
    engine_->Start();

    view_ = std::make_unique<AMainView>(*engine_);
    timelineFactory_ = std::make_unique<AMainTimelineFactory>(*engine_);
    view_->SetTimelineFactory(timelineFactory_.get());
    dialogs_ = std::make_unique<AProgramDialogs>(ModuleInstance(), *view_);
    view_->SetDialogLauncher(dialogs_.get());
    font.InstallFont();
    HACCEL accelerators = LoadAcceleratorsA(ModuleInstance(), MAKEINTRESOURCEA(IDR_ACCELERATORS));

    // Before any dialog that holds the control can open.
    RegisterTimecodeEdit(ModuleInstance());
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
    // A watch reconnecting behind a failure box, or a reply overdue, must
    // not hold the end of the run.
    if (engine_ != nullptr)
        engine_->BeginShutdown();
    view_.reset();
    dialogs_.reset();
    if (engine_ != nullptr) {
        engine_->Stop();
        // Nothing converts times once the engine's threads and the window
        // are gone.
        SetTimeSettings(nullptr);
    }
    engine_.reset();
    link_.reset();
    simulator_.reset();
}
