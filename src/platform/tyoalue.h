// The X desktop beside the library: the part that panels leave free, asking
// the window manager for a full-screen window, and watching the game's
// windows for the loss of what they show.
#pragma once

namespace kaarto::platform {

// The work area the window manager announces (_NET_WORKAREA of the current
// desktop); false when there is no X display or no such announcement.
bool x_tyoalue(int &w, int &h);

// Asks the window manager to show the game's mapped top-level window of
// size w x h (class "allegro") full screen (_NET_WM_STATE_FULLSCREEN), as a
// desktop's own programs go full screen; false when no such window was found.
bool x_koko_naytolle(int w, int h);

// The X server gone while the game runs (closed or crashed): Xlib would call
// exit() from inside a drawing call, and Allegro's exit handler would then wait
// for ever for the lock that call holds. From this on the game ends at once
// instead, with a line on stderr and status 1.
void lopeta_jos_x_katoaa();

// Watches the game's windows (class "allegro") and the desktop, on an X
// connection of its own (the library reads the same events on its own): a
// window mapped, exposed, resized, reparented or uncovered, or a new desktop
// size, means that what it shows was lost or is not yet shown.
class ikkunavahti {
   public:
    ~ikkunavahti() { lopeta(); }
    // The game's windows now on the display; the first menetetty() after it is true.
    void aloita();
    void lopeta();
    // True when something was lost since the last call (false without a display).
    bool menetetty();

   private:
    void *yhteys_ = nullptr;  // Display *
    bool kadonnut_ = true;
};

}  // namespace kaarto::platform
