#include "e2e/menus_win32.h"

#include "e2e/real_input_win32.h"

#include <string>

std::vector<HWND> MenusOf(DWORD processId)
{
    struct ASearch {
        DWORD processId;
        std::vector<HWND> found;
    } search{processId, {}};
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<ASearch*>(p);
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            char name[16] = {};
            GetClassNameA(w, name, sizeof name);
            if (owner == s->processId && IsWindowVisible(w) && std::string(name) == "#32768")
                s->found.push_back(w);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void ClickMenuItem(HWND menu, double middle, double rows)
{
    RECT r = {};
    GetWindowRect(menu, &r);
    ClickAt(POINT{(r.left + r.right) / 2, r.top + static_cast<int>((r.bottom - r.top) * middle / rows)});
}
