#!/usr/bin/env bash
# Installs, from Debian's packages, everything Vela needs to build, run and test.
# Does nothing when every package is already there.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config ccache clang-format
  # libraries
  libwxgtk3.2-dev libjsoncpp-dev libcurl4-openssl-dev
  libvlc-dev vlc-plugin-base
  # live video: the RTSP client, software OpenGL for the presenter under Xvfb
  libavformat-dev libgl1-mesa-dri
  # the ribbon's pictures: the desktop icon theme of GNOME, in full colour
  gnome-icon-theme
  libjpeg62-turbo-dev libpng-dev libtiff-dev zlib1g-dev libwmf-dev
  # tests
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libcpp-httplib-dev xvfb xauth python3-pyftpdlib ffmpeg fonts-wqy-zenhei
  # the frame scaler benchmark's reference
  libswscale-dev
  # screenshots of the GUI tests are read from the X server, which also gives a
  # dialog the keyboard as a window manager would; XTest turns the X pointer's wheel
  libx11-dev libxtst-dev
  clang libclang-rt-14-dev iproute2
  # the grid's clipboard and printing tests read back with xclip and ghostscript
  xclip ghostscript
  # reference tools the image tests compare against
  x11-utils
  netpbm imagemagick icoutils libjpeg-turbo-progs libtiff-tools libpng-tools libwmf-bin
  # libwmf draws nothing without its fonts, not even a metafile without text
  fonts-urw-base35
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "install-deps: installing ${missing[*]}" >&2
as_root=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
