# The Debian package: the source package in debian/ built by dpkg-buildpackage, clean under
# lintian (the source and the binary), its build dependencies those installed here, its
# changelog CHANGELOG.md's, holding the installed tree that `cmake --install` makes, and
# working from a scratch root: the demo started by its command from a folder without
# music.mid plays the tune and ends on Escape; the recorder renders a frame and a video with
# the installed tune. The .deb stays in the build's package/ folder.
# usage: BUILD_DIR=... VERSION=... DEMO=... bash installed.sh
source "$(dirname "$0")/../support/e2e_lib.sh"
: "${BUILD_DIR:?the build folder}" "${VERSION:?the project version}" "${SOURCE_DIR:?the source tree}"

(cd "$SOURCE_DIR" && dpkg-checkbuilddeps) || fail "debian/control's build dependencies are not all installed"
sh "$SOURCE_DIR/packaging/debian_changelog.sh" "$SOURCE_DIR/CHANGELOG.md" demo64k \
   "$(sed -n 's/^Maintainer: //p' "$SOURCE_DIR/debian/control")" "$WORK/changelog"
diff "$WORK/changelog" "$SOURCE_DIR/debian/changelog" ||
  fail "debian/changelog is not CHANGELOG.md's: remake it with packaging/debian_changelog.sh"

rm -rf "$BUILD_DIR/package"
bash "$SOURCE_DIR/packaging/build_deb.sh" "$BUILD_DIR/package" >"$WORK/build.log" 2>&1 ||
  { cat "$WORK/build.log"; fail "packaging/build_deb.sh"; }
arch=$(dpkg --print-architecture)
deb="$BUILD_DIR/package/demo64k_${VERSION}_$arch.deb"
[ -f "$deb" ] || fail "no $deb"

# No error or warning, on the source package and on what it built; what is overridden has
# its reason in debian/*lintian-overrides.
linted=0
lintian --pedantic -I --fail-on error,warning "$BUILD_DIR/package/demo64k_$VERSION.dsc" \
  "$BUILD_DIR/package/demo64k_${VERSION}_$arch.changes" >"$WORK/lintian.txt" 2>&1 || linted=$?
cat "$WORK/lintian.txt"
[ "$linted" = 0 ] && ! grep -q '^[EW]: ' "$WORK/lintian.txt" || fail "lintian reports errors or warnings ($linted)"

[ "$(dpkg-deb -f "$deb" Version)" = "$VERSION" ] || fail "the package's version is not $VERSION"
# The libraries linked, and what SDL opens at run time: GL and EGL (each brings Mesa's driver
# with it), and the SoundFont that the tune plays on. No driver package is named, and ffmpeg,
# which only the recorder's videos and encoded sound need, is recommended.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2 libfluidsynth libpng16 libc6 libgl1 libegl1 timgm6mb-soundfont; do
  [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done
for lib in libgl1-mesa-dri ffmpeg; do
  [[ "$depends" != *"$lib"* ]] || fail "Depends names $lib: $depends"
done
[[ "$(dpkg-deb -f "$deb" Recommends)" == *ffmpeg* ]] || fail "ffmpeg is not recommended"

# The package's tree is the install's, under /usr, and lintian's overrides.
root="$WORK/root"
dpkg-deb -x "$deb" "$root"
cmake --install "$BUILD_DIR" --prefix "$WORK/prefix" >/dev/null
diff <(cd "$root/usr" && find . | grep -v '^\./share/lintian' | sort) <(cd "$WORK/prefix" && find . | sort) ||
  fail "the package's tree differs from the install's"
for f in usr/bin/demo64k usr/bin/demo-capture usr/libexec/demo64k/demo usr/share/demo64k/music.mid \
         usr/share/applications/demo64k.desktop usr/share/icons/hicolor/48x48/apps/demo64k.png \
         usr/share/man/man1/demo-capture.1.gz usr/share/man/man6/demo64k.6.gz \
         usr/share/doc/demo64k/copyright usr/share/doc/demo64k/NOTICE \
         usr/share/metainfo/invalid.demo64k.demo64k.metainfo.xml \
         usr/share/bash-completion/completions/demo-capture \
         usr/share/bash-completion/completions/demo64k; do
  [ -s "$root/$f" ] || fail "the package lacks $f"
done

# The AppStream metainfo, as Debian's validator takes it, launching the package's desktop
# entry, with a release for each of the changelog's; with the site's address, its screenshot.
metainfo="$root/usr/share/metainfo/invalid.demo64k.demo64k.metainfo.xml"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli refuses the metainfo"
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
[ -f "$root/usr/share/applications/$launchable" ] || fail "the metainfo launches $launchable, which the package lacks"
releases=$(sed -n 's/.*<release version="\([^"]*\)" date="\([^"]*\)">.*/\1 \2/p' "$metainfo")
changelog=$(sed -n 's/^## \([0-9.]*\) - \([0-9-]*\)$/\1 \2/p' "$SOURCE_DIR/CHANGELOG.md")
[ -n "$releases" ] && [ "$releases" = "$changelog" ] || fail "the metainfo's releases '$releases', the changelog's '$changelog'"
cmake -DCHANGELOG="$SOURCE_DIR/CHANGELOG.md" -DTEMPLATE="$SOURCE_DIR/packaging/demo64k.metainfo.xml.in" \
      -DOUTPUT="$WORK/published.metainfo.xml" -DSITE_URL=https://demo.example.org/64k/ \
      -P "$SOURCE_DIR/packaging/metainfo.cmake"
grep -q '<image type="source" width="640" height="480">https://demo.example.org/64k/still.jpg</image>' \
  "$WORK/published.metainfo.xml" || fail "the published metainfo has no screenshot"
appstreamcli validate --no-net "$WORK/published.metainfo.xml" || fail "appstreamcli refuses the published metainfo"

# bash-completion finds the recorder's completion where the package puts it.
got=$(XDG_DATA_DIRS="$root/usr/share" bash -c 'source /usr/share/bash-completion/bash_completion &&
      __load_completion demo-capture && complete -p demo-capture' 2>&1) || true
[ "$got" = "complete -F _demo_capture demo-capture" ] || fail "bash-completion does not load the completion: $got"

# The description names every kind of file the recorder writes.
description=$(dpkg-deb -f "$deb" Description)
for kind in PNG $("$BUILD_DIR/demo-capture" video --help | sed -n 's/^  *\.\([a-z0-9]*\)  .*/\1/p') \
            $("$BUILD_DIR/demo-capture" audio --help | sed -n 's/^  *\.\([a-z0-9]*\)  .*/\1/p'); do
  [[ "${description^^}" == *"${kind^^}"* ]] || fail "the package's description does not name $kind"
done
for size in 16 22 24 32 48 64 128 256; do
  got=$(identify -format '%w %h' "$root/usr/share/icons/hicolor/${size}x${size}/apps/demo64k.png")
  [ "$got" = "$size $size" ] || fail "the ${size}x${size} icon is $got"
done
# The menu starts the demo at the screen's own resolution; its second action, as made.
entry="$root/usr/share/applications/demo64k.desktop"
[ "$(grep '^Exec=' "$entry" | tr '\n' ' ')" = "Exec=demo64k --screen Exec=demo64k " ] &&
  grep -qx 'Actions=as-made;' "$entry" && grep -qx '\[Desktop Action as-made\]' "$entry" ||
  fail "the desktop entry's Exec lines and action: $(cat "$entry")"
desktop-file-validate "$entry" || fail "the desktop entry does not validate"
# The command hands its arguments on to the demo.
[ "$("$root/usr/bin/demo64k" --version | head -n1)" = "demo64k (64K Demo) $VERSION" ] ||
  fail "demo64k --version: $("$root/usr/bin/demo64k" --version 2>&1)"
# It finds its own folder with nothing on PATH, also when started by a relative name.
[ "$(env PATH= "$root/usr/bin/demo64k" --version 2>&1 | head -n1)" = "demo64k (64K Demo) $VERSION" ] &&
  [ "$(cd "$root/usr" && env PATH= /bin/sh bin/demo64k --version 2>&1 | head -n1)" = \
    "demo64k (64K Demo) $VERSION" ] ||
  fail "demo64k with an empty PATH: $(env PATH= "$root/usr/bin/demo64k" --version 2>&1)"
for option in screen window; do
  [ "$(zcat "$root/usr/share/man/man6/demo64k.6.gz" | grep -c -F "\\-\\-$option")" -gt 0 ] ||
    fail "the man page does not tell of --$option"
done

# The demo, by its command, from a folder with no music.mid in it.
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/audio.raw"
start_xvfb 800x600
DEMO="$root/usr/bin/demo64k"
start_demo
window=$(wait_window '^64K Demo' 20)
sleep 3
kill -0 "$DEMO_PID" 2>/dev/null || fail "the installed demo ended by itself within 3 s"
# Without its music the demo opens no audio device, and no sound file appears.
[ -s "$WORK/audio.raw" ] || fail "the installed demo plays no sound: it did not find its music"
peak=$(sox -t raw -r 44100 -e signed -b 16 -c 2 "$WORK/audio.raw" -n stat 2>&1 |
       awk '/^Maximum amplitude/ { print $3 }')
awk -v p="$peak" 'BEGIN { exit !(p > 0.005) }' ||
  fail "the installed demo is silent (peak $peak): it did not find its music"
xdotool windowfocus --sync "$window"
press Escape
wait_exit 10
[ "$EXIT_CODE" = 0 ] || fail "the installed demo's exit code $EXIT_CODE after Escape"
unset SDL_AUDIODRIVER SDL_DISKAUDIOFILE

# The recorder: its version, a frame, and a short video with the installed tune.
capture="$root/usr/bin/demo-capture"
help=$("$capture" --help || true)
if [[ "$help" == *--version* ]]; then
  "$capture" --version | grep -qF "$VERSION" || fail "demo-capture --version: $("$capture" --version)"
fi
(cd "$WORK" && unset DISPLAY && "$capture" frames shots --at 12000 --size 160x120 >/dev/null 2>&1) ||
  fail "the installed recorder's frame"
shots=("$WORK"/shots/*.png)
[ ${#shots[@]} = 1 ] && [ "$(identify -format '%w %h' "${shots[0]}")" = "160 120" ] ||
  fail "the recorder's frame: ${shots[*]}"
# Its tune found where it is installed, from a folder without one.
(cd "$WORK" && unset DISPLAY && "$capture" video clip.mp4 --from 4000 --to 5000 --fps 10 --size 160x120 \
   --preset ultrafast >/dev/null 2>"$WORK/stderr") ||
  fail "the installed recorder's video: $(cat "$WORK/stderr")"
streams=$(ffprobe -v error -show_entries stream=codec_type -of csv=p=0 "$WORK/clip.mp4" | tr '\n' ' ')
[ "$streams" = "video audio " ] || fail "the recorder's video streams: $streams"

echo "package: ok ($(basename "$deb"), $(stat -c %s "$deb") bytes; peak $peak from the installed demo)"
