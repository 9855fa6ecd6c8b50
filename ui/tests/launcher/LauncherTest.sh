#!/bin/sh
# Tests the desktop menu's launcher: LauncherTest.sh <launcher> <probe> <data folder relative to
# the program's folder>. The launcher runs from a folder of its own beside a stand-in game (the
# probe: the real window, which quits with "&Quitter"), with a temporary HOME and
# XDG_DATA_HOME; the test checks the player's Morcel folder, its two links and their names in
# the player's language, the links to the sample pictures made on the first run, that the
# player's own files are never touched, and that Morcel.ini lands there and nowhere else.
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
# Sample pictures (the game never reads them here: nothing is selected at its first showing),
# and files that are not pictures.
for name in "a.bmp" "IMG 2.JPG" "notes.txt" ".hidden.png"; do echo x > "$samples/$name"; done
mkdir "$samples/folder.png"

# The folder the launcher is started from, as a desktop might: nothing may be written there.
elsewhere=$work/elsewhere
mkdir -p "$elsewhere"

# Runs the launcher $1 with the environment given as the other arguments (env's NAME=value).
launch_from() {
    started=$1
    shift
    (cd "$elsewhere" && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u LANGUAGE -u LC_ALL \
        -u LC_MESSAGES -u LANG "$@" "$started") ||
        fail "the launcher or the game failed (status $?)"
    [ -z "$(ls -A "$elsewhere")" ] || fail "something was written in the folder it started from"
}
launch() { launch_from "$bin/morcel-launcher" "$@"; }

expect_link() {  # link, target
    [ -L "$1" ] || fail "$1 is not a link"
    [ "$(readlink "$1")" = "$2" ] || fail "$1 points at $(readlink "$1"), not $2"
}

# The Morcel folder $1 after a first run: a link to each sample picture and to nothing else.
expect_samples() {
    expect_link "$1/a.bmp" "$samples/a.bmp"
    expect_link "$1/IMG 2.JPG" "$samples/IMG 2.JPG"
    for name in "notes.txt" ".hidden.png" "folder.png"; do
        [ ! -e "$1/$name" ] && [ ! -L "$1/$name" ] || fail "$1/$name was linked"
    done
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
expect_samples "$folder"

# 2. Started again, through a link to the launcher such as a player's own bin folder may
#    hold: a folder of the player's own named "Exemples" stays as it is, and a link left
#    pointing at an old pictures folder follows the current one.
#    The samples are linked on the first run only: a sample link the player removed stays
#    away, and a picture of their own under a sample's name stays theirs.
rm "$folder/Exemples" "$folder/Mes images" "$folder/Morcel.ini" "$folder/a.bmp" "$folder/IMG 2.JPG"
mkdir "$folder/Exemples"
touch "$folder/Exemples/mine.jpg"
ln -s "$work/old-pictures" "$folder/Mes images"
echo mine > "$folder/IMG 2.JPG"
mkdir -p "$home/bin"
ln -s "$bin/morcel-launcher" "$home/bin/morcel-launcher"
launch_from "$home/bin/morcel-launcher" HOME="$home" XDG_DATA_HOME="$work/data1"
[ -f "$folder/Exemples/mine.jpg" ] && [ ! -L "$folder/Exemples" ] ||
    fail "the player's own Exemples folder was replaced"
expect_link "$folder/Mes images" "$pictures"
[ -f "$folder/Morcel.ini" ] || fail "Morcel.ini is not in $folder on the second start"
[ ! -e "$folder/a.bmp" ] && [ ! -L "$folder/a.bmp" ] || fail "a removed sample link came back"
[ ! -L "$folder/IMG 2.JPG" ] && [ "$(cat "$folder/IMG 2.JPG")" = mine ] ||
    fail "the player's own IMG 2.JPG was replaced"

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
    expect_samples "$folder"
done

# 4. The links' names follow the player's language as gettext finds it: the first of LC_ALL,
#    LC_MESSAGES and LANG, with LANGUAGE's first entry before them unless that is C.
home=$work/home4
mkdir -p "$home/Pictures"
while read -r expected settings; do
    rm -rf "$work/data4"
    # shellcheck disable=SC2086 # the settings are words for env
    launch HOME="$home" XDG_DATA_HOME="$work/data4" $settings
    folder=$work/data4/morcel
    case $expected in
        en) names="Examples|My pictures" others="Exemples|Mes images" ;;
        *) names="Exemples|Mes images" others="Examples|My pictures" ;;
    esac
    expect_link "$folder/${names%|*}" "$samples"
    expect_link "$folder/${names#*|}" "$home/Pictures"
    for other in "${others%|*}" "${others#*|}"; do
        [ ! -e "$folder/$other" ] && [ ! -L "$folder/$other" ] ||
            fail "$folder/$other made for $settings"
    done
    expect_samples "$folder"
done <<'CASES'
en LANG=en_US.UTF-8
en LANG=en
en LANG=fr_FR.UTF-8 LANGUAGE=en_GB:fr
en LANG=fr_FR.UTF-8 LANGUAGE=:en
fr LANG=en_US.UTF-8 LANGUAGE=fr:en
en LANG=fr_FR.UTF-8 LC_MESSAGES=en_US.UTF-8
fr LANG=en_US.UTF-8 LC_ALL=fr_FR.UTF-8
fr LC_ALL=C LANGUAGE=en
fr LANGUAGE=en
fr LANG=ene_XX.UTF-8
CASES

# 5. Another language later: the links made for the first one give way to the new names; a
#    folder of the player's own under one of those names stays.
mkdir "$folder/Examples"
launch HOME="$home" XDG_DATA_HOME="$work/data4" LANG=en_US.UTF-8
[ -d "$folder/Examples" ] && [ ! -L "$folder/Examples" ] || fail "the player's Examples went"
[ ! -e "$folder/Exemples" ] && [ ! -e "$folder/Mes images" ] ||
    fail "the French links stayed beside the English ones"
expect_link "$folder/My pictures" "$home/Pictures"

echo "launcher: all cases passed"
