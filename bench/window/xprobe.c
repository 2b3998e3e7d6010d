/* Window probe for bench/window-bench.sh.
 *   xprobe launch NAME TIMEOUT_MS CMD [ARG]...
 *       starts CMD, then watches the X server: prints the child's pid, the milliseconds from
 *       exec to the first mapped top-level window whose title is NAME (or, for NAME "*", any
 *       new one) and to the first frame in it that is not all black, and its window id. The
 *       child is left running.
 *   xprobe unmap WINDOW   hides the window (as a minimise does without a window manager)
 *   xprobe diff WINDOW MS counts pixels that change in the window over MS milliseconds
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double nowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int titled(Display* d, Window w, const char* name) {
    char* got = NULL;
    if (strcmp(name, "*") == 0) return 1;
    if (!XFetchName(d, w, &got) || !got) return 0;
    int same = strcmp(got, name) == 0;
    XFree(got);
    return same;
}

/* A viewable window titled NAME among the root's children (and their children, for
 * reparenting window managers), not one of the windows that existed before. */
static Window findWindow(Display* d, Window parent, const char* name, Window* before, int nbefore,
                         int depth) {
    Window root, par, *kids = NULL;
    unsigned n = 0;
    if (!XQueryTree(d, parent, &root, &par, &kids, &n)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < n && !found; ++i) {
        int old = 0;
        for (int k = 0; k < nbefore; ++k) old |= before[k] == kids[i];
        XWindowAttributes a;
        if (!old && XGetWindowAttributes(d, kids[i], &a) && a.map_state == IsViewable &&
            a.width > 1 && titled(d, kids[i], name))
            found = kids[i];
        else if (depth < 2)
            found = findWindow(d, kids[i], name, before, nbefore, depth + 1);
    }
    if (kids) XFree(kids);
    return found;
}

static int ignoreErrors(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0;
}

static int nonBlack(Display* d, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return 0;
    XImage* img = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!img) return 0;
    int found = 0;
    for (int y = 0; y < a.height && !found; y += 3)
        for (int x = 0; x < a.width && !found; x += 3)
            if (XGetPixel(img, x, y) & 0xffffff) found = 1;
    XDestroyImage(img);
    return found;
}

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "xprobe: no X display\n");
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    if (strcmp(argv[1], "unmap") == 0 && argc == 3) {
        XUnmapWindow(d, (Window)strtoul(argv[2], NULL, 0));
        XSync(d, False);
        return 0;
    }
    if (strcmp(argv[1], "diff") == 0 && argc == 4) {
        Window w = (Window)strtoul(argv[2], NULL, 0);
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, w, &a)) return 1;
        XImage* first = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
        usleep((useconds_t)atoi(argv[3]) * 1000);
        XImage* last = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
        if (!first || !last) return 1;
        long changed = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                changed += XGetPixel(first, x, y) != XGetPixel(last, x, y);
        printf("changed=%ld of=%d\n", changed, a.width * a.height);
        return 0;
    }
    if (strcmp(argv[1], "launch") != 0 || argc < 5) return 2;
    const char* name = argv[2];
    double timeout = atof(argv[3]);
    Window root, par, *before = NULL;
    unsigned nbefore = 0;
    XQueryTree(d, DefaultRootWindow(d), &root, &par, &before, &nbefore);

    double t0 = nowMs();
    pid_t pid = fork();
    if (pid == 0) {
        /* Our output is read until it closes: the child writes to our error stream instead. */
        dup2(2, 1);
        execvp(argv[4], argv + 4);
        _exit(127);
    }
    Window w = 0;
    double mapped = -1, first = -1;
    while (nowMs() - t0 < timeout) {
        if (!w) {
            w = findWindow(d, DefaultRootWindow(d), name, before, (int)nbefore, 0);
            if (w) mapped = nowMs() - t0;
        }
        if (w && nonBlack(d, w)) {
            first = nowMs() - t0;
            break;
        }
        usleep(1000);
    }
    printf("pid=%d window=0x%lx mapped_ms=%.0f first_frame_ms=%.0f\n", (int)pid, (unsigned long)w,
           mapped, first);
    fflush(stdout);
    return w && first >= 0 ? 0 : 3;
}
