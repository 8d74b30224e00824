#!/bin/sh
# Installs the Debian packages the game, its asset build and its tests need.
# Does nothing when everything is already there; uses sudo when not root.
# With the argument verkko-ydin it also installs what `make verkko-ydin` needs
# (a virtual switch with a delaying wire and the kernel's packet filter for
# network namespaces): a developer's command outside `make test`, run as root.
set -e
PKGS="liballegro4-dev allegro4-doc freepats cmake g++ make libgtest-dev libbenchmark-dev \
libx11-dev xvfb xdotool x11-apps x11-utils imagemagick clang libclang-rt-14-dev alsa-utils libasound2-plugins \
desktop-file-utils groff-base libenet-dev libminiupnpc-dev libnatpmp-dev openbox"
case "${1:-}" in
  verkko-ydin) PKGS="$PKGS vde2 nftables iproute2" ;;
  "") ;;
  *) echo "install-deps.sh: unknown group $1 (verkko-ydin)" >&2; exit 2 ;;
esac
missing=""
for p in $PKGS; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq || true
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing
