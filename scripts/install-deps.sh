#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Vitralo needs.
# Idempotent: packages already present are skipped, and apt is not touched at all
# when nothing is missing.
set -euo pipefail

packages=(
  # toolchain
  g++ cmake ninja-build ccache pkg-config lld
  # Qt 6 with the three SQL drivers and the script engine of the reports
  qt6-base-dev qt6-declarative-dev libqt6sql6-sqlite libqt6sql6-psql libqt6sql6-mysql libgl-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # setcap: the start is tested on a program given a file capability
  libcap2-bin
  # libraries the system calls
  zlib1g-dev libjpeg-dev libssl-dev libicu-dev libcurl4-openssl-dev libminizip-dev zip unzip
  libxlsxwriter-dev libfreexl-dev libzint-dev libsqlite3-dev sqlite3
  # database servers the tests start on 127.0.0.1
  postgresql-15 mariadb-server mariadb-client
  # headless screenshots of the real windows, with a window manager to draw the caption
  xvfb xauth x11-utils imagemagick openbox
  # independent reader that audits the DXF files the program writes
  python3-ezdxf
  # independent reader that checks the dBase tables the converter writes
  python3-dbfread
  # a metric-compatible "Arial" for the drawings, and PDF-to-image for looking at printed plans
  fonts-liberation2 poppler-utils
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
