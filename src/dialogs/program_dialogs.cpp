#include "program_dialogs.h"

#include "about_dialog.h"
#include "autolocator_dialog.h"
#include "edit_dialog_controller.h"
#include "edit_operations.h"
#include "engine.h"
#include "goto_dialogs.h"
#include "host_drives_dialog.h"
#include "in_out_history.h"
#include "main_view.h"
#include "resource_ids.h"
#include "shortcuts_dialog.h"

#include <functional>
#include <memory>

namespace {

// Adapts a plain function to the factory interface, so that a new dialog needs a lambda and not a
// class of its own.
class AModalFactory : public AControllerFactory {
public:
    explicit AModalFactory(std::function<ADialogController*(HWND, bool)> make)
        : AControllerFactory(true), make_(std::move(make))
    {
    }
    ADialogController* Create(HWND window) override { return make_(window, IsModal()); }

private:
    std::function<ADialogController*(HWND, bool)> make_;
};

// The edit dialogs' way to the recorder: the selection goes into the in/out
// history first, then the edit runs over the current state.
class AViewEditRunner : public AEditRunner {
public:
    explicit AViewEditRunner(AMainView& view) : view_(view) {}
    uint8_t PerformEdit(uint8_t code, uint32_t count, uint8_t automation) override
    {
        view_.InOutHistory().Store();
        AEditOperations& edits = view_.EditOperations();
        // The parameters are gathered when the edit is performed, not when the dialog opens, so
        // changes made in between count.
        return edits.PerformEdit(code, edits.CurrentParams(count, automation));
    }
    uint8_t EditProgress() override { return view_.EditOperations().EditProgress(); }
    void SetAutomationChoice(uint8_t choice) override { view_.EditOperations().SetAutomationChoice(choice); }

private:
    AMainView& view_;
};

}  // namespace

bool AProgramDialogs::OpenModal(HWND owner, int templateId)
{
    AMainView& view = view_;
    std::function<ADialogController*(HWND, bool)> make;
    std::unique_ptr<AEditOperation> operation = MakeEditOperation(templateId);
    AViewEditRunner runner(view);
    if (operation != nullptr) {
        AEditOperation& model = *operation;
        make = [&](HWND window, bool modal) { return new AEditDialogController(window, model, view, runner, modal); };
    } else {
        switch (templateId) {
        case IDD_GOTO:
            make = [&](HWND window, bool modal) { return new AGotoDialogController(window, view, modal); };
            break;
        case IDD_GOTO_TIMECODE:
            make = [&](HWND window, bool modal) { return new AGotoTimecodeDialogController(window, view, modal); };
            break;
        case IDD_AUTOLOCATOR:
            make = [&](HWND window, bool modal) { return new AAutoLocatorDialogController(window, view, modal); };
            break;
        case IDD_HOST_DRIVES:
            make = [&](HWND window, bool modal) {
                return new AHostDrivesDialogController(window, view.Engine().HostDrives(), modal);
            };
            break;
        case IDD_ABOUT:
            make = [&](HWND window, bool modal) {
                return new AAboutDialogController(window, view.Engine().RecorderInfo(), modal);
            };
            break;
        case IDD_SHORTCUTS:
            make = [](HWND window, bool modal) { return new AShortcutsDialogController(window, modal); };
            break;
        default: return false;
        }
    }
    AModalFactory factory(make);
    // Host-drive folders may be named in any script.
    OpenModalDialog(instance_, templateId, owner, factory, nullptr,
                    templateId == IDD_HOST_DRIVES ? ADialogText::kUnicode : ADialogText::kAnsi);
    return true;
}
