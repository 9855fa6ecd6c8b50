#!/bin/sh
# Tests the desktop menu's launcher: LauncherTest.sh <launcher> <probe> <data folder relative to
# the program's folder>. The launcher runs from a folder of its own beside a stand-in game (the
# probe: the real window, which quits with "&Quitter"), with a temporary HOME and
# XDG_DATA_HOME; the test checks the player's Morcel folder, its two links, and that Morcel.ini
# lands there and nowhere else.
set -eu

launcher=$1
probe=$2
data_relative=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

bin=$work/prefix/bin
mkdir -p "$bin"
cp "$launcher" "$bin/morcel-launcher"
ln -s "$probe" "$bin/morcel"
mkdir -p "$bin/$data_relative/pictures"
samples=$(cd "$bin/$data_relative/pictures" && pwd -P)

# The folder the launcher is started from, as a desktop might: nothing may be written there.
elsewhere=$work/elsewhere
mkdir -p "$elsewhere"

# Runs the launcher $1 with the environment given as the other arguments (env's NAME=value).
launch_from() {
    started=$1
    shift
    (cd "$elsewhere" && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME "$@" "$started") ||
        fail "the launcher or the game failed (status $?)"
    [ -z "$(ls -A "$elsewhere")" ] || fail "something was written in the folder it started from"
}
launch() { launch_from "$bin/morcel-launcher" "$@"; }

expect_link() {  # link, target
    [ -L "$1" ] || fail "$1 is not a link"
    [ "$(readlink "$1")" = "$2" ] || fail "$1 points at $(readlink "$1"), not $2"
}

# 1. XDG_DATA_HOME set; xdg-user-dir names the player's pictures folder.
home=$work/home1
mkdir -p "$home/.config" "$home/Photos"
echo 'XDG_PICTURES_DIR="$HOME/Photos"' > "$home/.config/user-dirs.dirs"
if command -v xdg-user-dir >/dev/null 2>&1; then pictures=$home/Photos; else pictures=$home/Pictures; fi
mkdir -p "$pictures"
launch HOME="$home" XDG_DATA_HOME="$work/data1"
folder=$work/data1/morcel
[ -d "$folder" ] || fail "no Morcel folder $folder"
expect_link "$folder/Exemples" "$samples"
expect_link "$folder/Mes images" "$pictures"
[ -f "$folder/Morcel.ini" ] || fail "Morcel.ini is not in $folder"
[ ! -e "$home/Morcel.ini" ] || fail "Morcel.ini was written in the home folder"

# 2. Started again, through a link to the launcher such as a player's own bin folder may
#    hold: a folder of the player's own named "Exemples" stays as it is, and a link left
#    pointing at an old pictures folder follows the current one.
rm "$folder/Exemples" "$folder/Mes images" "$folder/Morcel.ini"
mkdir "$folder/Exemples"
touch "$folder/Exemples/mine.jpg"
ln -s "$work/old-pictures" "$folder/Mes images"
mkdir -p "$home/bin"
ln -s "$bin/morcel-launcher" "$home/bin/morcel-launcher"
launch_from "$home/bin/morcel-launcher" HOME="$home" XDG_DATA_HOME="$work/data1"
[ -f "$folder/Exemples/mine.jpg" ] && [ ! -L "$folder/Exemples" ] ||
    fail "the player's own Exemples folder was replaced"
expect_link "$folder/Mes images" "$pictures"
[ -f "$folder/Morcel.ini" ] || fail "Morcel.ini is not in $folder on the second start"

# 3. No XDG_DATA_HOME (a relative one counts as none): the default data folder. Without
#    xdg-user-dir, or with one that knows no pictures folder, ~/Pictures.
tools=$work/tools
mkdir -p "$tools"
for tool in sh mkdir ln; do ln -s "$(command -v "$tool")" "$tools/$tool"; done
for setting in "no tool" "relative data folder, no tool" "no pictures folder set"; do
    home=$work/home3
    rm -rf "$home"
    mkdir -p "$home/Pictures"
    case $setting in
        "no tool") launch HOME="$home" PATH="$tools" ;;
        "relative data folder, no tool")
            launch HOME="$home" PATH="$tools" XDG_DATA_HOME="relative/data" ;;
        *) launch HOME="$home" ;;
    esac
    folder=$home/.local/share/morcel
    expect_link "$folder/Exemples" "$samples"
    expect_link "$folder/Mes images" "$home/Pictures"
    [ -f "$folder/Morcel.ini" ] || fail "Morcel.ini is not in $folder ($setting)"
done

echo "launcher: all cases passed"
