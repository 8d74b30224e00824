// The part of the X desktop that panels leave free.
#pragma once

namespace kaarto::platform {

// The work area the window manager announces (_NET_WORKAREA of the current
// desktop); false when there is no X display or no such announcement.
bool x_tyoalue(int &w, int &h);

}  // namespace kaarto::platform
