#pragma once
// The main window's model: it owns what the window shows beyond the
// templates' controls (the status panel, the meter bridge, the LED
// pictures, the In/Out font, the redraw scheduler) and fills the status
// strip's texts and LEDs from the engine's state model. It outlives the
// window: the assembly deletes it after the message loop.

#include "dialog_launcher.h"
#include "dpi_scale.h"
#include "edit_operations.h"
#include "in_out_history.h"
#include "meter_bridge.h"
#include "connection_watch.h"
#include "redraw_scheduler.h"
#include "status_panel.h"
#include "timeline_commands.h"
#include "timeline_control.h"
#include "view.h"
#include "win32_owners.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

class AEngine;

class AMainView : public AView {
public:
    explicit AMainView(AEngine& engine);
    ~AMainView() override;
    AMainView(const AMainView&) = delete;
    AMainView& operator=(const AMainView&) = delete;

    AEngine& Engine() { return engine_; }
    AStatusPanel& Panel() { return panel_; }
    AMeterBridge& Meters() { return meters_; }

    // Full: every text and LED of the status strip; otherwise only the
    // In/Out font on its two controls.
    void Update(HWND window, bool full) override;

    // (Re)loads every picture and font of the window's view and its parts
    // (status strip, meter bridge, ruler and lanes) for `dpi`, and puts the
    // new pictures on the controls that showed the old ones. The drawing
    // threads stop meanwhile and start again as they were.
    void ScaleTo(HWND window, int dpi);
    int Dpi() const { return dpi_; }

    // Function n with its argument; the recorder's result byte.
    uint8_t SendFunction(uint32_t function, uint32_t argument);

    // The recorder's edits, undo and redo, and the user's earlier
    // selections, for the window's commands and the edit dialogs.
    AEditOperations& EditOperations() { return editOperations_; }
    AInOutHistory& InOutHistory() { return inOutHistory_; }

    // The timeline's commands: null until the window lays out its lanes
    // (the commands that need them do nothing).
    ATimelineCommands* Timeline() const { return timelineViews_.get(); }
    void SetDialogLauncher(ADialogLauncher* launcher) { dialogs_ = launcher; }
    ADialogLauncher* DialogLauncher() const { return dialogs_; }

    void SetMainWindow(HWND window) { mainWindow_ = window; }
    HWND MainWindow() const { return mainWindow_; }

    // Created once when the window is built; deleted by the exit
    // confirmation, or with the view.
    void StartRedrawScheduler(HWND window);
    // The window is painted whole: the scheduler's drawing starts.
    void StartDrawing();
    void DeleteRedrawScheduler();
    bool HasRedrawScheduler() const { return scheduler_ != nullptr; }

    // The ruler and the lanes: the assembly gives the factory, the window
    // makes them when it lays out its lanes and drops them when it goes.
    void SetTimelineFactory(ATimelineFactory* factory) { timelineFactory_ = factory; }
    void CreateTimeline(HWND window, HWND ruler, HWND lanes, int laneHeight);
    void DestroyTimeline();
    // Null while there are none.
    ATimeLineControl* TimeLine() { return timelineViews_ ? &timelineViews_->TimeLine() : nullptr; }
    ATrackListControl* TrackList() { return timelineViews_ ? &timelineViews_->TrackList() : nullptr; }

    bool blinkPhase = false;
    HWND openEditDialog = nullptr;
    HWND openGotoDialog = nullptr;
    HWND openLocatorDialog = nullptr;
    HWND openTimecodeDialog = nullptr;

    enum ALedColour { kYellow, kGreen, kRed };
    HBITMAP LedPicture(ALedColour colour, bool on) const;

private:
    // True when the text changed.
    bool SetText(HWND window, int id, const char* text);
    void SetPicture(HWND window, int id, HBITMAP picture);
    // The pictures the view puts on the strip's controls, in one set.
    struct APictures {
        ABitmap leds[3][2];  // [colour][on]
        ABitmap pages[2];
        ABitmap keyboard[2];  // [forwarding]
        ABitmap scroll[2];    // the compact bridge's left and right arrows
        void Load(int dpi);
        // Every picture, in one order for any two sets.
        std::vector<HBITMAP> All() const;
        bool Holds(HBITMAP picture) const;
    };
    void SetLed(HWND window, int id, ALedColour colour, bool on) { SetPicture(window, id, LedPicture(colour, on)); }
    void UpdateTexts(HWND window);
    void UpdateLeds(HWND window);
    HFONT InOutFont();
    // Texts that can outgrow their controls under the template's font.
    void FitRelativeSwitch(HWND window);
    void FitDiskTime(HWND window);

    AEngine& engine_;
    AEditOperations editOperations_{engine_};
    AInOutHistory inOutHistory_{engine_};
    ADialogLauncher* dialogs_ = nullptr;
    HWND mainWindow_ = nullptr;
    // "EngineData" runs it; the panel shows what it knows.
    AConnectionWatch watch_;
    // Before the scheduler, which draws them from its threads.
    AStatusPanel panel_;
    AMeterBridge meters_;
    std::unique_ptr<ARedrawScheduler> scheduler_;
    ATimelineFactory* timelineFactory_ = nullptr;
    std::unique_ptr<ATimelineViews> timelineViews_;
    APictures pictures_;
    int dpi_ = kBaseDpi;
    bool drawingStarted_ = false;
    // Where the window asked for the ruler and lanes, at which scale.
    HWND ruler_ = nullptr;
    HWND lanes_ = nullptr;
    AFont inOutFont_;
    AFont diskTimeFont_;
    int diskTimeFontHeight_ = 0;
    bool relativeFitted_ = false;
};
