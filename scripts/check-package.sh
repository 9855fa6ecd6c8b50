#!/usr/bin/env bash
# Builds the Debian package (scripts/package.sh) and checks it: the files it holds and its
# control fields, lintian (no errors, no warnings), the desktop entry, the AppStream metadata,
# the manual pages, the English catalogue, and the program unpacked from it, which must start
# offscreen (in French) and read its help file from the unpacked data folder, and in English
# read the unpacked English catalogue.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
deb=$("$root/scripts/package.sh" | tail -n 1)
work=$(mktemp -d)
game_pid=
cleanup() {
    if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "check-package: $*" >&2
    exit 1
}
echo "Checking $(basename "$deb")"

# The files of Debian's layout for games.
listing=$(dpkg-deb --contents "$deb" | awk '{ print $6 }' | sed 's|^\./|/|')
expected=(/usr/games/morcel /usr/games/morcel-launcher
          /usr/share/games/morcel/Morcel.rtf /usr/share/games/morcel/Morcel.en.rtf
          /usr/share/locale/en/LC_MESSAGES/morcel.mo
          /usr/share/applications/morcel.desktop
          /usr/share/icons/hicolor/scalable/apps/morcel.svg
          /usr/share/metainfo/fr.morcel.Morcel.metainfo.xml
          /usr/share/man/man6/morcel.6.gz /usr/share/man/fr/man6/morcel.6.gz
          /usr/share/doc/morcel/copyright /usr/share/doc/morcel/changelog.gz
          /usr/share/doc/morcel/README)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/morcel.png")
done
for file in "${expected[@]}"; do
    grep -qxF "$file" <<<"$listing" || fail "the package lacks $file"
done
grep -qE '^/usr/share/games/morcel/pictures/[^/]+\.(bmp|jpg)$' <<<"$listing" ||
    fail "the package holds no sample picture"

# Control fields: the section, and dependencies from the libraries and the ones named.
[ "$(dpkg-deb --field "$deb" Section)" = games ] || fail "the section is not games"
depends=$(dpkg-deb --field "$deb" Depends)
for package in libqt6widgets6 libjpeg62-turbo libpng16-16 libwebp7 libwebpdemux2 \
        fonts-liberation fonts-comic-neue \
        qt6-translations-l10n; do
    grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done

# lintian: errors and warnings fail the check; the rest is shown.
lintian_status=0
lintian --fail-on error,warning --display-info "$deb" > "$work/lintian.log" 2>&1 ||
    lintian_status=$?
grep -v '^running with root privileges' "$work/lintian.log" || true
[ "$lintian_status" -eq 0 ] || fail "lintian reports errors or warnings"

dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/morcel.desktop" ||
    fail "desktop-file-validate rejects the desktop entry"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/fr.morcel.Morcel.metainfo.xml" ||
    fail "appstreamcli rejects the metadata"
for page in man6/morcel.6.gz fr/man6/morcel.6.gz; do
    man_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l \
        "$work/root/usr/share/man/$page" 2>&1 >/dev/null)
    [ -z "$man_warnings" ] || fail "the manual page $page has warnings: $man_warnings"
done
# The English catalogue is a valid one that translates the game's texts.
english=$(msgunfmt "$work/root/usr/share/locale/en/LC_MESSAGES/morcel.mo") ||
    fail "msgunfmt cannot read the English catalogue"
grep -qF 'msgstr "&Quit"' <<<"$english" || fail "the English catalogue does not translate the menus"

# The unpacked program, started in French from an empty folder, must start and open the help
# file of the unpacked tree; strace shows which file it opens.
mkdir "$work/start"
french=(-u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=C)
help="$work/root/usr/share/games/morcel/Morcel.rtf"
trace="$work/trace.log"
if strace -o /dev/null true 2>/dev/null; then
    (cd "$work/start" && exec env "${french[@]}" QT_QPA_PLATFORM=offscreen HOME="$work" \
        strace -f -e trace=openat -o "$trace" "$work/root/usr/games/morcel") \
        > "$work/game.log" 2>&1 &
    game_pid=$!
    for _ in $(seq 100); do
        if grep -qF "\"$help\", O_RDONLY" "$trace" 2>/dev/null; then break; fi
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.2
    done
    grep -F "\"$help\", O_RDONLY" "$trace" 2>/dev/null | grep -qv ' = -1 ' ||
        { cat "$work/game.log"; fail "the unpacked program did not read $help"; }
    kill -0 "$game_pid" 2>/dev/null || { cat "$work/game.log"; fail "the unpacked program ended"; }
    # Ending the traced program ends strace too; strace itself may hold off a signal.
    kill "$(awk 'NR == 1 { print $1 }' "$trace")" 2>/dev/null || true
else
    # No tracing here (a container without ptrace): at least the program must start and stay up.
    echo "check-package: strace cannot trace here; checking only that the program starts"
    (cd "$work/start" && exec env "${french[@]}" QT_QPA_PLATFORM=offscreen HOME="$work" \
        "$work/root/usr/games/morcel") > "$work/game.log" 2>&1 &
    game_pid=$!
    sleep 3
    kill -0 "$game_pid" 2>/dev/null || { cat "$work/game.log"; fail "the unpacked program ended"; }
fi
kill "$game_pid" 2>/dev/null || true
wait "$game_pid" 2>/dev/null || true
game_pid=

# In English, the unpacked program reads the English catalogue of the unpacked tree.
if strace -o /dev/null true 2>/dev/null; then
    catalogue="$work/root/usr/share/locale/en/LC_MESSAGES/morcel.mo"
    trace="$work/trace-en.log"
    (cd "$work/start" && exec env -u LC_ALL -u LC_MESSAGES LANG=C LANGUAGE=en \
        QT_QPA_PLATFORM=offscreen HOME="$work" \
        strace -f -e trace=openat -o "$trace" "$work/root/usr/games/morcel") \
        > "$work/game-en.log" 2>&1 &
    game_pid=$!
    for _ in $(seq 100); do
        if grep -qF "\"$catalogue\", O_RDONLY" "$trace" 2>/dev/null; then break; fi
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.2
    done
    grep -F "\"$catalogue\", O_RDONLY" "$trace" 2>/dev/null | grep -qv ' = -1 ' ||
        { cat "$work/game-en.log"; fail "the unpacked program did not read $catalogue"; }
    kill "$(awk 'NR == 1 { print $1 }' "$trace")" 2>/dev/null || true
    kill "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
    game_pid=
fi
[ -z "$(ls -A "$work/start")" ] || fail "the program wrote into its start folder without Quitter"
echo "check-package: the package passed every check"
