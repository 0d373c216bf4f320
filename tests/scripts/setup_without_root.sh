#!/usr/bin/env bash
# scripts/setup and scripts/setup-web run by a user who is not root, on a machine without sudo: each
# says in one line what to run or install, exits 1, and calls no package tool.
# Usage: setup_without_root.sh SOURCE_DIR
set -euo pipefail
src="$1"
fake="$(mktemp -d)"
trap 'rm -rf "$fake"' EXIT
# The few tools the scripts use, and no sudo among them.
for tool in bash dirname grep awk sed cat head tail sort tee mkdir; do
  ln -s "$(command -v "$tool")" "$fake/$tool"
done
# A user who is not root, and a package list without the packages named in MISSING.
cat >"$fake/id" <<'SH'
#!/bin/sh
if [ "$1" = -u ]; then echo 1000; else exec /usr/bin/id "$@"; fi
SH
cat >"$fake/dpkg-query" <<'SH'
#!/bin/sh
for last; do :; done
case " $MISSING " in *" $last "*) exit 1 ;; esac
printf 'install ok installed'
SH
# The source lists are read (any user may); apt-get is only noted: a call to it is the fault.
printf '#!/bin/sh\necho "Package: libsdl2"\n' >"$fake/apt-cache"
printf '#!/bin/sh\necho "apt-get $*" >>"%s/calls"\n' "$fake" >"$fake/apt-get"
chmod +x "$fake"/*

failures=0
# NAME | SCRIPT | MISSING | the line it must print (an extended regular expression)
cases=(
  "setup names the packages|setup|xdotool time|^setup: run scripts/setup as root once, or install these packages: xdotool time$"
  "setup-web names its step|setup-web|chromium tcl|^setup-web: run scripts/setup-web as root once: (it adds source entries|it installs chromium tcl$)"
  "setup-web stops at setup's packages first|setup-web|fontconfig chromium|^setup: run scripts/setup as root once, or install these packages: fontconfig$"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name script missing want <<<"$c"
  rm -f "$fake/calls"
  status=0
  out="$(env -i PATH="$fake" MISSING="$missing" HOME="$fake" "$fake/bash" "$src/scripts/$script" 2>&1)" || status=$?
  lines="$(printf '%s\n' "$out" | grep -c .)" || true
  if [ "$status" != 1 ] || [ "$lines" != 1 ] || ! grep -Eq "$want" <<<"$out" || [ -f "$fake/calls" ]; then
    echo "FAILED: $name: exit $status, $lines line(s):"
    printf '%s\n' "$out" | sed 's/^/  /'
    [ ! -f "$fake/calls" ] || sed 's/^/  called: /' "$fake/calls"
    failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
done
exit $failures
