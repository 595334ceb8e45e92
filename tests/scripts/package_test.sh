#!/usr/bin/env bash
# Checks the release file scripts/package.sh makes: its name carries the version
# of the version record, it holds one folder with the 32-bit Tapestra.exe, a
# README.txt in code page 932 and a README.en.txt in ASCII that name that
# version, and nothing else.
set -euo pipefail
cd "$(dirname "$0")/../.."

fail() { echo "FAIL package: $*"; exit 1; }

zip_file=$(bash scripts/package.sh)
name=${zip_file##*/}
[[ "$name" =~ ^Tapestra-([0-9]+\.[0-9]+\.[0-9]+\.[0-9]+)\.zip$ ]] || fail "unexpected name $name"
version=${BASH_REMATCH[1]}
rc_version=$(grep -m1 '^[[:space:]]*FILEVERSION' resources/Tapestra.rc |
  sed 's/FILEVERSION//; s/[[:space:]]//g; s/,/./g') || fail "resources/Tapestra.rc has no FILEVERSION"
[ "$version" = "$rc_version" ] || fail "$name does not carry the version record's FILEVERSION $rc_version"

listing=$(unzip -Z1 "$zip_file" | sort | tr '\n' ' ')
expected="Tapestra-$version/ Tapestra-$version/README.en.txt Tapestra-$version/README.txt Tapestra-$version/Tapestra.exe "
[ "$listing" = "$expected" ] || fail "holds '$listing', not '$expected'"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unzip -q "$zip_file" -d "$work"
exe="$work/Tapestra-$version/Tapestra.exe"
format=$(file -b "$exe")
case "$format" in
  "PE32 executable (GUI) Intel 80386"*) ;;
  *) fail "Tapestra.exe is '$format', not a 32-bit GUI program for i386" ;;
esac
readme="$work/Tapestra-$version/README.txt"
text=$(iconv -f CP932 -t UTF-8 "$readme") || fail "README.txt is not code page 932"
for must in "$version" option.ini shell:startup アンインストール; do
  grep -qF -- "$must" <<<"$text" || fail "README.txt does not mention '$must'"
done
english="$work/Tapestra-$version/README.en.txt"
if bad=$(LC_ALL=C grep -n -m1 -P '[^\x00-\x7F]' "$english"); then
  fail "README.en.txt line ${bad%%:*} is not ASCII"
fi
for must in "$version" option.ini shell:startup Uninstalling "Internet Explorer Wallpaper.bmp" "[Display]" \
  Language=en; do
  grep -qF -- "$must" "$english" || fail "README.en.txt does not mention '$must'"
done
for file in "$readme" "$english"; do
  if bad=$(grep -n -m1 -v $'\r$' "$file"); then
    fail "${file##*/} line ${bad%%:*} does not end in CR LF"
  fi
  [ -z "$(tail -c 1 "$file" | tr -d '\n')" ] || fail "${file##*/}'s last line does not end in CR LF"
done
echo "ok   package: $name holds the 32-bit Tapestra.exe ($format), README.txt and README.en.txt"
