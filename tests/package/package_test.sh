#!/usr/bin/env bash
# The Debian package of a build tree: made with CPack, its files and metadata checked, unpacked into a temporary
# root (dpkg -x) and run from there: --version of both programs and a headless start that must read the
# installed assets, not the source tree's.
#   tests/package/package_test.sh <build dir>
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/cardroom-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { printf 'FAIL: %s\n' "$*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/out/cardroom_*.deb)

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
id=net.cardroom.cardroom
for file in usr/games/cardroom usr/games/cardroom-server usr/games/cardroom-play \
            usr/share/cardroom/catalogue.json usr/share/cardroom/localization/Russian.json \
            usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
            usr/share/icons/hicolor/scalable/apps/cardroom.svg; do
  grep -qx "./$file" <<<"$contents" || fail "the package lacks /$file"
done
! grep -q "/art-src/" <<<"$contents" || fail "the art sources are in the package"
dpkg-deb -f "$deb" Depends | grep -q "fonts-noto-core" || fail "no dependency on the fonts the client reads"

root="$work/root"
dpkg -x "$deb" "$root"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/$id.metainfo.xml" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log"; fail "appstreamcli validate"; }
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
sizes=0
for png in "$root"/usr/share/icons/hicolor/*x*/apps/cardroom.png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  file "$png" | grep -q "${size/x/ x }" || fail "$png is not $size: $(file "$png")"
  sizes=$((sizes + 1))
done
[ "$sizes" -ge 4 ] || fail "icons in $sizes sizes only"

[ "$("$root/usr/games/cardroom" --version)" = "cardroom 0.1.0" ] || fail "cardroom --version"
[ "$("$root/usr/games/cardroom-server" --version)" = "cardroom-server 0.1.0" ] || fail "cardroom-server --version"

# A headless start from the unpacked root (no server: the loading scene keeps retrying).
HOME="$work/home" "$root/usr/games/cardroom" --headless --quit-after 4 --editor --data-dir "$work/data" \
  --log-dir "$work/log" --screenshot "$work/shot.png" >"$work/client.log" 2>&1 || { cat "$work/client.log"; fail "headless start"; }
grep -q "Assets from $root/usr/share/cardroom" "$work/client.log" ||
  { cat "$work/client.log"; fail "the installed client did not read the installed assets"; }
[ -s "$work/shot.png" ] || fail "no screenshot of the headless start"
echo "package $(basename "$deb"): files, metadata and a start from its unpacked root are right"
