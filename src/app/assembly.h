#pragma once
// The application's long-lived objects in the order that keeps every worker
// thread away from destroyed objects: the USB link, the engine over it, the
// main view, then the main window. The teardown goes the other way: the view
// (and the window's threads with it), the engine (its threads stop, then the
// link closes with the recorder's closing commands), the link.

#include "frame.h"

#include <memory>

class AUsbLink;
class AEngine;
class AMainView;
class ATimelineFactory;
class AProgramDialogs;
class ADemoSimulator;

// Room in the engine's change table for every reading thread.
inline constexpr unsigned kChangeSubscribers = 16;
// Link mode flags the program announces (bits 0 and 1).
inline constexpr unsigned kProgramModeFlags = 1 | 2;

class AApplicationAssembly : public AAssembly {
public:
    // demo: the link goes to a simulator started for this run instead of
    // the recorder.
    explicit AApplicationAssembly(bool demo = false);
    ~AApplicationAssembly() override;

    int Run(bool compact, AFontInstaller& font, void (*publishWindow)(HWND, void*), void* context) override;
    void Teardown() override;

private:
    const bool demo_;
    // Outlives the link, so the recorder's closing commands reach it.
    std::unique_ptr<ADemoSimulator> simulator_;
    std::unique_ptr<AUsbLink> link_;
    std::unique_ptr<AEngine> engine_;
    std::unique_ptr<ATimelineFactory> timelineFactory_;  // outlives the view
    std::unique_ptr<AMainView> view_;
    // The dialogs the window's commands open; the view points at them.
    std::unique_ptr<AProgramDialogs> dialogs_;
};
