#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later

# Starts the plotter on a virtual X display (Xvfb) and saves pictures of its window:
#   OUT-about.png    the window as it opens: title picture, OK button, menu bar, credit strip
#   OUT-working.png  after a click on the OK button: the right-hand panel and the strips
#   OUT-curve.png    after the space key on the draw button, which has the focus then: the
#                    start formula's curve (the sine) on the frame
#   OUT-menu.png     with the file menu opened
#
#   tools/screenshot.sh [PROGRAM] [OUT]
#
# PROGRAM defaults to build/release/zulvano, OUT to build/screenshot. The program runs in a
# temporary folder, so its settings files are not touched. Needs xvfb and python3 (and the
# libXtst library that xvfb brings) on the developer's machine.
set -eu

program=${1:-build/release/zulvano}
out=${2:-build/screenshot}
width=1024
height=768

case "$program" in /*) ;; *) program="$PWD/$program" ;; esac
case "$out" in /*) ;; *) out="$PWD/$out" ;; esac
[ -x "$program" ] || { echo "screenshot: no program at $program" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "screenshot: Xvfb is missing (apt-get install xvfb)" >&2; exit 2; }

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# Find a free display number.
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done

# -fbdir keeps the screen in a file (XWD format) that can be read at any moment.
Xvfb ":$display" -screen 0 "${width}x${height}x24" -fbdir "$work" -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
sleep 2

mkdir "$work/run"
(cd "$work/run" && DISPLAY=":$display" QT_QPA_PLATFORM=xcb exec "$program") >"$work/app.log" 2>&1 &
app_pid=$!
sleep 4

# shoot NAME: the screen file as a PNG.  click X Y: a left click through the XTEST extension.
python3 - "$work/Xvfb_screen0" ":$display" "$out" <<'PY'
import ctypes, struct, sys, time, zlib

screen_file, display_name, out = sys.argv[1:4]

def shoot(name):
    data = open(screen_file, "rb").read()
    header = struct.unpack(">25I", data[:100])
    header_size, width, height = header[0], header[4], header[5]
    bits_per_pixel, bytes_per_line, ncolors = header[11], header[12], header[19]
    byte_order = header[7]  # 0: least significant byte first
    if bits_per_pixel != 32:
        sys.exit("screenshot: unexpected %d bits per pixel" % bits_per_pixel)
    start = header_size + ncolors * 12
    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line:start + y * bytes_per_line + width * 4]
        if byte_order == 0:  # B G R x
            rgb = bytearray(width * 3)
            rgb[0::3] = line[2::4]
            rgb[1::3] = line[1::4]
            rgb[2::3] = line[0::4]
        else:                # x R G B
            rgb = bytearray(width * 3)
            rgb[0::3] = line[1::4]
            rgb[1::3] = line[2::4]
            rgb[2::3] = line[3::4]
        rows.append(b"\0" + bytes(rgb))

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff))

    png = (b"\x89PNG\r\n\x1a\n" +
           chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))
    with open("%s-%s.png" % (out, name), "wb") as f:
        f.write(png)
    print("screenshot: %s-%s.png" % (out, name))

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
dpy = x11.XOpenDisplay(display_name.encode())
if not dpy:
    sys.exit("screenshot: cannot open display %s" % display_name)

def click(x, y):
    xtst.XTestFakeMotionEvent(dpy, 0, x, y, 0)
    xtst.XTestFakeButtonEvent(dpy, 1, 1, 0)
    xtst.XTestFakeButtonEvent(dpy, 1, 0, 0)
    x11.XFlush(dpy)
    time.sleep(1.5)

def key(keysym):
    code = x11.XKeysymToKeycode(dpy, keysym)
    xtst.XTestFakeKeyEvent(dpy, code, 1, 0)
    xtst.XTestFakeKeyEvent(dpy, code, 0, 0)
    x11.XFlush(dpy)
    time.sleep(3)

shoot("about")
# The OK button lies 10 pixels from the top left of the client area, below the menu bar.
click(47, 47)
shoot("working")
# The OK button gives the focus to the draw button; the space key presses it.
key(0x20)
# The pointer goes to the screen's bottom corner, off the drawing.
xtst.XTestFakeMotionEvent(dpy, 0, 9999, 9999, 0)
x11.XFlush(dpy)
time.sleep(0.5)
shoot("curve")
# The first menu of a right-to-left menu bar is at its right-hand end.
click(int(sys.argv[4]) if len(sys.argv) > 4 else 1000, 10)
shoot("menu")
PY

if ! kill -0 "$app_pid" 2>/dev/null; then
    echo "screenshot: the program ended early; its output:" >&2
    cat "$work/app.log" >&2
    exit 1
fi
