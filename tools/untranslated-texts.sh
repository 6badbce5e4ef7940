#!/usr/bin/env bash
# Lists the Chinese string literals of the code that do not go through Qt's translation
# (tr(), QCoreApplication::translate(), QT_TRANSLATE_NOOP(), QT_TR_NOOP()), for translators and
# reviewers; prints nothing when every text can be translated. Comments, the second line of a
# literal split over lines, font family names and the language menu's own names are left out.
# Usage: tools/untranslated-texts.sh [folder...]   (default: app views conversion catalogue)
set -euo pipefail
cd "$(dirname "$0")/.."
folders=("$@")
[ ${#folders[@]} -gt 0 ] || folders=(app views conversion catalogue)
han='[\x{4e00}-\x{9fff}]'
grep -rnP --include='*.cpp' --include='*.h' "\"[^\"]*$han" "${folders[@]}" |
  # the code part of the line only
  perl -CSD -pe 's{^(\S+?:\d+:)(.*?)\s*//.*$}{$1$2}' |
  grep -P "\"[^\"]*$han" |
  grep -vP "^\S+:\d+:\s*\"" |
  grep -vP "(\btr|translate|QT_TRANSLATE_NOOP|QT_TR_NOOP)\s*\(\s*(\"[^\"]*\",\s*)?\"[^\"]*$han" |
  grep -vP '"(微软雅黑|中文|语言 / Language)"' || true
