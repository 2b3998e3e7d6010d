#pragma once
// Device settings at start-up, going to the background, coming back and the exit.
class Main;

class MainShori {
  public:
    /// Frame rate, keep-awake, display size widened to the screen's aspect.
    static void _constract(Main& main);
    static void _chudan(Main& main);
    /// Coming back; chudan_sec is the absence (seconds) from which the app restarts on
    /// the title.
    static void _active(Main& main, int chudan_sec = 900);
    /// Stores the time, flushes the store and ends the app with status 0.
    static void _exit(Main& main);

    /// Display size in design units for a screen of w by h pixels on the named OS.
    struct DisplaySize {
        int width, height;
    };
    static DisplaySize displaySizeFor(int w, int h, const char* os);

    /// The wall clock in whole seconds since 1970.
    static int unixSec();
    /// Whether the device's maker names iOS.
    static bool isIOS();
};
