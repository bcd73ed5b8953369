/*
 * Finds a process's windows by class through EnumWindows, and clicks a menu row by working out its
 * place from the menu's window rectangle, so the menu's items are not read.
 */
#include "e2e/menus_win32.h"

#include "e2e/real_input_win32.h"


std::vector<HWND> VisibleWindowsOf(DWORD processId, const char* className)
{
    struct ASearch {
        DWORD processId;
        const char* className;
        std::vector<HWND> found;
    } search{processId, className, {}};
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<ASearch*>(p);
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            char name[64] = {};
            GetClassNameA(w, name, sizeof name);
            if (owner == s->processId && IsWindowVisible(w) && lstrcmpiA(name, s->className) == 0)
                s->found.push_back(w);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<HWND> MenusOf(DWORD processId)
{
    return VisibleWindowsOf(processId, "#32768");
}

void ClickMenuItem(HWND menu, double middle, double rows)
{
    RECT r = {};
    GetWindowRect(menu, &r);
    // With r.top 100, r.bottom 200, middle 2.5 and rows 5 the click lands at y 150, halfway across
    // the menu's width; rows must not be zero.
    ClickAt(POINT{(r.left + r.right) / 2, r.top + static_cast<int>((r.bottom - r.top) * middle / rows)});
}
