#!/usr/bin/env bash
# The installed layout: installs the build tree into a temporary prefix (no
# build of its own), checks the files a distribution expects there, then runs
# the installed desktop's own check (QVDesktop --check-install, offscreen) as
# a user whose home is a temporary folder, and checks that the program found
# its shipped files, kept its settings in that user's XDG folders only (an
# older "Kestal" settings folder merged into "kestal"), wrote nothing into
# the installed tree, /etc or /var/lib, and rewrote no settings file on its
# second start.
#
# Usage: install_test.sh <cmake program> <build dir>
set -euo pipefail
cmake=$1
build=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/install-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
home=$work/home
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

if ! "$cmake" --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  echo "FAIL: cmake --install" >&2
  exit 1
fi

for file in bin/QVDesktop bin/QVWebExp; do
  [ -x "$prefix/$file" ] || fail "$file is not an installed program"
done
for file in share/kestal/cem.sql share/kestal/App.ism share/kestal/nameaddr.ini \
  share/kestal/REPORTS/SysEvent.RTM share/applications/qvdesktop.desktop \
  share/icons/hicolor/scalable/apps/qvdesktop.svg; do
  [ -s "$prefix/$file" ] || fail "$file is missing or empty"
done
[ -n "$(find "$prefix/share/kestal/REPORTS/standard" -type f 2> /dev/null)" ] ||
  fail "no standard report templates under share/kestal/REPORTS/standard"

# The menu entry starts the installed program and names the installed icon.
entry=$prefix/share/applications/qvdesktop.desktop
value() { sed -n "s/^$1=//p" "$entry" | head -n 1; }
[ "$(head -n 1 "$entry")" = "[Desktop Entry]" ] || fail "the menu entry does not begin with [Desktop Entry]"
[ "$(value Type)" = Application ] || fail "the menu entry is no application"
[ -n "$(value Name)" ] || fail "the menu entry has no name"
exec_program=$(value Exec)
exec_program=${exec_program%% *}
[ -x "$prefix/bin/$exec_program" ] || fail "the menu entry starts $exec_program, which is not installed"
[ -s "$prefix/share/icons/hicolor/scalable/apps/$(value Icon).svg" ] ||
  fail "the menu entry's icon $(value Icon) is not installed"
if command -v xmllint > /dev/null; then
  xmllint --noout "$prefix/share/icons/hicolor/scalable/apps/qvdesktop.svg" || fail "the icon is no well-formed SVG"
fi

# Settings of an earlier version, in the old spelling of the folder.
mkdir -p "$home/.config/Kestal"
printf '[Kept]\nValue=1\n' > "$home/.config/Kestal/QVDesktop.INI"

mkdir -m 0700 "$work/runtime"
system_before=$(ls -d /etc/kestal /var/lib/kestal 2> /dev/null || true)
find "$prefix" | sort > "$work/prefix-before"
run_check() {
  (
    cd "$work"
    unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME XDG_CACHE_HOME
    HOME=$home XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen \
      "$prefix/bin/QVDesktop" --check-install
  )
}
if ! run_check > "$work/check.out" 2>&1; then
  cat "$work/check.out" >&2
  fail "the installed desktop's check failed"
fi
grep -q "^program data folder: $prefix/share/kestal\$" "$work/check.out" ||
  fail "the program read its files from elsewhere: $(head -n 1 "$work/check.out")"

find "$prefix" | sort > "$work/prefix-after"
diff "$work/prefix-before" "$work/prefix-after" > "$work/prefix.diff" ||
  fail "the program wrote into the installed tree: $(cat "$work/prefix.diff")"
system_after=$(ls -d /etc/kestal /var/lib/kestal 2> /dev/null || true)
[ "$system_before" = "$system_after" ] || fail "the program made $system_after"
[ -d "$home/.config/kestal" ] || fail "no settings folder ~/.config/kestal"
[ ! -e "$home/.config/Kestal" ] || fail "the old settings folder ~/.config/Kestal is still there"
grep -q '^Value=1$' "$home/.config/kestal/QVDesktop.INI" 2> /dev/null ||
  fail "the old user settings did not reach ~/.config/kestal/QVDesktop.INI"
app_ini=$(find "$home/.local/share/kestal" -name QVDesktop.INI 2> /dev/null | head -n 1)
[ -n "$app_ini" ] || fail "no application settings under ~/.local/share/kestal"
stray=$(find "$work" -maxdepth 1 -mindepth 1 ! -name prefix ! -name home ! -name runtime ! -name '*.out' \
  ! -name '*.log' ! -name 'prefix-*' ! -name '*.diff')
[ -z "$stray" ] || fail "the program wrote into its working folder: $stray"

# A second start has nothing new to write: no settings file is rewritten.
snapshot() { find "$home" -type f -printf '%i %s %T@ %p\n' | sort; }
snapshot > "$work/home-before"
run_check > "$work/check2.out" 2>&1 || fail "the second check failed: $(cat "$work/check2.out")"
snapshot > "$work/home-after"
diff "$work/home-before" "$work/home-after" > "$work/home.diff" ||
  fail "the second start rewrote settings: $(cat "$work/home.diff")"

if [ "$failures" -gt 0 ]; then
  echo "--- check output" >&2
  cat "$work/check.out" >&2
  exit 1
fi
echo "installed into $prefix and checked"
