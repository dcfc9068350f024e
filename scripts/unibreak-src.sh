#!/usr/bin/env bash
# Fetches the sources of libunibreak 6.1, the line-breaking library every build of the
# project compiles (the Linux game, the headless engine, the tools, the fuzz harnesses
# and the web page), so that labels break alike everywhere. The upstream tarball comes
# from Debian's archive through apt's own downloader (apt's proxy settings apply) and
# its sha256 is checked before it is unpacked.
#
#   scripts/unibreak-src.sh [DIR]    unpacks into DIR (default build/deps/libunibreak-6.1)
#
# CMake runs it at configure time; it does nothing when DIR already holds the sources.
set -euo pipefail
cd "$(dirname "$0")/.."

dest="${1:-$PWD/build/deps/libunibreak-6.1}"
url=http://deb.debian.org/debian/pool/main/libu/libunibreak/libunibreak_6.1.orig.tar.gz
sha=890674996168ef5ba143d80d49ab8b61594a4eb70198dcac76caf6e1bd264a41

[ -f "$dest/.done" ] && exit 0

parent="$(dirname "$dest")"
mkdir -p "$parent"
# Two builds configuring at once fetch it once.
exec 9>"$parent/.unibreak.lock"
flock 9
[ -f "$dest/.done" ] && exit 0
tar_file="$parent/libunibreak_6.1.orig.tar.gz"
if ! [ -f "$tar_file" ] || ! echo "$sha  $tar_file" | sha256sum -c --quiet >/dev/null 2>&1; then
  echo "unibreak-src: fetching $url"
  rm -f "$tar_file"
  # As root, apt would hand the download to its own user, who may not reach this folder.
  sandbox=()
  [ "$(id -u)" -eq 0 ] && sandbox=(-o APT::Sandbox::User=root)
  /usr/lib/apt/apt-helper "${sandbox[@]}" download-file "$url" "$tar_file.part" >/dev/null
  mv "$tar_file.part" "$tar_file"
fi
if ! echo "$sha  $tar_file" | sha256sum -c --quiet; then
  echo "unibreak-src: $tar_file does not have the expected sha256 $sha" >&2
  rm -f "$tar_file"
  exit 1
fi
# Unpacked beside the destination and moved in whole, so that an interrupted run never
# leaves a half tree that looks finished.
tmp="$(mktemp -d "$parent/.unibreak.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
tar xzf "$tar_file" -C "$tmp" --strip-components=1
rm -rf "$dest"
touch "$tmp/.done"
mv "$tmp" "$dest"
