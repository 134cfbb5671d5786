// Puts keysyms on the X keyboard map of a display, each on a key that has none, so that xdotool types them
// with a key of the map. A letter the map lacks (ü, Ľ) xdotool otherwise types by remapping a key for that
// one press and mapping it back at once; a window that reads the press after the key was mapped back, as a
// busy machine's does, finds no letter on it and the letter is lost.
//
//   x_keys KEYSYM...        (names as X spells them, e.g. udiaeresis Lcaron; the display from DISPLAY)

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: x_keys KEYSYM...\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "x_keys: cannot open the display\n");
        return 1;
    }
    int low = 0, high = 0, perKey = 0;
    XDisplayKeycodes(d, &low, &high);
    KeySym* map = XGetKeyboardMapping(d, static_cast<KeyCode>(low), high - low + 1, &perKey);
    int status = 0;
    int next = high;
    for (int i = 1; i < argc; ++i) {
        const KeySym wanted = XStringToKeysym(argv[i]);
        if (wanted == NoSymbol) {
            std::fprintf(stderr, "x_keys: no keysym \"%s\"\n", argv[i]);
            status = 1;
            continue;
        }
        if (XKeysymToKeycode(d, wanted) != 0) {
            continue; // already on a key
        }
        // A key with no symbols at all, from the top of the range down.
        auto empty = [&](int code) {
            for (int k = 0; k < perKey; ++k) {
                if (map[(code - low) * perKey + k] != NoSymbol) {
                    return false;
                }
            }
            return true;
        };
        while (next >= low && !empty(next)) {
            --next;
        }
        if (next < low) {
            std::fprintf(stderr, "x_keys: no free key for \"%s\"\n", argv[i]);
            status = 1;
            break;
        }
        // Both cases on the key, as the map's own letters are: X reads a key with one letter on it as that
        // letter's two cases anyway, and xdotool then holds Shift for the capital.
        KeySym lower = NoSymbol, upper = NoSymbol;
        XConvertCase(wanted, &lower, &upper);
        std::vector<KeySym> syms(static_cast<std::size_t>(perKey), NoSymbol);
        syms[0] = lower;
        if (perKey > 1) {
            syms[1] = upper;
        }
        XChangeKeyboardMapping(d, next, perKey, syms.data(), 1);
        map[(next - low) * perKey] = lower;
        --next;
    }
    XFree(map);
    XSync(d, False);
    XCloseDisplay(d);
    return status;
}
