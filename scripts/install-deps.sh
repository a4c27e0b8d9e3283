#!/bin/sh
# Installs the Debian 12 packages needed to build and test the project.
# Only missing packages are installed, so a ready machine needs no network.
set -eu

PACKAGES="
build-essential
cmake
ninja-build
pkg-config
libgtest-dev
libgmock-dev
libssl-dev
openssl
libpng-dev
libjpeg-dev
libwebp-dev
libcairo2-dev
libfreetype-dev
libharfbuzz-dev
fonts-open-sans
zlib1g-dev
libpcre2-dev
python3
iproute2
clang-format
clang-tidy
xz-utils
libicu72
xvfb
xauth
libgl1-mesa-dri
libglx-mesa0
g++-mingw-w64-x86-64-posix
wine
wine64
libgl1
libxrender1
libxrandr2
libxi6
libxcursor1
libxinerama1
libxcomposite1
libxxf86vm1
"

missing=""
for package in $PACKAGES; do
	if ! dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q "install ok installed"; then
		missing="$missing $package"
	fi
done

if [ -z "$missing" ]; then
	echo "All build dependencies are installed."
	exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
	SUDO=""
elif command -v sudo >/dev/null 2>&1; then
	SUDO="sudo"
else
	echo "Missing packages:$missing" >&2
	echo "Run this script as root (or install sudo) to install them." >&2
	exit 1
fi

echo "Installing:$missing"
# Another apt run (a second build started beside this one) holds the package lock for a while: wait.
APT_WAIT="-o DPkg::Lock::Timeout=600"
# shellcheck disable=SC2086
$SUDO apt-get $APT_WAIT update
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $SUDO apt-get $APT_WAIT install -y --no-install-recommends $missing
