#!/usr/bin/env bash
# Makes the release file dist/Tapestra-<version>.zip: the 32-bit Tapestra.exe
# (the product build, stripped of its symbol table), a short Japanese
# README.txt in code page 932 with CRLF line ends, as Notepad on a Japanese
# Windows reads it, and its English README.en.txt in ASCII with CRLF line ends.
# The version is FILEVERSION of the version record.
#
#     scripts/package.sh        (prints the path of the zip)
set -euo pipefail
cd "$(dirname "$0")/.."

version_rc=resources/Tapestra.rc
version=$(sed -n 's/^[[:space:]]*FILEVERSION[[:space:]]*\([0-9]*\)[[:space:]]*,[[:space:]]*\([0-9]*\)[[:space:]]*,[[:space:]]*\([0-9]*\)[[:space:]]*,[[:space:]]*\([0-9]*\).*/\1.\2.\3.\4/p' \
  "$version_rc" | head -n 1)
if [ -z "$version" ]; then
  echo "package: no FILEVERSION in $version_rc" >&2
  exit 1
fi

bash scripts/build.sh i686 Tapestra >/dev/null

stage=$(mktemp -d build/package.XXXXXX)
trap 'rm -rf "$stage"' EXIT
folder="$stage/Tapestra-$version"
mkdir -p "$folder"
i686-w64-mingw32-strip -o "$folder/Tapestra.exe" build/i686/bin/Tapestra.exe
sed -e "s/@VERSION@/$version/" -e 's/$/\r/' package/README.txt | iconv -f UTF-8 -t CP932 >"$folder/README.txt"
# The English one is ASCII, which every code page reads alike.
sed -e "s/@VERSION@/$version/" -e 's/$/\r/' package/README.en.txt | iconv -f UTF-8 -t ASCII >"$folder/README.en.txt"
# The same timestamp on every file, so two packages of one tree are the same bytes.
touch -d "@$(git log -1 --format=%ct 2>/dev/null || date +%s)" "$folder" "$folder"/*

mkdir -p dist
zip_file="dist/Tapestra-$version.zip"
rm -f "$zip_file"
(cd "$stage" && zip -q -X -r "$OLDPWD/$zip_file" "Tapestra-$version")
echo "$zip_file"
