#pragma once
// The main screen's bottom tab bar: the name its TabChangedEvent carries, the places of its tabs, and the bar
// itself.
namespace rh {

class TabsUI;

namespace main_tabs {

constexpr const char* BAR_NAME = "MainBottom";
constexpr int EQUIPMENT = 0;
constexpr int STATION = 1;
constexpr int BATTLE = 2;
constexpr int RAID = 3;
constexpr int SHOP = 4;
constexpr int COUNT = 5;

// The main screen's bar, or null while there is no main screen.
TabsUI* Bar();
// The bar's current tab; BATTLE while there is no main screen (the battle view is all there is).
int Current();

}  // namespace main_tabs
}  // namespace rh
